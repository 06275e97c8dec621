/*
 * Checks scene-graph nodes: conversion between node and world space, bounding boxes, draw order
 * with opacity, child lookup, and how long removed nodes live. The fixture resets the shared
 * director around each test and runs a new scene, to which the tests attach their nodes. Recorder
 * nodes write to a log when drawScene reaches them and can report their own destruction, so order
 * and lifetime can be read from plain variables.
 */
#include "engine/core/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/null/null_backend.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"

namespace hx {
namespace {

Director* director() { return Director::getInstance(); }

void expectNear(Vec2 actual, Vec2 expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
}

// Writes its name and the opacity it is drawn with into a shared log.
class Recorder : public Node {
 public:
  // The log and the flag belong to the test and must outlive the node, since the destructor still
  // writes to the flag.
  Recorder(std::string name, std::vector<std::string>* log, bool* alive = nullptr)
      : name_(std::move(name)), log_(log), alive_(alive) {
    if (alive_) *alive_ = true;
  }
  ~Recorder() override {
    if (alive_) *alive_ = false;
  }
  void draw(Renderer&, const Affine&, float opacity) override {
    // Opacity arrives as a fraction of 1; adding 0.5 rounds it, so 128 / 255 is logged as 128 and
    // not 127.
    log_->push_back(name_ + ":" + std::to_string(int(opacity * 255 + 0.5f)));
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
  bool* alive_;
};

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The director is a process-wide object, so anything an earlier test left in it has to go
    // first.
    director()->reset();
    scene_ = Scene::create();
    director()->runWithScene(scene_);
  }
  void TearDown() override { director()->reset(); }
  Ref<Scene> scene_;
};

// --- space conversion -----------------------------------------------------------------------------

TEST_F(NodeTest, ConvertsBetweenWorldAndNodeUnderAnchorScaleAndRotation) {
  // The expected points follow from world = position + turn(scale * (local - anchor)). For the
  // scaled case the anchor point is (50, 25), so (0, 0) becomes (-50, -25), doubled (-100, -50),
  // and lands at (100, 250).
  struct Case {
    const char* name;
    Vec2 anchor;
    float scale, rotation, rotationY;
    Vec2 local, world;
  };
  // A 100 x 50 node at (200, 300). Rotation is clockwise; a 180 turn about y mirrors left-right.
  const Case cases[] = {
      {"bottom-left anchor", {0, 0}, 1, 0, 0, {10, 20}, {210, 320}},
      {"centre anchor", {0.5f, 0.5f}, 1, 0, 0, {0, 0}, {150, 275}},
      {"scaled about the anchor", {0.5f, 0.5f}, 2, 0, 0, {0, 0}, {100, 250}},
      {"right edge turned 90 clockwise points down", {0.5f, 0.5f}, 1, 90, 0, {100, 25}, {200, 250}},
      {"top edge turned 90 clockwise points right", {0.5f, 0.5f}, 1, 90, 0, {50, 50}, {225, 300}},
      {"turned -45", {0, 0}, 1, -45, 0, {10, 0}, {207.0711f, 307.0711f}},
      {"mirrored by rotationY 180", {0.5f, 0.5f}, 1, 0, 180, {100, 25}, {150, 300}},
      {"mirrored and scaled", {0, 0}, 2, 0, 180, {10, 5}, {180, 310}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint(c.anchor);
    n->setPosition(200, 300);
    n->setScale(c.scale);
    n->setRotation(c.rotation);
    n->setRotationY(c.rotationY);
    scene_->addChild(n);
    expectNear(n->convertToWorldSpace(c.local), c.world);
    expectNear(n->convertToNodeSpace(c.world), c.local);
    // The AR forms measure from the anchor, which sits at the node's position.
    expectNear(n->convertToWorldSpaceAR({0, 0}), {200, 300});
    // The AR result differs from convertToNodeSpace by the anchor point, since it counts from
    // there and not from the bottom-left corner.
    expectNear(n->convertToNodeSpaceAR(c.world), c.local - n->getAnchorPointInPoints());
  }
}

TEST_F(NodeTest, NestedTransformsComposeAndLayersIgnoreTheirAnchor) {
  auto parent = Node::create();
  parent->setPosition(100, 100);
  parent->setRotation(90);
  parent->setScale(2);
  scene_->addChild(parent);
  auto child = Node::create();
  child->setPosition(10, 0);
  child->setRotation(90);
  parent->addChild(child);
  // Child (5, 0) -> parent (10, -5) by the child's quarter turn -> world: doubled and turned again.
  expectNear(child->convertToWorldSpace({5, 0}), {100 - 10, 100 - 20});
  expectNear(child->convertToNodeSpace({90, 80}), {5, 0});

  auto layer = Layer::create();
  layer->setPosition(10, 20);
  scene_->addChild(layer);
  expectNear(layer->convertToWorldSpace({0, 0}), {10, 20});
  expectNear(layer->getBoundingBox().origin, {10, 20});
}

TEST_F(NodeTest, BoundingBoxIsTheTurnedContentInTheParent) {
  auto n = Node::create();
  n->setContentSize({100, 50});
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(200, 300);
  EXPECT_EQ(n->getBoundingBox(), Rect(150, 275, 100, 50));
  n->setRotation(90);
  Rect r = n->getBoundingBox();
  // A quarter turn about the centre (200, 300) swaps the sides: 50 wide and 100 high, so the
  // corner is (200 - 25, 300 - 50).
  expectNear(r.origin, {175, 250});
  EXPECT_NEAR(r.size.width, 50, 1e-3);
  EXPECT_NEAR(r.size.height, 100, 1e-3);
  n->setRotation(0);
  n->setScale(-1, 2);  // a mirror still gives a positive box
  // The height doubles to 100 around the centre, moving the bottom to 250; the mirrored width
  // covers the same span as before.
  EXPECT_EQ(n->getBoundingBox(), Rect(150, 250, 100, 100));
}

// --- tree, order and drawing ------------------------------------------------------------------------

TEST_F(NodeTest, DrawsByZThenInsertionWithParentOpacityCascading) {
  std::vector<std::string> log;
  Ref<Recorder> root(new Recorder("root", &log));
  scene_->addChild(root);
  root->setOpacity(128);
  root->addChild(Ref<Node>(new Recorder("b", &log)), 1);
  root->addChild(Ref<Node>(new Recorder("a", &log)), 1);
  root->addChild(Ref<Node>(new Recorder("under", &log)), -1);
  auto own = Ref<Node>(new Recorder("own", &log));
  own->setCascadeOpacityEnabled(false);
  root->addChild(own, 0);
  auto hidden = Ref<Node>(new Recorder("hidden", &log));
  hidden->setVisible(false);
  hidden->addChild(Ref<Node>(new Recorder("hiddenChild", &log)));
  root->addChild(hidden, 2);
  director()->drawScene(1 / 60.f);
  // The child with negative z comes before its parent, the others after it; b and a share z 1 and
  // keep insertion order. own does not take its parent's opacity, and hiding a node also hides its
  // child.
  EXPECT_EQ(log, (std::vector<std::string>{"under:128", "root:128", "own:255", "b:128", "a:128"}));
  EXPECT_EQ(own->getDisplayedOpacity(), 255);
  EXPECT_EQ(root->getChildren()[0]->getDisplayedOpacity(), 128);

  log.clear();
  // Index 2 relies on the child list having been sorted by z: under, own, b, a, hidden.
  root->reorderChild(root->getChildren()[2], -5);  // "b" to the back
  director()->drawScene(1 / 60.f);
  EXPECT_EQ(log.front(), "b:128");
  EXPECT_EQ(root->getChildrenCount(), 5u);
}

TEST_F(NodeTest, FindsAndRemovesChildrenByTagAndName) {
  auto parent = Node::create();
  scene_->addChild(parent);
  auto a = Node::create(), b = Node::create();
  parent->addChild(a, 0, 7);
  parent->addChild(b, 0, "bee");
  EXPECT_EQ(parent->getChildByTag(7), a.get());
  EXPECT_EQ(parent->getChildByName("bee"), b.get());
  EXPECT_EQ(b->getScene(), scene_.get());
  parent->removeChildByTag(7);
  parent->removeChildByName("bee");
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  // The local references keep both nodes alive, so their state after removal can still be
  // examined.
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_FALSE(a->isRunning());
  EXPECT_EQ(b->getScene(), nullptr);
}

TEST_F(NodeTest, ANodeRemovedInItsOwnCallbackLivesUntilTheFrameEnds) {
  std::vector<std::string> log;
  bool alive = false;
  // The raw pointer does not keep the node alive. Once the frame has run, the alive flag is what
  // may be consulted, not n.
  auto* n = new Recorder("n", &log, &alive);
  scene_->addChild(n);
  n->scheduleOnce(
      [n](float) {
        n->removeFromParent();
        n->setPosition(1, 1);  // still a valid node here
      },
      0, "bye");
  director()->drawScene(1 / 60.f);
  EXPECT_FALSE(alive);
  EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);

  // Removed without cleanup and never re-added: when it dies it takes its actions and timers along.
  auto* loose = new Recorder("loose", &log, &alive);
  scene_->addChild(loose);
  loose->schedule([](float) {}, 0, "tick");
  // Passing false leaves the timer registered after removal, so the zero count below shows that
  // the node's destruction cleared it.
  loose->removeFromParent(false);
  director()->drawScene(1 / 60.f);
  EXPECT_FALSE(alive);
  EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
}

}  // namespace
}  // namespace hx
