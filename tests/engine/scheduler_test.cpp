/*
 * Checks when scheduled call-backs, per-frame updates and actions run, by stepping the director in
 * frames of 1/60 s and noting in which frames a counter went up. Intervals turn into frame
 * numbers: 0.5 s is frame 30. The tests also cover call-backs that change the schedule while it
 * runs, nodes that leave the scene or pause, and the order within one frame. The call-backs
 * capture local variables by reference, so no frame may run after these have gone out of scope
 * while a call-back is still scheduled.
 */
#include "engine/core/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/actions_interval.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "scene_fixture.h"

namespace hx {
namespace {

Director* director() { return Director::getInstance(); }

class SchedulerTest : public test::SceneTest {
 protected:
  // Runs frames of 1/60 s; returns the numbers (1-based, counted from now) of the frames in which
  // `*count` went up.
  std::vector<int> framesWhere(const int* count, int frames) {
    std::vector<int> at;
    for (int f = 1; f <= frames; ++f) {
      int before = *count;
      director()->drawScene(1 / 60.f);
      // A frame is listed once for each call, so a counter going from 2 to 4 in frame 7 gives 7
      // twice and a double call shows up.
      for (int k = before; k < *count; ++k) at.push_back(f);
    }
    return at;
  }
};

TEST_F(SchedulerTest, EveryNSecondsFiresOnTheRightFrames) {
  struct Case {
    float interval;
    std::vector<int> expected;  // within 90 frames
  };
  // The steps are floats that do not add up exactly, yet no call may slip by a frame, even after
  // fifteen rounds of 0.1 s. The 1.4 s timer fires once, as its second call would be in frame 168.
  const Case cases[] = {
      {0.5f, {30, 60, 90}},
      {0.25f, {15, 30, 45, 60, 75, 90}},
      {0.1f, {6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 66, 72, 78, 84, 90}},
      {1.4f, {84}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interval);
    int count = 0;
    node_->schedule([&](float) { ++count; }, c.interval, "tick");
    EXPECT_EQ(framesWhere(&count, 90), c.expected);
    // The call-back refers to this round's counter, which is gone after the round, and the next
    // round uses the same key.
    node_->unschedule("tick");
  }
  // Interval 0 is every frame, starting with the next one.
  int count = 0;
  node_->schedule([&](float dt) { EXPECT_FLOAT_EQ(dt, 1 / 60.f); ++count; }, 0, "frame");
  EXPECT_EQ(framesWhere(&count, 3), (std::vector<int>{1, 2, 3}));
}

TEST_F(SchedulerTest, OnceAndRepeatCountsWithADelay) {
  int once = 0, repeated = 0;
  float onceDt = 0;
  node_->scheduleOnce([&](float dt) { ++once; onceDt = dt; }, 0.5f, "once");
  // The arguments are interval, repeats and delay. The first call comes after the delay in frame
  // 60 and the repeats in frames 90 and 120, three calls in all.
  node_->schedule([&](float) { ++repeated; }, 0.5f, 2, 1.0f, "thrice");  // after 1 s, then 2 more
  std::vector<int> onceAt = framesWhere(&once, 150);
  EXPECT_EQ(onceAt, (std::vector<int>{30}));
  EXPECT_NEAR(onceDt, 0.5f, 1e-5) << "the call-back hears the time since it was scheduled";
  EXPECT_EQ(repeated, 3);
  EXPECT_FALSE(node_->isScheduled("once"));
  EXPECT_FALSE(node_->isScheduled("thrice"));
  // Timers that have used up their calls must leave the scheduler by themselves.
  EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);

  node_->schedule([&](float) { ++repeated; }, 0.5f, 2, 1.0f, "again");
  EXPECT_EQ(framesWhere(&repeated, 150), (std::vector<int>{60, 90, 120}));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndRescheduleThemselves) {
  int self = 0, other = 0, fresh = 0;
  node_->schedule(
      [&](float) {
        ++self;
        // The timer removes itself while its own call-back is still running, so the scheduler must
        // keep the running function and its list valid until the call returns.
        node_->unschedule("self");
        node_->unschedule("other");
        node_->schedule([&](float) { ++fresh; }, 0, "fresh");
      },
      0.1f, "self");
  node_->schedule([&](float) { ++other; }, 0.1f, "other");  // same frame, later in the list
  std::vector<int> selfAt = framesWhere(&self, 30);
  EXPECT_EQ(selfAt, (std::vector<int>{6}));
  EXPECT_EQ(other, 0) << "unscheduled before its turn in the same frame";
  // 30 frames less the first 6 leave 24 calls.
  EXPECT_EQ(fresh, 24) << "made during frame 6, runs from frame 7";

  // Unscheduling and scheduling the same key from inside its call-back starts it afresh.
  int rounds = 0;
  // The function schedules itself again by name, so it has to be a variable that lives as long as
  // the frames below.
  std::function<void(float)> cb = [&](float) {
    ++rounds;
    node_->unschedule("loop");
    node_->scheduleOnce(cb, 0.25f, "loop");
  };
  node_->scheduleOnce(cb, 0.25f, "loop");
  EXPECT_EQ(framesWhere(&rounds, 60), (std::vector<int>{15, 30, 45, 60}));
}

TEST_F(SchedulerTest, RemovingTheOwnerStopsItsSchedulesUpdatesAndActions) {
  struct Ticker : Node {
    int updates = 0;
    void update(float) override { ++updates; }
  };
  Ref<Ticker> owner(new Ticker());
  scene_->addChild(owner);
  int ticks = 0;
  owner->schedule([&](float) { ++ticks; }, 0, "tick");
  owner->scheduleUpdate();
  // 60 units in one second are one unit a frame, so the x position counts the frames in which the
  // action ran.
  owner->runAction(MoveBy::create(1, {60, 0}));
  framesWhere(&ticks, 10);
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(owner->updates, 10);

  // Without cleanup everything waits and carries on when the node comes back.
  owner->removeFromParent(false);
  framesWhere(&ticks, 10);
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(owner->updates, 10);
  EXPECT_NEAR(owner->getPositionX(), 10, 1e-3);
  scene_->addChild(owner);
  framesWhere(&ticks, 10);
  EXPECT_EQ(ticks, 20);
  EXPECT_EQ(owner->updates, 20);
  EXPECT_NEAR(owner->getPositionX(), 20, 1e-3);

  // With cleanup it is all gone.
  owner->removeFromParent();
  framesWhere(&ticks, 10);
  EXPECT_EQ(ticks, 20);
  EXPECT_EQ(owner->updates, 20);
  EXPECT_FALSE(owner->isScheduled("tick"));
  EXPECT_EQ(owner->getNumberOfRunningActions(), 0u);

  // A node that dies off stage leaves nothing behind, not even its pause.
  void* address = owner.get();
  owner.reset();
  director()->drawScene(1 / 60.f);
  EXPECT_FALSE(director()->getScheduler()->isTargetPaused(address));
}

TEST_F(SchedulerTest, PerFrameUpdatesRunByPriorityAndAfterActions) {
  std::string order;
  Scheduler* s = director()->getScheduler();
  int a = 0, b = 0, c = 0;
  // The addresses of the three ints serve as identities only. Lower priorities run first, and
  // equal ones in the order they were added, hence b, a, c.
  s->scheduleUpdate(&a, 5, false, [&](float) { order += 'a'; });
  s->scheduleUpdate(&b, -1, false, [&](float) { order += 'b'; });
  s->scheduleUpdate(&c, 5, false, [&](float) { order += 'c'; });
  director()->drawScene(1 / 60.f);
  EXPECT_EQ(order, "bac");
  order.clear();
  // The null function does not replace the old one: c still adds its letter, now first.
  s->scheduleUpdate(&c, -2, false, nullptr);  // an existing target only changes its priority
  director()->drawScene(1 / 60.f);
  EXPECT_EQ(order, "cba");

  // Actions step before schedules, so a schedule sees this frame's positions.
  node_->runAction(MoveBy::create(1, {60, 0}));
  float seen = -1;
  node_->schedule([&](float) { seen = node_->getPositionX(); }, 0, "look");
  director()->drawScene(1 / 60.f);
  EXPECT_NEAR(seen, 1, 1e-4);
  // The targets and the string are locals of this test, so their updates are removed before they
  // go.
  s->unscheduleAllForTarget(&a);
  s->unscheduleAllForTarget(&b);
  s->unscheduleAllForTarget(&c);
}

TEST_F(SchedulerTest, PausedNodeKeepsItsTimerWhereItWas) {
  int ticks = 0;
  node_->schedule([&](float) { ++ticks; }, 0.5f, "half");
  framesWhere(&ticks, 20);
  node_->pause();
  framesWhere(&ticks, 100);
  EXPECT_EQ(ticks, 0);
  node_->resume();
  // 20 of the 30 frames had passed before the pause, so the first call needs 10 more and the next
  // one comes 30 later.
  EXPECT_EQ(framesWhere(&ticks, 40), (std::vector<int>{10, 40}));
}

}  // namespace
}  // namespace hx
