#include "engine/core/director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/backend/backend.h"
#include "engine/core/actions_interval.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace hx {
namespace {

Director* director() { return Director::getInstance(); }

// Counts its per-frame updates and draws; clears *alive when it dies.
class Probe : public Node {
 public:
  // The flag is optional. When given, it must outlive the probe, because the destructor writes to
  // it.
  explicit Probe(bool* alive = nullptr) : alive_(alive) {
    if (alive_) *alive_ = true;
  }
  ~Probe() override {
    if (alive_) *alive_ = false;
  }
  void update(float) override { ++updates; }
  void draw(Renderer&, const Affine&, float) override { ++draws; }
  int updates = 0, draws = 0;

 private:
  bool* alive_;
};

class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override { director()->reset(); }
  void TearDown() override {
    director()->reset();
    // Back to the plain 720 x 1280 surface the other tests expect.
    director()->setView(nullptr);
    director()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
  }
};

TEST_F(DirectorTest, FixedWidthShowsMoreHeightOnTallerScreens) {
  struct Case {
    Size frame, visible;
  };
  // The scale is the frame width over 720, and the visible height is the frame height divided by
  // that scale. For 1080 x 2340 the scale is 1.5 and the height 2340 / 1.5 = 1560; for 500 x 1000
  // it is 1000 * 720 / 500 = 1440.
  const Case cases[] = {
      {{1080, 1920}, {720, 1280}},
      {{1080, 2340}, {720, 1560}},
      {{500, 1000}, {720, 1440}},
      {{720, 1280}, {720, 1280}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame.width << " x " << c.frame.height);
    director()->setView(std::make_unique<PlainView>("test", c.frame));
    director()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    EXPECT_EQ(director()->getVisibleSize(), c.visible);
    EXPECT_EQ(director()->getWinSize(), c.visible);
    EXPECT_EQ(director()->getVisibleRect(), Rect(Vec2(0, 0), c.visible));
    EXPECT_EQ(director()->getDesignResolutionSize(), Size(720, 1280));
    EXPECT_FLOAT_EQ(director()->getScale(), c.frame.width / 720);
    // The window's top-left pixel is the top of the visible rectangle; its bottom-right is (720, 0).
    Vec2 topLeft = director()->convertFrameToDesign({0, 0});
    Vec2 bottomRight = director()->convertFrameToDesign({c.frame.width, c.frame.height});
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, c.visible.height, 1e-2);
    EXPECT_NEAR(bottomRight.x, 720, 1e-3);
    EXPECT_NEAR(bottomRight.y, 0, 1e-3);
    // Converting there and back must return the starting pixel, within float rounding, at each
    // scale in the table.
    Vec2 back = director()->convertDesignToFrame(director()->convertFrameToDesign({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-2);
    EXPECT_NEAR(back.y, 456, 1e-2);
    EXPECT_EQ(Scene::create()->getContentSize(), c.visible) << "a new scene fills the visible rectangle";
  }
}

TEST_F(DirectorTest, StoppedLoopNeitherUpdatesNorDrawsAndResumesTheSameScene) {
  auto scene = Scene::create();
  director()->runWithScene(scene);
  // Gives each frame something real to draw: Probe::draw only counts and sends nothing to the
  // renderer, so the draw call count checked below comes from this layer.
  scene->addChild(LayerColor::create({10, 20, 30, 255}));
  Ref<Probe> probe(new Probe());
  scene->addChild(probe);
  probe->scheduleUpdate();
  // Sixty units in one second is one unit per frame of 1/60 second, so the x position shows how
  // many frames the action has advanced.
  probe->runAction(MoveBy::create(1, {60, 0}));
  Renderer& renderer = director()->getBackend()->renderer();

  for (int i = 0; i < 3; ++i) director()->mainLoop();
  EXPECT_EQ(probe->updates, 3);
  EXPECT_EQ(probe->draws, 3);
  // Taken after three full frames, as the baseline that ten stopped loops must leave unchanged.
  const int drawCalls = renderer.drawCallCount();
  const auto frames = director()->getTotalFrames();

  director()->stopAnimation();  // the application went to the background
  for (int i = 0; i < 10; ++i) director()->mainLoop();
  EXPECT_EQ(probe->updates, 3);
  EXPECT_EQ(probe->draws, 3);
  EXPECT_EQ(renderer.drawCallCount(), drawCalls);
  EXPECT_EQ(director()->getTotalFrames(), frames);
  // Still 3 after the stopped loops, and 4 after the next running one: the time spent stopped is
  // not made up in a single jump.
  EXPECT_NEAR(probe->getPositionX(), 3, 1e-3);

  director()->startAnimation();  // and came back
  director()->mainLoop();
  EXPECT_EQ(director()->getRunningScene(), scene.get());
  EXPECT_EQ(probe->updates, 4);
  EXPECT_EQ(probe->draws, 4);
  EXPECT_EQ(renderer.drawCallCount(), drawCalls + 1);
  EXPECT_NEAR(probe->getPositionX(), 4, 1e-3);

  // Paused (not stopped), the loop still draws but nothing moves.
  director()->pause();
  director()->mainLoop();
  director()->resume();
  EXPECT_EQ(probe->updates, 4);
  EXPECT_EQ(probe->draws, 5);
  EXPECT_NEAR(probe->getPositionX(), 4, 1e-3);
}

// A display-paced loop: one second of real time is one second of game, whatever the display's
// rate, and a frame draws once when a step ran (a fast display's frames between steps have nothing
// new to show); a stall is caught up only to kMaxCatchUp.
TEST_F(DirectorTest, RealTimeFramesKeepGameTimeAtEveryDisplayRate) {
  struct Case {
    double hz;
    int frames;
  };
  for (const Case c : {Case{60, 60}, Case{120, 120}, Case{90, 90}, Case{144, 144}, Case{30, 30}, Case{59.94, 60}}) {
    SCOPED_TRACE(c.hz);
    director()->reset();
    auto scene = Scene::create();
    director()->runWithScene(scene);
    auto* probe = new Probe();
    scene->addChild(probe);
    probe->scheduleUpdate();
    for (int i = 0; i < c.frames; ++i) director()->mainLoopFor(1.0 / c.hz);
    EXPECT_NEAR(probe->updates, 60, 1);
    EXPECT_NEAR(probe->draws, std::min(c.frames, 60), 1);
    EXPECT_NEAR(director()->getTotalTime(), 1.0, 1.5 / 60);
  }
  // A tab that was hidden for a minute comes back a quarter of a second later in game time.
  const double before = director()->getTotalTime();
  director()->mainLoopFor(60.0);
  EXPECT_NEAR(director()->getTotalTime() - before, Director::kMaxCatchUp, 1.0 / 60);
  // A stopped loop owes nothing for the time it was stopped.
  director()->stopAnimation();
  director()->mainLoopFor(1.0);
  director()->startAnimation();
  const double stopped = director()->getTotalTime();
  director()->mainLoopFor(1.0 / 60);
  EXPECT_NEAR(director()->getTotalTime() - stopped, 1.0 / 60, 1e-6);
}

// Nothing running: the frame is not drawn and the loop may sleep until the next timer, whose
// time is then kept in full; input, an action or a timer's run draws again.
TEST_F(DirectorTest, StillFramesDrawNothingAndTheLoopSleepsTillSomethingIsDue) {
  auto scene = Scene::create();
  director()->runWithScene(scene);
  auto* probe = new Probe();
  scene->addChild(probe);
  const double tick = 1.0 / 60;
  director()->mainLoopFor(tick);
  EXPECT_EQ(probe->draws, 1);
  for (int i = 0; i < 10; ++i) director()->mainLoopFor(tick);
  EXPECT_EQ(probe->draws, 1);
  EXPECT_NEAR(director()->idleFor(), Director::kMaxIdle - 10 * tick, 1e-6);

  director()->requestFrame();
  director()->mainLoopFor(tick);
  EXPECT_EQ(probe->draws, 2);

  // A timer 0.8 s away: the sleep it allows counts in full, beyond the catch-up limit.
  int fired = 0;
  probe->scheduleOnce([&](float) { ++fired; }, 0.8f, "later");
  director()->mainLoopFor(tick);
  const double idle = director()->idleFor();
  EXPECT_NEAR(idle, 0.8 - tick, 1e-3);
  const double before = director()->getTotalTime();
  director()->mainLoopFor(idle);
  EXPECT_EQ(fired, 1) << "due at the wake";
  EXPECT_NEAR(director()->getTotalTime() - before, idle, tick);
  EXPECT_EQ(probe->draws, 3);

  // A quiet poll leaves the screen still; one that changed something draws.
  bool change = false;
  probe->schedulePoll([&](float) { return change; }, 0, "poll");
  director()->mainLoopFor(tick);
  director()->mainLoopFor(tick);
  EXPECT_EQ(probe->draws, 3);
  EXPECT_EQ(director()->idleFor(), 0);  // the poll is due every frame
  change = true;
  director()->mainLoopFor(tick);
  EXPECT_EQ(probe->draws, 4);
  probe->unschedule("poll");

  // An action draws every frame and forbids the sleep.
  probe->runAction(MoveBy::create(0.1f, {10, 0}));
  for (int i = 0; i < 3; ++i) director()->mainLoopFor(tick);
  EXPECT_EQ(probe->draws, 7);
  EXPECT_EQ(director()->idleFor(), 0);

  // A still screen is drawn again at least every kMaxIdle all the same.
  for (int i = 0; i < 12; ++i) director()->mainLoopFor(tick);
  const int still = probe->draws;
  director()->mainLoopFor(Director::kMaxIdle);
  EXPECT_EQ(probe->draws, still + 1);
}

TEST_F(DirectorTest, TimeScaleSlowsActionsAndSchedulesAlike) {
  auto scene = Scene::create();
  director()->runWithScene(scene);
  auto node = Node::create();
  scene->addChild(node);
  director()->getScheduler()->setTimeScale(0.5f);
  int fired = 0;
  node->scheduleOnce([&](float) { ++fired; }, 0.5f, "half");
  node->runAction(MoveBy::create(0.5f, {10, 0}));
  // At half speed each frame counts as 1/120 second. After 59 frames about 0.492 seconds have
  // passed, just short of 0.5; the sixtieth frame completes both the timer and the move.
  for (int i = 0; i < 59; ++i) director()->drawScene(1 / 60.f);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  director()->drawScene(1 / 60.f);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(node->getPositionX(), 10);
}

TEST_F(DirectorTest, ReplacedSceneLeavesNextFrameAndIsFreedAfterIt) {
  bool alive = false;
  // The scene becomes the owner through addChild, so this plain pointer is dead once the scene is
  // freed. The flag lives outside the probe so it can still be read afterwards.
  Probe* probe = new Probe(&alive);
  {
    // The block ends the local reference to the old scene. Otherwise this test itself would keep
    // the scene and the probe alive past the switch.
    auto old = Scene::create();
    director()->runWithScene(old);
    old->addChild(probe);
  }
  probe->scheduleUpdate();
  probe->runAction(MoveBy::create(1, {60, 0}));
  director()->drawScene(1 / 60.f);
  ASSERT_EQ(probe->updates, 1);

  auto next = Scene::create();
  director()->replaceScene(next);
  EXPECT_NE(director()->getRunningScene(), next.get()) << "the switch waits for the next frame";
  // This one frame both makes the switch and releases the old scene, so probe must not be used
  // after it.
  director()->drawScene(1 / 60.f);
  EXPECT_EQ(director()->getRunningScene(), next.get());
  EXPECT_FALSE(alive);

  director()->reset();
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  // The reset must also leave no actions or timers behind, or they would carry over into the next
  // user of the singleton.
  EXPECT_EQ(director()->getActionManager()->totalActions(), 0u);
  EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
}

}  // namespace
}  // namespace hx
