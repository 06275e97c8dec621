/*
 * Drives actions through whole director frames and checks what they leave on their nodes, first as
 * single actions, then composed, then with call-backs that stop, remove or start things in the
 * middle of a step. A scene test runs an action on a node, advances time with frames(), and
 * compares the node's state or its count of running actions. Step lengths are picked to land just
 * before, on or across the boundary between two members, because that is where leftover time has
 * to be carried on. Argument checks come last and need no scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/io/log.h"
#include "scene_fixture.h"

namespace hx {
namespace {

// At this step 0.25 s is 15 frames and 0.5 s is 30, which the frame counts below rely on.
constexpr float kFrame = 1 / 60.f;

Director* director() { return Director::getInstance(); }

// Sets *alive to false when it dies, so tests can see when a removed node is really freed.
class Probe : public Node {
 public:
  // The flag has to outlive the node, since the destructor writes through the pointer. Tests
  // declare it before the node and let the node die before they return.
  explicit Probe(bool* alive) : alive_(alive) { *alive_ = true; }
  ~Probe() override { *alive_ = false; }

 private:
  bool* alive_;
};

class ActionTest : public test::SceneTest {
 protected:
  // Counts the fixture's own node only; tests that add further nodes ask those directly.
  size_t running() const { return node_->getNumberOfRunningActions(); }
};

// For values caught mid-way, which come out of float interpolation. The end states of leaf actions
// are compared with EXPECT_EQ instead, because an action has to set its target exactly on its last
// frame.
void expectNear(Vec2 actual, Vec2 expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
}

// --- leaf actions ---------------------------------------------------------------------------------

struct LeafCase {
  const char* name;
  // A factory, so that each action is created when its case runs and starts on a node already put
  // in its prepared state.
  std::function<Ref<FiniteTimeAction>()> make;    // lasts 0.5 s
  std::function<void(Node&)> prepare;              // the node's state before the action
  std::function<void(const Node&)> expectHalfway;  // after 15 of its 30 frames
  std::function<void(const Node&)> expectEnd;      // exact end state
};

TEST_F(ActionTest, LeafActionsPassTheirMidpointAndLandExactlyAfterThirtyFrames) {
  // The control points reach 100 but the curve only 75: halfway, x is 37.5 + 12.5 = 50 and y is
  // 37.5 + 37.5 = 75. BezierBy adds that to its start of (10, 10), while BezierTo takes the points
  // as absolute.
  const BezierConfig curve{{0, 100}, {100, 100}, {100, 0}};
  const LeafCase cases[] = {
      {"MoveTo", [] { return MoveTo::create(0.5f, {100, -40}); }, [](Node& n) { n.setPosition(20, 10); },
       [](const Node& n) { expectNear(n.getPosition(), {60, -15}); },
       [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(100, -40)); }},
      {"MoveBy", [] { return MoveBy::create(0.5f, {30, 60}); }, [](Node& n) { n.setPosition(10, 10); },
       [](const Node& n) { expectNear(n.getPosition(), {25, 40}); },
       [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(40, 70)); }},
      // One hop peaks at its height halfway; two hops are back on the line halfway.
      {"JumpBy one hop", [] { return JumpBy::create(0.5f, {100, 0}, 50, 1); }, [](Node&) {},
       [](const Node& n) { expectNear(n.getPosition(), {50, 50}); },
       [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(100, 0)); }},
      {"JumpTo two hops", [] { return JumpTo::create(0.5f, {-100, 20}, 80, 2); }, [](Node&) {},
       [](const Node& n) { expectNear(n.getPosition(), {-50, 10}, 0.01f); },
       [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(-100, 20)); }},
      // B(1/2) = 3/8 c1 + 3/8 c2 + 1/8 end, relative to the start for BezierBy.
      {"BezierBy", [curve] { return BezierBy::create(0.5f, curve); }, [](Node& n) { n.setPosition(10, 10); },
       [](const Node& n) { expectNear(n.getPosition(), {10 + 50, 10 + 75}); },
       [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(110, 10)); }},
      {"BezierTo", [curve] { return BezierTo::create(0.5f, curve); }, [](Node& n) { n.setPosition(0, 0); },
       [](const Node& n) { expectNear(n.getPosition(), {50, 75}); },
       [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(100, 0)); }},
      {"ScaleTo", [] { return ScaleTo::create(0.5f, 3, 0.5f); }, [](Node& n) { n.setScale(1); },
       [](const Node& n) { EXPECT_NEAR(n.getScaleX(), 2, 1e-4); EXPECT_NEAR(n.getScaleY(), 0.75, 1e-4); },
       [](const Node& n) { EXPECT_EQ(n.getScaleX(), 3); EXPECT_EQ(n.getScaleY(), 0.5f); }},
      {"ScaleBy", [] { return ScaleBy::create(0.5f, 2); }, [](Node& n) { n.setScale(1.5f); },
       [](const Node& n) { EXPECT_NEAR(n.getScaleX(), 2.25, 1e-4); },
       [](const Node& n) { EXPECT_EQ(n.getScaleX(), 3); EXPECT_EQ(n.getScaleY(), 3); }},
      {"RotateBy", [] { return RotateBy::create(0.5f, -90); }, [](Node& n) { n.setRotation(30); },
       [](const Node& n) { EXPECT_NEAR(n.getRotation(), -15, 1e-3); },
       [](const Node& n) { EXPECT_EQ(n.getRotation(), -60); }},
      // The short way round from 350 to 10 goes up through 360.
      {"RotateTo", [] { return RotateTo::create(0.5f, 10); }, [](Node& n) { n.setRotation(350); },
       [](const Node& n) { EXPECT_NEAR(n.getRotation(), 360, 1e-3); },
       [](const Node& n) { EXPECT_EQ(n.getRotation(), 10); }},
      {"FadeTo", [] { return FadeTo::create(0.5f, 55); }, [](Node& n) { n.setOpacity(255); },
       [](const Node& n) { EXPECT_NEAR(n.getOpacity(), 155, 1); },
       [](const Node& n) { EXPECT_EQ(n.getOpacity(), 55); }},
      {"FadeIn", [] { return FadeIn::create(0.5f); }, [](Node& n) { n.setOpacity(0); },
       [](const Node& n) { EXPECT_NEAR(n.getOpacity(), 128, 1); },
       [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
      {"FadeOut", [] { return FadeOut::create(0.5f); }, [](Node& n) { n.setOpacity(200); },
       [](const Node& n) { EXPECT_NEAR(n.getOpacity(), 100, 1); },
       [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
      {"TintTo", [] { return TintTo::create(0.5f, 0, 100, 255); }, [](Node& n) { n.setColor(Color3B::WHITE); },
       [](const Node& n) {
         // Halfway from 255 to 0 is 127.5 and from 255 to 100 is 177.5, so a tolerance of 1
         // accepts rounding either way. Blue starts on its target and may not move at all.
         EXPECT_NEAR(n.getColor().r, 128, 1);
         EXPECT_NEAR(n.getColor().g, 178, 1);
         EXPECT_EQ(n.getColor().b, 255);
       },
       [](const Node& n) { EXPECT_EQ(n.getColor(), (Color3B{0, 100, 255})); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A node of its own for each case keeps the position, scale or opacity left by one action out
    // of the next one's start values.
    auto node = Node::create();
    scene_->addChild(node);
    c.prepare(*node);
    node->runAction(c.make());
    frames(15);
    c.expectHalfway(*node);
    frames(14);
    // Checked from both sides: 29 frames must leave the action running and the 30th must end it.
    // 1/60 has no exact float form, so an elapsed time summed from steps could otherwise finish a
    // frame early or late unnoticed.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "finished a frame early";
    frames(1);
    c.expectEnd(*node);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(ActionTest, BlinkTogglesAndGivesBackTheNodesVisibility) {
  std::vector<bool> seen;  // seen[i]: after frame i + 1
  // Two blinks in 60 frames give four phases of 15 frames. The samples below lie well inside their
  // phases, so rounding at a boundary cannot flip them.
  node_->runAction(Blink::create(1.0f, 2));
  for (int i = 0; i < 60; ++i) {
    frames(1);
    seen.push_back(node_->isVisible());
  }
  // Hidden, shown, hidden, shown, each for a quarter of the second.
  EXPECT_FALSE(seen[5]);
  EXPECT_TRUE(seen[20]);
  EXPECT_FALSE(seen[35]);
  EXPECT_TRUE(seen[50]);
  EXPECT_TRUE(seen[59]);
  node_->setVisible(false);
  // Three blinks take 20 frames each, 10 hidden and 10 shown, so frame 15 falls in a shown phase.
  // That is the opposite of the hidden state set just before, which lets the stop prove that the
  // old state comes back.
  node_->runAction(Blink::create(1.0f, 3));
  frames(15);
  ASSERT_TRUE(node_->isVisible());
  node_->stopAllActions();
  EXPECT_FALSE(node_->isVisible()) << "a stopped blink restores the visibility it found";
}

TEST_F(ActionTest, DelayTimeWaitsAndInstantsActOnTheirFirstFrame) {
  // The delay covers 15 frames. Frame 14 must change nothing, and in frame 15 the delay ends and
  // both instants run.
  node_->runAction(Sequence::create({DelayTime::create(0.25f), Place::create({5, 6}), Hide::create()}));
  frames(14);
  EXPECT_EQ(node_->getPosition(), Vec2(0, 0));
  frames(1);
  EXPECT_EQ(node_->getPosition(), Vec2(5, 6));
  EXPECT_FALSE(node_->isVisible());
  // Starting from hidden, the node is shown, hidden and shown again within one frame. If either
  // toggle were lost it would end hidden.
  node_->runAction(Show::create());
  node_->runAction(ToggleVisibility::create());
  node_->runAction(ToggleVisibility::create());
  frames(1);
  EXPECT_TRUE(node_->isVisible());
}

// --- composition across frame boundaries ----------------------------------------------------------

TEST_F(ActionTest, SequenceHandsTheOvershootToTheNextMemberInTheSameFrame) {
  // Declared outside the loop because the call-back reads it by reference when it fires, which
  // tells the test the frame number.
  int firedAt = -1, frame = 0;
  Vec2 firedPos;
  node_->runAction(Sequence::create({MoveBy::create(0.25f, {100, 0}), CallFunc::create([&] {
                                       firedAt = frame;
                                       firedPos = node_->getPosition();
                                     }),
                                     MoveBy::create(0.25f, {0, 100})}));
  // Stops one frame short, so that the 30th frame, drawn separately below, is the one seen to end
  // the sequence.
  for (frame = 1; frame <= 29; ++frame) director()->drawScene(kFrame);
  EXPECT_EQ(firedAt, 15) << "the call-back fires in the frame the first move ends";
  EXPECT_EQ(firedPos, Vec2(100, 0));
  EXPECT_EQ(running(), 1u);
  director()->drawScene(kFrame);
  EXPECT_EQ(running(), 0u) << "two quarter-second moves take exactly 30 frames";
  EXPECT_EQ(node_->getPosition(), Vec2(100, 100));
}

TEST_F(ActionTest, StepsThatStraddleBoundariesKeepTheRemainder) {
  // 0.1 s steps: the first move ends 0.05 s into the third step, which the second move gets.
  node_->runAction(Sequence::create({MoveBy::create(0.25f, {100, 0}), MoveBy::create(0.25f, {0, 100})}));
  frames(3, 0.1f);
  // The remainder of 0.05 s is a fifth of the second move's 0.25 s, hence y = 20. A sequence that
  // dropped the remainder would still be at y = 0.
  expectNear(node_->getPosition(), {100, 20});
  frames(2, 0.1f);
  EXPECT_EQ(running(), 0u) << "0.5 s of steps ends 0.5 s of actions";
  EXPECT_EQ(node_->getPosition(), Vec2(100, 100));

  auto other = Node::create();
  scene_->addChild(other);
  other->runAction(Repeat::create(MoveBy::create(0.25f, {10, 0}), 3));
  // After 0.3 s one round of 10 is complete and 0.05 s of the next adds 2.
  frames(3, 0.1f);
  expectNear(other->getPosition(), {12, 0});
  // Eight steps make 0.8 s against 0.75 s of rounds. The surplus has no round left to go to, so x
  // must stop at exactly 30.
  frames(5, 0.1f);
  EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(other->getPosition(), Vec2(30, 0));
}

TEST_F(ActionTest, OneBigStepRunsEveryMemberToItsEndOnceAndInOrder) {
  std::string log;
  // Each call-back copies its own letter but shares the log, so the string records both the order
  // and the number of calls.
  auto note = [&](char c) { return CallFunc::create([&log, c] { log += c; }); };
  node_->runAction(Sequence::create({note('a'), MoveBy::create(0.3f, {10, 0}), note('b'),
                                     Sequence::create({DelayTime::create(0.2f), note('c'), RotateBy::create(0.1f, 45)}),
                                     Repeat::create(Sequence::create({note('r'), DelayTime::create(0.1f)}), 3),
                                     note('d')}));
  // All members together last 0.9 s, so this single step has to carry its remainder through the
  // nested sequence and the three repeats. The log would show a member skipped, repeated or run
  // out of turn.
  frames(1, 10.0f);
  EXPECT_EQ(log, "abcrrrd");
  EXPECT_EQ(running(), 0u);
  EXPECT_EQ(node_->getPosition(), Vec2(10, 0));
  EXPECT_EQ(node_->getRotation(), 45);
  frames(3);
  EXPECT_EQ(log, "abcrrrd");
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestMemberAndPinsTheShorterOnes) {
  int calls = 0;
  // The null member is left out rather than ending the list, so the call-back behind it still
  // runs.
  node_->runAction(Spawn::create({MoveBy::create(0.25f, {100, 0}), RotateBy::create(0.5f, 90), nullptr,
                                  CallFunc::create([&] { ++calls; })}));
  frames(1);
  EXPECT_EQ(calls, 1);
  // Twenty frames are 1/3 s: past the move's 0.25 s, and two thirds of the way through the
  // rotation, which gives 60 degrees.
  frames(19);
  EXPECT_EQ(node_->getPositionX(), 100) << "the short member holds its end";
  EXPECT_NEAR(node_->getRotation(), 60, 1e-3);
  frames(9);
  EXPECT_EQ(running(), 1u);
  frames(1);
  EXPECT_EQ(running(), 0u);
  EXPECT_EQ(node_->getRotation(), 90);
  EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, RepeatForeverCarriesTheRemainderIntoEachRound) {
  int rounds = 0;
  node_->runAction(RepeatForever::create(
      Sequence::create({MoveBy::create(0.25f, {10, 0}), CallFunc::create([&] { ++rounds; })})));
  frames(3, 0.1f);
  expectNear(node_->getPosition(), {12, 0});
  EXPECT_EQ(rounds, 1);
  frames(7, 0.1f);  // 1.0 s: four whole rounds
  EXPECT_EQ(rounds, 4);
  expectNear(node_->getPosition(), {40, 0});
  // Without the bound, 1000 s would run 4000 rounds of 0.25 s inside one frame. The action stays
  // running, because a stall must not end something that repeats forever.
  frames(1, 1000.0f);  // a stall runs a bounded number of rounds and keeps going
  EXPECT_EQ(rounds, 4 + RepeatForever::kMaxRoundsPerStep);
  EXPECT_EQ(running(), 1u);
}

TEST_F(ActionTest, RelativeActionsOnOneNodeAddUp) {
  node_->setPosition(10, 10);
  node_->runAction(MoveBy::create(1.0f, {100, 0}));
  node_->runAction(MoveBy::create(0.5f, {0, 50}));
  node_->runAction(RotateBy::create(1.0f, 90));
  node_->runAction(RotateBy::create(1.0f, 45));
  // Both scalings start from 1 and add their own gain, so the result is 1 + 1 + 0.5 = 2.5 and not
  // the product 3.
  node_->runAction(ScaleBy::create(1.0f, 2));   // +1
  node_->runAction(ScaleBy::create(1.0f, 1.5f));  // +0.5
  frames(30);
  // Survives only if a move adds its increments to the current position. One that set start plus
  // progress would overwrite the jolt on the next frame. The sum is x = 10 + 100 and y = 10 + 50 +
  // 1000.
  node_->setPosition(node_->getPosition() + Vec2(0, 1000));  // a jolt from outside is kept too
  frames(30);
  expectNear(node_->getPosition(), {110, 1060});
  EXPECT_NEAR(node_->getRotation(), 135, 1e-3);
  EXPECT_NEAR(node_->getScale(), 2.5, 1e-4);
}

// --- call-backs that change the world -------------------------------------------------------------

TEST_F(ActionTest, CallbackMayStopTheActionsOfItsOwnNode) {
  node_->runAction(Sequence::create(
      {MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { node_->stopAllActions(); }), MoveBy::create(0.1f, {10, 0})}));
  // The step is longer than the whole 0.2 s sequence, so the second move is already due when the
  // call-back stops it. An x of 20 would mean that the sequence had carried on regardless.
  frames(1, 1.0f);
  EXPECT_EQ(node_->getPosition(), Vec2(10, 0)) << "nothing after the stop runs, even in the same step";
  EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTest, CallbackMayRemoveItsNodeWhichDiesAfterTheFrame) {
  bool alive = false;
  // The test holds no Ref, so nothing here keeps the node alive once it leaves the scene. The
  // pointer must not be used after the first frame below.
  Node* probe = new Probe(&alive);
  scene_->addChild(probe);
  probe->runAction(Sequence::create({MoveBy::create(0.1f, {10, 0}),
                                     CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                     MoveBy::create(0.1f, {10, 0}), CallFunc::create([] { ADD_FAILURE(); })}));
  // Any tick fails the test: the node goes in the very first frame, and its schedule has to go
  // with it before its turn comes.
  probe->schedule([](float) { ADD_FAILURE(); }, 0, "tick");
  frames(1, 1.0f);
  EXPECT_FALSE(alive) << "freed at the end of the frame it was removed in";
  EXPECT_EQ(director()->getActionManager()->totalActions(), 0u);
  // Gives an action or schedule left behind the chance to run on the freed node and show itself.
  frames(2);
}

TEST_F(ActionTest, RemoveSelfTakesTheNodesOtherActionsAndSchedulesWithIt) {
  bool alive = false;
  // This Ref keeps the node alive after its removal, so that its parent, actions and schedule can
  // still be queried.
  Ref<Node> probe(new Probe(&alive));
  scene_->addChild(probe);
  int ticks = 0;
  probe->schedule([&](float) { ++ticks; }, 0, "tick");
  // Never ends by itself, so a count of zero later can only come from the removal.
  probe->runAction(RepeatForever::create(RotateBy::create(1, 360)));
  probe->runAction(Sequence::create({DelayTime::create(0.25f), RemoveSelf::create()}));
  frames(15);
  EXPECT_EQ(probe->getParent(), nullptr);
  EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(probe->isScheduled("tick"));
  int ticksThen = ticks;
  frames(5);
  EXPECT_EQ(ticks, ticksThen);
  probe.reset();
  frames(1);
  EXPECT_FALSE(alive);
}

TEST_F(ActionTest, CallbackMayRunNewActionsWhichStartNextFrame) {
  auto other = Node::create();
  scene_->addChild(other);
  node_->runAction(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] {
                                       node_->runAction(MoveBy::create(0.25f, {0, 10}));
                                       other->runAction(MoveBy::create(0.25f, {0, 10}));
                                     })}));
  // The delay ends in frame 15 and the call-back starts both moves there, but neither may advance
  // until frame 16.
  frames(15);
  EXPECT_EQ(node_->getPositionY(), 0);
  EXPECT_EQ(other->getPositionY(), 0) << "a node later in the list starts next frame too";
  // Fourteen of the move's 15 frames bring it to about 9.3. Had it also been stepped in the
  // call-back's frame, it would be at 10 by now.
  frames(14);
  EXPECT_LT(node_->getPositionY(), 10);
  frames(1);
  EXPECT_EQ(node_->getPositionY(), 10);
  EXPECT_EQ(other->getPositionY(), 10);
}

TEST_F(ActionTest, StoppingByTagStopsTheActionAtOnce) {
  auto blink = Blink::create(1.0f, 4);
  blink->setTag(7);
  node_->runAction(blink);
  node_->runAction(MoveBy::create(1.0f, {10, 0}));
  // Four blinks in a second take 15 frames each, and the first half of each is hidden, so frame 4
  // is in a hidden phase.
  frames(4);  // mid blink: hidden
  ASSERT_FALSE(node_->isVisible());
  EXPECT_EQ(node_->getActionByTag(7), blink.get());
  // No frame is drawn before the checks below, so the stop itself has to restore the visibility
  // and drop the action. The untagged move keeps running.
  node_->stopActionByTag(7);
  EXPECT_TRUE(node_->isVisible()) << "stopped, so it gave the visibility back";
  EXPECT_EQ(node_->getActionByTag(7), nullptr);
  EXPECT_EQ(running(), 1u);
}

TEST_F(ActionTest, ActionsWaitWhileTheirNodeIsPausedOrOffStage) {
  // One unit per frame, so x counts the frames that really reached the action: 10 before the
  // pause, none while paused or off stage, and 20 at the end.
  node_->runAction(MoveBy::create(0.5f, {30, 0}));
  frames(10);
  node_->pause();
  frames(10);
  EXPECT_NEAR(node_->getPositionX(), 10, 1e-3);
  node_->resume();
  // Passing false takes the node off stage without clearing its actions, so the move can go on
  // from x = 10 when the node is added again.
  node_->removeFromParent(false);
  frames(10);
  EXPECT_NEAR(node_->getPositionX(), 10, 1e-3);
  scene_->addChild(node_);
  frames(20);
  EXPECT_EQ(node_->getPositionX(), 30);
  // One run while the node is paused waits too, even when it is the node's first.
  auto still = Node::create();
  scene_->addChild(still);
  still->pause();
  still->runAction(MoveBy::create(0.25f, {5, 0}));
  frames(20);
  EXPECT_EQ(still->getPositionX(), 0);
  still->resume();
  frames(15);
  EXPECT_EQ(still->getPositionX(), 5);
  // An action run on a node that is not on stage waits for it to enter.
  auto loose = Node::create();
  // Twenty frames would be enough to finish this move, so an x of 0 shows that no time was counted
  // before the node entered the scene.
  loose->runAction(MoveBy::create(0.25f, {5, 0}));
  frames(20);
  EXPECT_EQ(loose->getPositionX(), 0);
  scene_->addChild(loose);
  frames(15);
  EXPECT_EQ(loose->getPositionX(), 5);
}

// --- copies, reverses and bad arguments -----------------------------------------------------------

TEST_F(ActionTest, ReverseUndoesAndCloneRunsIndependently) {
  const std::vector<std::pair<const char*, Ref<FiniteTimeAction>>> cases = {
      {"MoveBy", MoveBy::create(0.5f, {30, -20})},
      {"JumpBy", JumpBy::create(0.5f, {30, 5}, 40, 3)},
      {"BezierBy", BezierBy::create(0.5f, {{0, 50}, {40, 60}, {40, 10}})},
      {"ScaleBy", ScaleBy::create(0.5f, 2, 4)},
      {"RotateBy", RotateBy::create(0.5f, 120)},
      {"Sequence", Sequence::create({MoveBy::create(0.2f, {10, 0}), CallFunc::create([] {}), RotateBy::create(0.3f, 30)})},
      {"Spawn", Spawn::create({MoveBy::create(0.2f, {10, 0}), ScaleBy::create(0.5f, 0.5f)})},
      {"Repeat", Repeat::create(MoveBy::create(0.1f, {0, 10}), 3)},
  };
  for (const auto& [name, action] : cases) {
    SCOPED_TRACE(name);
    node_->setPosition(5, 5);
    node_->setScale(1);
    node_->setRotation(0);
    Ref<FiniteTimeAction> back(action->reverse());
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->getDuration(), action->getDuration());
    Ref<FiniteTimeAction> copy(action->clone());
    // Runs a copy forwards and then its reverse, so the node must end where it began. For ScaleBy
    // the reverse uses the inverse factors: 1 to 2 and back, 1 to 4 and back.
    node_->runAction(Sequence::create({copy, back}));
    frames(1, 10.0f);
    expectNear(node_->getPosition(), {5, 5});
    EXPECT_NEAR(node_->getScaleX(), 1, 1e-5);
    EXPECT_NEAR(node_->getScaleY(), 1, 1e-5);
    EXPECT_NEAR(node_->getRotation(), 0, 1e-4);
  }
  // A clone shares no state with its original.
  auto move = MoveBy::create(0.5f, {10, 0});
  auto other = Node::create();
  scene_->addChild(other);
  node_->setPosition(0, 0);
  node_->runAction(move);
  frames(15);
  // Cloned while the original is halfway through. The copy must start from zero elapsed time and
  // from its own node, so 15 frames later it is at 5 while the original has reached 10.
  other->runAction(Ref<Action>(move->clone()));
  frames(15);
  EXPECT_EQ(node_->getPositionX(), 10);
  EXPECT_NEAR(other->getPositionX(), 5, 1e-3);

  auto none = [](FiniteTimeAction* reversed) {
    // Takes over the returned object so that it is released even when it is not null and the
    // expectation fails.
    Ref<FiniteTimeAction> keep(reversed);
    return reversed == nullptr;
  };
  // These have no reverse: an absolute target does not say where the move began, a factor of 0 has
  // no inverse, and a sequence gives null as soon as one member cannot be reversed.
  EXPECT_TRUE(none(MoveTo::create(1, {})->reverse()));
  EXPECT_TRUE(none(ScaleBy::create(1, 0)->reverse()));
  EXPECT_TRUE(none(Sequence::create({MoveBy::create(1, {}), RemoveSelf::create()})->reverse()));
  Ref<FiniteTimeAction> fadeBack(FadeIn::create(1)->reverse());
  EXPECT_NE(dynamic_cast<FadeOut*>(fadeBack.get()), nullptr);
}

TEST(ActionCreate, BadArgumentsGiveNullAndALogLineNamingTheCall) {
  // Has to exist before the table, because the create calls run while the table is being built.
  LogCapture log;
  // A valid inner action, so that a count of 0 is the one thing wrong in the first Repeat case.
  auto move = [] { return MoveBy::create(1, {1, 0}); };
  const std::vector<std::pair<const char*, bool>> cases = {
      {"MoveBy::create", !MoveBy::create(-1, {})},
      {"MoveTo::create", !MoveTo::create(NAN, {})},
      {"ScaleTo::create", !ScaleTo::create(INFINITY, 1)},
      {"JumpBy::create", !JumpBy::create(1, {}, 10, -1)},
      {"Blink::create", !Blink::create(1, 0)},
      {"Sequence::create", !Sequence::create({nullptr, nullptr})},
      {"Spawn::create", !Spawn::create(std::vector<FiniteTimeAction*>{})},
      {"Repeat::create", !Repeat::create(move(), 0)},
      {"Repeat::create", !Repeat::create(nullptr, 2)},
      {"RepeatForever::create", !RepeatForever::create(nullptr)},
      {"CallFunc::create", !CallFunc::create(nullptr)},
  };
  for (const auto& [call, wasNull] : cases) {
    EXPECT_TRUE(wasNull) << call;
    EXPECT_TRUE(log.contains(call)) << call;
  }
  // Nulls among valid members are skipped, unlike a list of nothing but nulls, which gives null.
  // Two members remain, lasting 1 + 0.5 = 1.5 s.
  auto skipping = Sequence::create({nullptr, move(), nullptr, DelayTime::create(0.5f)});
  ASSERT_TRUE(skipping);
  EXPECT_EQ(skipping->size(), 2u);
  EXPECT_FLOAT_EQ(skipping->getDuration(), 1.5f);
  EXPECT_TRUE(MoveBy::create(0, {1, 0})) << "zero length is fine";
}

}  // namespace
}  // namespace hx
