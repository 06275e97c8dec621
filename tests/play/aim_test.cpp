// Aiming and firing through the play layer's touch handlers.
#include <gtest/gtest.h>

#include <cmath>

#include "board/shot_path.h"
#include "play_fixture.h"

namespace hexpop {
namespace {

class Aiming : public testing::PlayTest {
 protected:
  GameManager* start() {
    writeLevel(1, {{0, 0, 100}, {0, 4, 1}, {0, 9, 2}});
    GameManager* gm = play(1);
    if (gm) ready_ = gm->cannon->getReadyBubblePosition(false);
    return gm;
  }
  // A point 300 units from the ready ball at the given angle from straight up.
  hx::Vec2 atAngle(double degrees) const {
    const double r = degrees * 3.14159265358979323846 / 180;
    return ready_ + hx::Vec2(float(std::sin(r)), float(std::cos(r))) * 300;
  }
  hx::Vec2 ready_;
};

TEST_F(Aiming, SeventyFiveDegreesAimsAndSeventyFivePointOneDoesNot) {
  GameManager* gm = start();
  ASSERT_NE(gm, nullptr);
  down(atAngle(75));
  EXPECT_TRUE(gm->cannon->bAimShow);
  EXPECT_NEAR(gm->cannon->aimNode->getRotation(), 75, 1e-2);
  EXPECT_FALSE(gm->cannon->bBtnEnable) << "a valid aim dims the shot buttons";

  move(atAngle(75.1));
  EXPECT_FALSE(gm->cannon->bAimShow);
  EXPECT_EQ(gm->cannon->aimNode->getRotation(), 0) << "the cannon straightens";
  up(atAngle(75.1));
  EXPECT_EQ(gm->getGameState(), GameManager::kStateWaiting) << "nothing fired";
  EXPECT_EQ(gm->bubbleNum, 20);
  EXPECT_TRUE(gm->cannon->bBtnEnable);
}

TEST_F(Aiming, TouchesAtOrBelowTheLineAboveTheBallDoNotAimUnlessOnTheCannon) {
  GameManager* gm = start();
  ASSERT_NE(gm, nullptr);
  // 120 right of the ball is beside the cannon body (it is 220 wide).
  const hx::Vec2 low = ready_ + hx::Vec2(120, 35);
  down(low);
  EXPECT_FALSE(gm->cannon->bAimShow);
  EXPECT_EQ(gm->flyDir, hx::Vec2(0, 0));
  up(low);
  EXPECT_EQ(gm->getGameState(), GameManager::kStateWaiting);

  down(ready_ + hx::Vec2(120, 36));
  EXPECT_TRUE(gm->cannon->bAimShow);
  move(low);
  EXPECT_FALSE(gm->cannon->bAimShow) << "moving down below the line hides it";
  up(low);
  EXPECT_EQ(gm->bubbleNum, 20) << "and lifting there fires nothing";

  // On the cannon body a touch aims whatever its height.
  down(ready_ + hx::Vec2(20, 10));
  EXPECT_TRUE(gm->cannon->bAimShow);
}

TEST_F(Aiming, MovesOfLessThanAUnitDoNotReLayTheLine) {
  GameManager* gm = start();
  ASSERT_NE(gm, nullptr);
  down(atAngle(10));
  move(atAngle(20));
  const hx::Vec2 aimed = gm->flyDir;
  move(atAngle(20) + hx::Vec2(0.6f, 0.6f));
  EXPECT_EQ(gm->flyDir, aimed);
  move(atAngle(20) + hx::Vec2(1.0f, 0.5f));
  EXPECT_NE(gm->flyDir, aimed);
}

TEST_F(Aiming, ATapFiresTowardsTheTapPoint) {
  GameManager* gm = start();
  ASSERT_NE(gm, nullptr);
  const int kind = int(gm->cannon->getReadyBubbleColor());
  const hx::Vec2 tap = ready_ + hx::Vec2(-150, 400);
  down(tap);
  up(tap);
  EXPECT_EQ(gm->getGameState(), GameManager::kStateFlying);
  EXPECT_TRUE(gm->bFired);
  EXPECT_EQ(gm->bubbleNum, 19);
  EXPECT_EQ(gm->lastBubbleNum, 19);
  EXPECT_EQ(gm->cannon->getBubbleCount(), 19);
  EXPECT_FALSE(gm->cannon->readyBubble->isVisible());
  ASSERT_NE(gm->flyBubble, nullptr);
  EXPECT_EQ(int(gm->flyBubble->getBubbleColor()), kind);
  EXPECT_EQ(gm->flyBubble->getParent(), gm->bubbleBackground);
  const hx::Vec2 dir = board::unitTowards(ready_, tap);
  EXPECT_NEAR(gm->flyDir.x, dir.x, 1e-5);
  EXPECT_NEAR(gm->flyDir.y, dir.y, 1e-5);
  const hx::Vec2 from = gm->bubbleBackground->convertToWorldSpace(gm->flyBubble->getPosition());
  EXPECT_NEAR(from.x, ready_.x, 1e-3);
  EXPECT_NEAR(from.y, ready_.y, 1e-3);

  // While it flies, touches do nothing.
  down(ready_ + hx::Vec2(0, 300));
  up(ready_ + hx::Vec2(0, 300));
  EXPECT_EQ(gm->bubbleNum, 19);
}

}  // namespace
}  // namespace hexpop
