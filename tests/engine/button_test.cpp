/*
 * Drives buttons with synthetic touches and checks their callbacks, hit area, drawn picture, title
 * and loading. The fixture installs a backend that produces no pixels and registers three frames
 * of different sizes. Touches enter through the director's event dispatcher and come back as
 * phases in phases_, while drawn frames come back as rectangles in the quad recorder. Both records
 * belong to the fixture and outlive a single case, so table-driven tests rebuild the scene and
 * clear the phases between cases.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/backend/null/null_backend.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite_frame_cache.h"
#include "engine/io/log.h"
#include "io_temp_dir.h"

namespace hx {
namespace {

using Type = Button::TouchEventType;
using Phases = std::vector<Type>;

// Remembers the extent of every quad drawn, so a test can tell which picture was drawn and how big.
class QuadRecorder : public Renderer {
 public:
  // Reduces the vertices to their bounding box. A call with no vertices still adds an empty
  // rectangle, so the number of entries equals the number of draw calls.
  void drawTriangles(const GpuTexture*, const Vertex* v, int n, const int*, int, BlendMode) override {
    Rect r;
    if (n > 0) {
      float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
      for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
      }
      r = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    quads.push_back(r);
  }
  std::vector<Rect> quads;
};

class RecordingBackend : public Backend {
 public:
  const char* name() const override { return "recording"; }
  Renderer& renderer() override { return renderer_; }
  bool rendersPixels() const override { return false; }
  // Takes the size from the PNG header and leaves the texture null, so a picture gets its
  // dimensions without being decoded. An unsuccessful header read is passed on as a failed load.
  bool loadImage(const std::string& path, int& w, int& h, std::unique_ptr<GpuTexture>& out) override {
    out.reset();
    return readPngSize(path, w, h);
  }
  std::unique_ptr<GpuTexture> createTexture(int, int, const uint8_t*) override { return nullptr; }
  QuadRecorder renderer_;
};

class ButtonTest : public ::testing::Test {
 protected:
  // Some tests call this again for each case, so it starts with a reset that drops the previous
  // scene and its buttons.
  void SetUp() override {
    Director::getInstance()->reset();
    Director::getInstance()->setBackend(&backend_);
    auto* frames = SpriteFrameCache::getInstance();
    // The three sizes differ so that the extent of a drawn quad is enough to tell which picture
    // was used.
    frames->addSpriteFrame(SpriteFrame::create(Texture::createEmpty(40, 20, "normal"), Rect(0, 0, 40, 20)), "btn.png");
    frames->addSpriteFrame(SpriteFrame::create(Texture::createEmpty(30, 30, "off"), Rect(0, 0, 30, 30)), "btn_off.png");
    frames->addSpriteFrame(SpriteFrame::create(Texture::createEmpty(44, 24, "down"), Rect(0, 0, 44, 24)), "btn_down.png");
    scene_ = Scene::create();
    Director::getInstance()->runWithScene(scene_);
  }
  void TearDown() override {
    // The director holds a pointer to backend_, a member of the fixture, so it is reset and
    // detached before that member is destroyed.
    Director::getInstance()->reset();
    Director::getInstance()->setBackend(nullptr);
  }

  // A 40 x 20 button centred at (100, 100), recording its phases.
  Button* button(const std::string& pressed = "", const std::string& disabled = "") {
    auto b = Button::create("btn.png", pressed, disabled, Button::ImageSource::SpriteFrame);
    EXPECT_TRUE(b);
    b->setPosition(100, 100);
    b->addTouchEventListener([this](Node* sender, Type t) {
      EXPECT_NE(dynamic_cast<Button*>(sender), nullptr);
      phases_.push_back(t);
    });
    // From here the scene keeps the button alive. The returned pointer is a plain one and is valid
    // while the button has a parent or is retained.
    scene_->addChild(b, 1);
    return b;
  }
  // Extent of the one quad the frame drew.
  Rect drawnQuad() {
    // Drop the quads of earlier frames first, so the count below covers this frame alone.
    backend_.renderer_.quads.clear();
    Director::getInstance()->drawScene(1 / 60.f);
    EXPECT_EQ(backend_.renderer_.quads.size(), 1u);
    return backend_.renderer_.quads.empty() ? Rect() : backend_.renderer_.quads.back();
  }
  EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }

  RecordingBackend backend_;
  Ref<Scene> scene_;
  Phases phases_;
};

TEST_F(ButtonTest, TouchPhases) {
  struct Case {
    const char* what;
    std::vector<Vec2> path;  // began, moves..., ended
    bool cancelled;          // the last point is a cancel instead of an end
    Phases expected;
  };
  // The button spans x 80 to 120 and y 90 to 110. The corner (120, 110) therefore still counts as
  // inside, while (121, 100) is outside and starts nothing, even when the finger later slides onto
  // the button.
  const Case cases[] = {
      {"tap", {{100, 100}, {100, 100}}, false, {Type::BEGAN, Type::ENDED}},
      {"tap on the edge of the picture", {{120, 110}, {120, 110}}, false, {Type::BEGAN, Type::ENDED}},
      {"released outside", {{100, 100}, {200, 100}, {200, 100}}, false, {Type::BEGAN, Type::MOVED, Type::CANCELED}},
      {"out and back in", {{100, 100}, {200, 100}, {101, 101}, {101, 101}}, false,
       {Type::BEGAN, Type::MOVED, Type::MOVED, Type::ENDED}},
      {"started beside it", {{121, 100}, {100, 100}, {100, 100}}, false, {}},
      {"cancelled by the system", {{100, 100}, {100, 100}}, true, {Type::BEGAN, Type::CANCELED}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each case a new scene, so a button left from the previous case cannot take the touch.
    // SetUp does not clear phases_, hence the next line.
    SetUp();
    phases_.clear();
    Button* b = button();
    int clicks = 0;
    b->addClickEventListener([&](Node*) { ++clicks; });
    events()->handleTouchBegan(0, c.path.front());
    // Sends just the points between the first and the last. A path of two points has no moves; one
    // of four sends points 1 and 2.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) events()->handleTouchMoved(0, c.path[i]);
    if (c.cancelled) events()->handleTouchCancelled(0, c.path.back());
    else events()->handleTouchEnded(0, c.path.back());
    EXPECT_EQ(phases_, c.expected);
    // One click is expected exactly when the sequence finishes with ENDED. The empty check comes
    // first because back() on an empty vector is undefined.
    EXPECT_EQ(clicks, c.expected.empty() || c.expected.back() != Type::ENDED ? 0 : 1);
    EXPECT_FALSE(b->isHighlighted());
  }
}

TEST_F(ButtonTest, WhatReachesTheListenerBelow) {
  struct Case {
    const char* what;
    void (*setup)(Button*);
    bool buttonHears, belowHears;
  };
  // The last row separates hearing from blocking: with its callback removed the button reports
  // nothing, yet the touch still does not get through to the listener below.
  const Case cases[] = {
      {"swallows by default", [](Button*) {}, true, false},
      {"not swallowing", [](Button* b) { b->setSwallowTouches(false); }, true, true},
      {"disabled", [](Button* b) { b->setEnabled(false); }, false, true},
      {"touch off", [](Button* b) { b->setTouchEnabled(false); }, false, true},
      {"hidden parent", [](Button* b) { b->getParent()->setVisible(false); }, false, true},
      {"no callback still blocks", [](Button* b) { b->addTouchEventListener(nullptr); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    phases_.clear();
    bool below = false;
    auto l = EventListenerTouchOneByOne::create();
    // The assignment doubles as the return value: it notes that the touch arrived and claims it.
    l->onTouchBegan = [&](Touch*, Event*) { return below = true; };
    events()->addEventListenerWithFixedPriority(l, 1);
    auto holder = Node::create();
    scene_->addChild(holder);
    Button* b = button();
    // Removing the button from the scene could drop its last reference, so it is retained until
    // the new parent holds it. The extra parent lets the hidden-parent case hide the holder and
    // leave the scene visible.
    b->retain();
    b->removeFromParent();
    holder->addChild(b);
    b->release();
    c.setup(b);
    events()->handleTouchBegan(0, {100, 100});
    events()->handleTouchEnded(0, {100, 100});
    EXPECT_EQ(!phases_.empty(), c.buttonHears);
    EXPECT_EQ(below, c.belowHears);
  }
}

TEST_F(ButtonTest, HitTestFollowsTheTransform) {
  Button* b = button();
  EXPECT_EQ(b->getContentSize(), Size(40, 20));
  b->setScale(2);
  b->setRotation(90);  // clockwise: 40 wide becomes 80 tall, 20 high becomes 40 wide
  // Scaled by 2 and turned, the button covers x 80 to 120 and y 60 to 140. The four points lie one
  // unit inside or outside the top and right edges.
  EXPECT_TRUE(b->hitTest({100, 139}));
  EXPECT_TRUE(b->hitTest({119, 100}));
  EXPECT_FALSE(b->hitTest({100, 141}));
  EXPECT_FALSE(b->hitTest({121, 100}));

  // The full-screen blocker: one small picture scaled over the whole screen.
  auto full = Button::create("btn.png", "", "", Button::ImageSource::SpriteFrame);
  Size win = Director::getInstance()->getVisibleSize();
  // The picture is 40 x 20, so these factors stretch it to exactly the visible size. The scale
  // differs per axis, and the hit test must follow both.
  full->setScale(win.width / 40, win.height / 20);
  full->setPosition(win.width / 2, win.height / 2);
  scene_->addChild(full);
  EXPECT_TRUE(full->hitTest({1, 1}));
  EXPECT_TRUE(full->hitTest({win.width - 1, win.height - 1}));
}

TEST_F(ButtonTest, LookFollowsTheState) {
  // Normal 40 x 20, disabled 30 x 30, pressed 44 x 24; all centred on (100, 100).
  Button* plain = button("", "btn_off.png");
  // The corner is the centre minus half the size: 100 - 40/2 = 80 and 100 - 20/2 = 90.
  EXPECT_EQ(drawnQuad(), Rect(80, 90, 40, 20));
  plain->setEnabled(false);
  EXPECT_EQ(drawnQuad(), Rect(85, 85, 30, 30));
  plain->setEnabled(true);

  // Held: shrunk about its centre while the finger is on it.
  events()->handleTouchBegan(0, {100, 100});
  EXPECT_TRUE(plain->isHighlighted());
  Rect held = drawnQuad();
  // Held without a pressed picture, the button is drawn at nine tenths of its size: 40 becomes 36.
  EXPECT_FLOAT_EQ(held.size.width, 36);
  EXPECT_FLOAT_EQ(held.getMidX(), 100);
  EXPECT_FLOAT_EQ(held.getMidY(), 100);
  // Sliding off restores the normal look at once, although the touch has not ended yet.
  events()->handleTouchMoved(0, {300, 300});
  EXPECT_FALSE(plain->isHighlighted());
  EXPECT_EQ(drawnQuad(), Rect(80, 90, 40, 20));
  events()->handleTouchEnded(0, {300, 300});

  // With a pressed picture, that picture is shown instead of the zoom.
  plain->removeFromParent();
  button("btn_down.png");
  events()->handleTouchBegan(0, {100, 100});
  // The full 44 x 24 shows that the pressed picture is not shrunk as well: 100 - 44/2 = 78 and 100
  // - 24/2 = 88.
  EXPECT_EQ(drawnQuad(), Rect(78, 88, 44, 24));
  events()->handleTouchEnded(0, {100, 100});
  EXPECT_EQ(drawnQuad(), Rect(80, 90, 40, 20));
}

TEST_F(ButtonTest, TitleShowsOnceTextAndFontAreSet) {
  Button* b = button();
  b->setTitleText("Play");
  // Text alone creates no label, so callers must expect null from getTitleRenderer until a font is
  // set.
  EXPECT_EQ(b->getTitleRenderer(), nullptr);
  b->setTitleFontName(HEXPOP_TEST_FONT);
  b->setTitleFontSize(18);
  b->setTitleColor(Color3B::YELLOW);
  Label* title = b->getTitleRenderer();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "Play");
  EXPECT_EQ(title->getFontSize(), 18);
  EXPECT_EQ(title->getTextColor(), Color4B(Color3B::YELLOW, 255));
  EXPECT_EQ(title->getPosition(), Vec2(20, 10));  // the picture's centre
  EXPECT_EQ(b->getChildrenCount(), 0u);            // drawn by the button, not a child
}

TEST_F(ButtonTest, PicturesFromFilesAndMissingOnes) {
  test::TempDir dir;
  // Only the header matters on a backend that keeps no pixels.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x32\0\0\0\x10", 24);
  // The string was built with an explicit length because its literal contains zero bytes, at which
  // the plain constructor would stop.
  dir.write("ok.png", png);

  // A missing pressed picture is tolerated, and the button takes its size from the normal one. A
  // missing normal picture, tested below, makes create return null and logs the name.
  auto b = Button::create(dir / "ok.png", dir / "missing_down.png");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->getContentSize(), Size(50, 16));

  LogCapture log;
  EXPECT_FALSE(Button::create(dir / "missing.png"));
  EXPECT_TRUE(log.contains("missing.png"));
  EXPECT_FALSE(Button::create("no_such_frame.png", "", "", Button::ImageSource::SpriteFrame));
  EXPECT_TRUE(log.contains("no_such_frame.png"));
}

TEST_F(ButtonTest, CallbacksMayRemoveTheButton) {
  for (Type when : {Type::BEGAN, Type::ENDED}) {
    SetUp();
    Button* b = button();
    int calls = 0;
    // Replaces the listener installed by button(), so phases_ stays untouched here. The sender is
    // detached while its own callback is still running, so the button has to survive until the
    // dispatch is over.
    b->addTouchEventListener([&, when](Node* sender, Type t) {
      ++calls;
      if (t == when) sender->removeFromParent();
    });
    events()->handleTouchBegan(0, {100, 100});
    Director::getInstance()->drawScene(1 / 60.f);  // the removed button is freed here
    events()->handleTouchEnded(0, {100, 100});
    // Removal on BEGAN leaves one call, because the later end finds no button to notify. Removal
    // on ENDED comes after both phases were delivered.
    EXPECT_EQ(calls, when == Type::BEGAN ? 1 : 2);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
  }
}

}  // namespace
}  // namespace hx
