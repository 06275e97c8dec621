/*
 * Compares easing curves with known values, then runs eased actions on a live scene to see that
 * timing, callbacks and reversal hold up there. The plain curve tests share one table whose order
 * pairs an in curve with its out curve. The action tests share a fixture that resets the director,
 * puts one node on a fresh scene and advances time in steps of 1/60 second, so an action of half a
 * second ends on frame 30.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/actions_ease.h"
#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/io/log.h"

namespace hx {
namespace {

using Curve = std::function<float(float)>;

struct NamedCurve {
  const char* name;
  Curve f;
};

// The entries must stay in pairs, the in curve first and its out curve next, because the mirror
// test walks the table two at a time. The lambdas supply or default the extra arguments, so that
// an entry takes only the time.
const std::vector<NamedCurve>& allCurves() {
  static const std::vector<NamedCurve> curves = {
      {"easeIn 2", [](float t) { return easing::easeIn(t, 2); }},
      {"easeOut 2", [](float t) { return easing::easeOut(t, 2); }},
      {"sineIn", easing::sineIn},
      {"sineOut", easing::sineOut},
      {"backIn", easing::backIn},
      {"backOut", easing::backOut},
      {"elasticIn", [](float t) { return easing::elasticIn(t); }},
      {"elasticOut", [](float t) { return easing::elasticOut(t); }},
      {"bounceIn", easing::bounceIn},
      {"bounceOut", easing::bounceOut},
  };
  return curves;
}

TEST(Easing, EveryCurveRunsFromZeroToOne) {
  for (const auto& c : allCurves()) {
    EXPECT_NEAR(c.f(0), 0, 1e-6) << c.name;
    EXPECT_NEAR(c.f(1), 1, 1e-6) << c.name;
  }
}

TEST(Easing, CurvesAtHandComputedPoints) {
  struct Point {
    const char* name;
    float value, expected;
  };
  // The curves are evaluated while the table is built, so a row holds a result beside its
  // hand-worked number. For backOut(1/4), t-1 is -0.75, and 0.5625 * (2.70158 * -0.75 + 1.70158) +
  // 1 gives 0.81741.
  const Point points[] = {
      {"easeIn(1/2, 2) = 1/4", easing::easeIn(0.5f, 2), 0.25f},
      {"easeIn(1/2, 3) = 1/8", easing::easeIn(0.5f, 3), 0.125f},
      {"easeOut(1/2, 2) = 1 - 1/4", easing::easeOut(0.5f, 2), 0.75f},
      {"sineOut(1/2) = sin(pi/4)", easing::sineOut(0.5f), 0.70710678f},
      {"sineIn(1/2) = 1 - cos(pi/4)", easing::sineIn(0.5f), 0.29289322f},
      // backOut(t) = (t-1)^2 ((s+1)(t-1) + s) + 1 with s = 1.70158
      {"backOut(1/2) = 1/4 (s/2 - 1/2) + 1", easing::backOut(0.5f), 1.0876975f},
      {"backOut(1/4)", easing::backOut(0.25f), 0.8174097f},
      {"backIn(1/2) = 1/4 ((s+1)/2 - s)", easing::backIn(0.5f), -0.0876975f},
      // elasticOut(t, p) = 2^(-10t) sin((t - p/4) 2 pi / p) + 1: at t = p/4 the sine is 0,
      // at t = p/2 it is 1, and at t = 1/2 with p = 0.3 the angle is 5 pi/6 past 2 pi.
      {"elasticOut(0.075) = 1", easing::elasticOut(0.075f), 1.0f},
      {"elasticOut(0.15) = 1 + 2^-1.5", easing::elasticOut(0.15f), 1.3535534f},
      {"elasticOut(0.3) = 1 - 2^-3", easing::elasticOut(0.3f), 0.875f},
      {"elasticOut(0.5) = 1 + 2^-5 / 2", easing::elasticOut(0.5f), 1.015625f},
      {"elasticOut(0.2, period 0.4) = 1 + 2^-2", easing::elasticOut(0.2f, 0.4f), 1.25f},
      // bounceOut: 7.5625 t^2 up to 1/2.75, then arcs of 7.5625 (t - c)^2 + 0.75, ...
      {"bounceOut(1/2.75) = 1", easing::bounceOut(1 / 2.75f), 1.0f},
      {"bounceOut(1/2) = 7.5625 (1/22)^2 + 0.75", easing::bounceOut(0.5f), 0.765625f},
  };
  for (const auto& p : points) EXPECT_NEAR(p.value, p.expected, 2e-6) << p.name;
}

TEST(Easing, BackOutOvershootsByTenPercentAndInCurvesMirrorOutCurves) {
  float peak = 0;
  // The curve peaks where its slope is zero, at t-1 = -2s / (3(s+1)), which is about t = 0.58 for
  // s = 1.70158. Steps of 1/10000 come close enough to that point for the tolerance below.
  for (int i = 0; i <= 10000; ++i) peak = std::max(peak, easing::backOut(i / 10000.f));
  EXPECT_NEAR(peak, 1.1f, 1e-4);

  const auto& c = allCurves();
  // Index i is an in curve and i + 1 its out curve. For the back pair at t = 0.5, -0.0877 must
  // equal 1 - 1.0877.
  for (size_t i = 0; i + 1 < c.size(); i += 2)
    for (float t : {0.1f, 0.3f, 0.5f, 0.85f})
      EXPECT_NEAR(c[i].f(t), 1 - c[i + 1].f(1 - t), 1e-5) << c[i].name << " at " << t;
}

// --- eased actions --------------------------------------------------------------------------------

class EaseActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->reset();
    scene_ = Scene::create();
    Director::getInstance()->runWithScene(scene_);
    node_ = Node::create();
    scene_->addChild(node_);
  }
  void TearDown() override { Director::getInstance()->reset(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->drawScene(1 / 60.f);
  }
  Ref<Scene> scene_;
  Ref<Node> node_;
};

TEST_F(EaseActionTest, BackOutMoveOvershootsAndSettlesExactly) {
  node_->runAction(EaseBackOut::create(MoveTo::create(0.5f, {100, 0})));
  float furthest = 0;
  for (int i = 1; i <= 29; ++i) {
    frames(1);
    // Frame 15 of 30 is t = 0.5, where backOut gives 1.0877, so a move of 100 stands at 108.77.
    if (i == 15) {
      EXPECT_NEAR(node_->getPositionX(), 108.77f, 0.01f);
    }
    furthest = std::max(furthest, node_->getPositionX());
  }
  // The peak near t = 0.58 falls between frames 17 and 18, so the sampled x reaches about 109.97,
  // which the tolerance allows for.
  EXPECT_NEAR(furthest, 110, 0.1f);
  frames(1);
  // The last frame must land on the target itself, not on a rounded curve value, hence the exact
  // comparison.
  EXPECT_EQ(node_->getPositionX(), 100);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(EaseActionTest, ElasticPanelGrowsFromZeroAndRingsDownToOne) {
  node_->setScale(0);
  node_->runAction(EaseElasticOut::create(ScaleTo::create(0.5f, 1)));
  frames(9);  // t = 0.3
  EXPECT_NEAR(node_->getScale(), 0.875f, 1e-4);
  frames(6);  // t = 0.5
  EXPECT_NEAR(node_->getScale(), 1.015625f, 1e-4);
  frames(15);
  EXPECT_EQ(node_->getScale(), 1);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(EaseActionTest, EasedSequenceFiresItsCallbackWhenEasedTimeCrossesIt) {
  // t^2 reaches 1/2 at t = 0.7071, that is 21.2 frames into 30.
  int firedAt = 0, frame = 0;
  // The callback sits halfway through the inner half-second sequence. Frame 21 gives an eased time
  // of 0.7^2 = 0.49 and frame 22 gives 0.7333^2 = 0.538, so the crossing falls in frame 22. The
  // lambda reads the loop counter by reference, and as frames count from 1, a zero in firedAt
  // means it has not fired yet.
  node_->runAction(EaseIn::create(Sequence::create({MoveBy::create(0.25f, {10, 0}), CallFunc::create([&] {
                                                      EXPECT_EQ(firedAt, 0) << "fired twice";
                                                      firedAt = frame;
                                                    }),
                                                    MoveBy::create(0.25f, {0, 10})}),
                                  2));
  for (frame = 1; frame <= 30; ++frame) frames(1);
  EXPECT_EQ(firedAt, 22);
  EXPECT_EQ(node_->getPosition(), Vec2(10, 10));
}

TEST_F(EaseActionTest, ReverseMirrorsTheCurveAndUndoesTheMove) {
  auto ease = EaseBackOut::create(MoveBy::create(0.5f, {40, 0}));
  Ref<FiniteTimeAction> back(ease->reverse());
  // Fatal on failure, unlike the two type checks below, because this reversed action is also run
  // in the sequence.
  ASSERT_NE(dynamic_cast<EaseBackIn*>(back.get()), nullptr);
  Ref<FiniteTimeAction> rateBack(EaseIn::create(MoveBy::create(1, {}), 3)->reverse());
  EXPECT_NE(dynamic_cast<EaseOut*>(rateBack.get()), nullptr);
  Ref<FiniteTimeAction> elasticBack(EaseElasticOut::create(MoveBy::create(1, {}), 0.4f)->reverse());
  EXPECT_NE(dynamic_cast<EaseElasticIn*>(elasticBack.get()), nullptr);

  node_->runAction(Sequence::create({ease, back}));
  // Thirty frames carry the node out to 40 and thirty bring it back.
  frames(60);
  EXPECT_NEAR(node_->getPositionX(), 0, 1e-4);
}

TEST(EaseCreate, BadArgumentsGiveNullAndALogLine) {
  LogCapture log;
  auto move = [] { return MoveBy::create(1, {1, 0}); };
  EXPECT_FALSE(EaseIn::create(move(), 0));
  EXPECT_FALSE(EaseOut::create(move(), NAN));
  EXPECT_FALSE(EaseElasticOut::create(move(), -1));
  EXPECT_FALSE(EaseBackOut::create(nullptr));
  for (const char* call : {"EaseIn::create", "EaseOut::create", "EaseElasticOut::create", "EaseBackOut::create"})
    EXPECT_TRUE(log.contains(call)) << call;
  // With no period given the default of 0.3 applies, and the duration is that of the wrapped move.
  auto elastic = EaseElasticOut::create(move());
  ASSERT_TRUE(elastic);
  EXPECT_FLOAT_EQ(elastic->getPeriod(), 0.3f);
  EXPECT_FLOAT_EQ(elastic->getDuration(), 1.0f);
}

}  // namespace
}  // namespace hx
