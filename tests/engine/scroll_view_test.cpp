#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_frame_cache.h"
#include "engine/ui/button.h"

namespace hx {
namespace {

using EventType = ScrollView::EventType;

class ScissorRecorder : public Renderer {
 public:
  void drawTriangles(const GpuTexture*, const Vertex*, int, const int*, int, BlendMode) override {
    log.push_back(depth > 0 ? "clipped draw" : "draw");
  }
  void pushScissor(const Rect& r) override {
    rects.push_back(r);
    ++depth;
  }
  void popScissor() override { --depth; }
  std::vector<Rect> rects;
  std::vector<std::string> log;
  int depth = 0;
};

class ScissorBackend : public Backend {
 public:
  const char* name() const override { return "scissor"; }
  Renderer& renderer() override { return renderer_; }
  bool rendersPixels() const override { return false; }
  bool loadImage(const std::string&, int&, int&, std::unique_ptr<GpuTexture>&) override { return false; }
  std::unique_ptr<GpuTexture> createTexture(int, int, const uint8_t*) override { return nullptr; }
  ScissorRecorder renderer_;
};

// A 400 x 500 window at (100, 100) onto a 400 x 1500 container: y runs from -1000 (top shown) to 0.
class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->reset();
    Director::getInstance()->setBackend(&backend_);
    backend_.renderer_ = ScissorRecorder();
    events_.clear();
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(Texture::createEmpty(100, 60, "node"), Rect(0, 0, 100, 60)), "node.png");
    scene_ = Scene::create();
    Director::getInstance()->runWithScene(scene_);
    auto sv = ScrollView::create();
    sv->setContentSize({400, 500});
    sv->setInnerContainerSize({400, 1500});
    sv->setPosition(100, 100);
    sv->addEventListener([this](ScrollView*, EventType t) { events_.push_back(t); });
    scene_->addChild(sv);
    sv_ = sv.get();
  }
  void TearDown() override {
    Director::getInstance()->reset();
    Director::getInstance()->setBackend(nullptr);
  }
  EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->drawScene(1 / 60.f);
  }
  // Finger down at `from`, moved in `steps` equal moves by `dy`, with `framesPerMove` frames after
  // each move; not released.
  void drag(Vec2 from, float dy, int steps = 1, int framesPerMove = 0) {
    dispatcher()->handleTouchBegan(0, from);
    for (int i = 1; i <= steps; ++i) {
      dispatcher()->handleTouchMoved(0, from + Vec2(0, dy * float(i) / float(steps)));
      frames(framesPerMove);
    }
    last_ = from + Vec2(0, dy);
  }
  void release() { dispatcher()->handleTouchEnded(0, last_); }
  float y() const { return sv_->getInnerContainerPosition().y; }
  int count(EventType t) const { return int(std::count(events_.begin(), events_.end(), t)); }

  ScissorBackend backend_;
  Ref<Scene> scene_;
  ScrollView* sv_ = nullptr;
  std::vector<EventType> events_;
  Vec2 last_;
};

TEST_F(ScrollViewTest, DragFollowsTheFingerWithinTheEdges) {
  struct Case {
    const char* what;
    float startY, dy;
    bool bounce;
    float whileHeld, afterSettling;
  };
  const Case cases[] = {
      {"finger up: content up", -500, 200, false, -300, -300},
      {"finger down: content down", -500, -300, false, -800, -800},
      {"up past the bottom edge", -500, 900, false, 0, 0},
      {"down past the top edge", -500, -900, false, -1000, -1000},
      {"below the slop: no movement", -500, 9, false, -500, -500},
      {"bounce: half speed past the top, then back", -900, -300, true, -1100, -1000},
      {"bounce: half speed past the bottom, then back", -100, 300, true, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    sv_->setBounceEnabled(c.bounce);
    sv_->setInnerContainerPosition({0, c.startY});
    drag({300, 300}, c.dy);
    EXPECT_FLOAT_EQ(y(), c.whileHeld);
    release();  // no frame passed during the drag: no fling
    frames(60);
    EXPECT_FLOAT_EQ(y(), c.afterSettling);
    EXPECT_FALSE(sv_->isAutoScrolling());
  }
}

TEST_F(ScrollViewTest, ContainerMovedReportsEveryMove) {
  sv_->setInnerContainerPosition({0, -400});  // positioning counts as a move
  EXPECT_EQ(events_, (std::vector<EventType>{EventType::CONTAINER_MOVED}));
  EXPECT_EQ(int(EventType::CONTAINER_MOVED), 9);
  events_.clear();
  sv_->setInnerContainerPosition({0, -400});  // no change, no event
  sv_->setInnerContainerPosition({0, 5000});  // clamped to the bottom
  EXPECT_FLOAT_EQ(y(), 0);
  EXPECT_EQ(count(EventType::CONTAINER_MOVED), 1);

  events_.clear();
  drag({300, 300}, -1200, 4);  // drags up to the top of the content
  release();
  EXPECT_FLOAT_EQ(y(), -1000);
  EXPECT_EQ(count(EventType::SCROLLING_BEGAN), 1);
  EXPECT_EQ(count(EventType::CONTAINER_MOVED), 4);
  EXPECT_EQ(count(EventType::SCROLLING), 4);
  EXPECT_EQ(count(EventType::SCROLL_TO_TOP), 1);
  EXPECT_EQ(count(EventType::SCROLLING_ENDED), 1);

  // A parallax layer driven by the event, as a map background would be.
  auto bg = Node::create();
  sv_->addChild(bg);
  sv_->addEventListener([&](ScrollView* s, EventType t) {
    if (t == EventType::CONTAINER_MOVED) bg->setPositionY(-0.3f * s->getInnerContainerPosition().y);
  });
  sv_->jumpToPercentVertical(50);
  EXPECT_FLOAT_EQ(y(), -500);
  EXPECT_FLOAT_EQ(bg->getPositionY(), 150);
}

TEST_F(ScrollViewTest, TapsReachButtonsUntilTheFingerMoves) {
  auto b = Button::create("node.png", "", "", Button::ImageSource::SpriteFrame);
  std::vector<Button::TouchEventType> phases;
  b->addTouchEventListener([&](Node*, Button::TouchEventType t) { phases.push_back(t); });
  b->setPosition(200, 250);  // container space; with the container at 0: world (300, 350)
  sv_->addChild(b);
  using T = Button::TouchEventType;

  dispatcher()->handleTouchBegan(0, {300, 350});
  dispatcher()->handleTouchMoved(0, {303, 355});  // a shaky tap stays a tap
  dispatcher()->handleTouchEnded(0, {303, 355});
  EXPECT_EQ(phases, (std::vector<T>{T::BEGAN, T::MOVED, T::ENDED}));
  EXPECT_FLOAT_EQ(y(), 0);

  // Past the slop the scroll view takes over: the button hears a cancel and nothing more.
  phases.clear();
  sv_->setInnerContainerPosition({0, -500});
  b->setPositionY(750);
  drag({300, 350}, -40, 4);
  release();
  EXPECT_EQ(phases, (std::vector<T>{T::BEGAN, T::CANCELED}));
  EXPECT_FLOAT_EQ(y(), -540);
  EXPECT_FALSE(b->isHighlighted());

  // Content scrolled out of the window is clipped away and cannot be touched.
  phases.clear();
  b->setPositionY(1140);  // world y 100 - 540 + 1140 = 700: above the window (100..600)
  dispatcher()->handleTouchBegan(0, {300, 700});
  dispatcher()->handleTouchEnded(0, {300, 700});
  EXPECT_TRUE(phases.empty());
  EXPECT_FALSE(b->hitTest({300, 700}));
}

TEST_F(ScrollViewTest, FlingSlowsDownAndStops) {
  auto fling = [&](int holdFrames) {
    SetUp();
    sv_->setInnerContainerPosition({0, -900});
    drag({300, 200}, 200, 10, 1);  // 20 units a frame
    frames(holdFrames);
    release();
    float atRelease = y();
    frames(1);
    float firstStep = y() - atRelease;
    frames(300);
    return std::vector<float>{atRelease, firstStep, y()};
  };
  std::vector<float> a = fling(0), b = fling(0), held = fling(5);
  EXPECT_EQ(a, b);  // the same frames give the same glide
  EXPECT_FLOAT_EQ(a[0], -700);
  EXPECT_GT(a[1], 15.0f);  // keeps going at about the drag's pace
  EXPECT_LT(a[1], 25.0f);
  EXPECT_GT(a[2], -700 + 200);  // glides a good way further ...
  EXPECT_LE(a[2], 0);           // ... but not past the edge
  EXPECT_FALSE(sv_->isAutoScrolling());
  EXPECT_EQ(held[1], 0);  // held still before letting go: no fling
  EXPECT_EQ(held[2], -700);

  // A finger on a gliding list stops it.
  SetUp();
  sv_->setInnerContainerPosition({0, -900});
  drag({300, 200}, 200, 10, 1);
  release();
  frames(3);
  dispatcher()->handleTouchBegan(0, {300, 300});
  float caught = y();
  frames(10);
  EXPECT_EQ(y(), caught);
  dispatcher()->handleTouchEnded(0, {300, 300});
}

TEST_F(ScrollViewTest, TimedScrollsAndPercentages) {
  struct Case {
    bool attenuated;
    float afterHalf;
  };
  for (Case c : {Case{false, -500}, Case{true, -125}}) {
    SCOPED_TRACE(c.attenuated);
    SetUp();
    sv_->jumpToTop();
    EXPECT_FLOAT_EQ(y(), -1000);
    EXPECT_FLOAT_EQ(sv_->getScrolledPercentVertical(), 0);
    sv_->scrollToPercentVertical(100, 1.0f, c.attenuated);
    frames(30);
    EXPECT_NEAR(y(), c.afterHalf, 0.01);
    frames(30);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FLOAT_EQ(sv_->getScrolledPercentVertical(), 100);
    EXPECT_FALSE(sv_->isAutoScrolling());
    EXPECT_EQ(count(EventType::SCROLL_TO_BOTTOM), 1);
  }
  sv_->scrollToPercentVertical(25, 0, false);  // no time: at once
  EXPECT_FLOAT_EQ(y(), -750);
}

TEST_F(ScrollViewTest, ChildrenLiveInTheClippedContainer) {
  auto child = Sprite::createWithSpriteFrameName("node.png");
  sv_->addChild(child, 0, 7);
  EXPECT_EQ(child->getParent(), sv_->getInnerContainer());
  EXPECT_EQ(sv_->getChildByTag(7), child.get());
  EXPECT_EQ(sv_->getChildrenCount(), 1u);

  // The window's world rectangle clips what the container draws, under the parents' transforms.
  auto holder = Node::create();
  holder->setScale(2);
  holder->setPosition(10, 20);
  sv_->retain();
  sv_->removeFromParent(false);
  holder->addChild(sv_);
  sv_->release();
  scene_->addChild(holder);
  Director::getInstance()->drawScene(1 / 60.f);
  ASSERT_EQ(backend_.renderer_.rects.size(), 1u);
  EXPECT_EQ(backend_.renderer_.rects[0], Rect(210, 220, 800, 1000));
  EXPECT_EQ(backend_.renderer_.depth, 0);
  EXPECT_EQ(backend_.renderer_.log, (std::vector<std::string>{"clipped draw"}));

  // A taller view keeps the container at least as tall, and the position in range.
  sv_->setInnerContainerPosition({0, -1000});
  sv_->setContentSize({400, 1200});
  EXPECT_FLOAT_EQ(y(), -300);
  sv_->setContentSize({400, 2000});
  EXPECT_EQ(sv_->getInnerContainerSize(), Size(400, 2000));
  EXPECT_FLOAT_EQ(y(), 0);

  sv_->removeChildByTag(7);
  EXPECT_EQ(sv_->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace hx
