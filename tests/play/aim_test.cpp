// Aiming and firing through the play layer's touch handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/grid.h"
#include "board/shot_path.h"
#include "play_fixture.h"

namespace hexpop {
namespace {

class Aiming : public testing::PlayTest {
 protected:
  GameManager* start() {
    writeLevel(1, {{0, 0, 100}, {0, 4, 1}, {0, 9, 2}});
    // A player past level 1's guides: nothing covers the board.
    profile().setLeaderStep(1);
    profile().setBestScore(1, 1);
    GameManager* gm = play(1);
    if (gm) ready_ = gm->state().cannon->getReadyBubblePosition(false);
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
  EXPECT_TRUE(gm->state().cannon->bAimShow);
  EXPECT_NEAR(gm->state().cannon->aimNode->getRotation(), 75, 1e-2);
  EXPECT_FALSE(gm->state().cannon->bBtnEnable) << "a valid aim dims the shot buttons";

  move(atAngle(75.1));
  EXPECT_FALSE(gm->state().cannon->bAimShow);
  EXPECT_EQ(gm->state().cannon->aimNode->getRotation(), 0) << "the cannon straightens";
  up(atAngle(75.1));
  EXPECT_EQ(gm->getGameState(), GameManager::kStateWaiting) << "nothing fired";
  EXPECT_EQ(gm->state().bubbleNum, 20);
  EXPECT_TRUE(gm->state().cannon->bBtnEnable);
}

TEST_F(Aiming, TouchesAtOrBelowTheLineAboveTheBallDoNotAimUnlessOnTheCannon) {
  GameManager* gm = start();
  ASSERT_NE(gm, nullptr);
  // 120 right of the ball is beside the cannon body (it is 220 wide).
  const hx::Vec2 low = ready_ + hx::Vec2(120, 35);
  down(low);
  EXPECT_FALSE(gm->state().cannon->bAimShow);
  EXPECT_EQ(gm->state().flyDir, hx::Vec2(0, 0));
  up(low);
  EXPECT_EQ(gm->getGameState(), GameManager::kStateWaiting);

  down(ready_ + hx::Vec2(120, 36));
  EXPECT_TRUE(gm->state().cannon->bAimShow);
  move(low);
  EXPECT_FALSE(gm->state().cannon->bAimShow) << "moving down below the line hides it";
  up(low);
  EXPECT_EQ(gm->state().bubbleNum, 20) << "and lifting there fires nothing";

  // On the cannon body a touch aims whatever its height.
  down(ready_ + hx::Vec2(20, 10));
  EXPECT_TRUE(gm->state().cannon->bAimShow);
}

TEST_F(Aiming, MovesOfLessThanAUnitDoNotReLayTheLine) {
  GameManager* gm = start();
  ASSERT_NE(gm, nullptr);
  down(atAngle(10));
  move(atAngle(20));
  const hx::Vec2 aimed = gm->state().flyDir;
  move(atAngle(20) + hx::Vec2(0.6f, 0.6f));
  EXPECT_EQ(gm->state().flyDir, aimed);
  move(atAngle(20) + hx::Vec2(1.0f, 0.5f));
  EXPECT_NE(gm->state().flyDir, aimed);
}

TEST_F(Aiming, ATapFiresTowardsTheTapPoint) {
  GameManager* gm = start();
  ASSERT_NE(gm, nullptr);
  const int kind = int(gm->state().cannon->getReadyBubbleColor());
  const hx::Vec2 tap = ready_ + hx::Vec2(-150, 400);
  down(tap);
  up(tap);
  EXPECT_EQ(gm->getGameState(), GameManager::kStateFlying);
  EXPECT_TRUE(gm->state().bFired);
  EXPECT_EQ(gm->state().bubbleNum, 19);
  EXPECT_EQ(gm->state().lastBubbleNum, 19);
  EXPECT_EQ(gm->state().cannon->getBubbleCount(), 19);
  EXPECT_FALSE(gm->state().cannon->readyBubble->isVisible());
  ASSERT_NE(gm->state().flyBubble, nullptr);
  EXPECT_EQ(int(gm->state().flyBubble->getBubbleColor()), kind);
  EXPECT_EQ(gm->state().flyBubble->getParent(), gm->state().bubbleBackground);
  const hx::Vec2 dir = board::unitTowards(ready_, tap);
  EXPECT_NEAR(gm->state().flyDir.x, dir.x, 1e-5);
  EXPECT_NEAR(gm->state().flyDir.y, dir.y, 1e-5);
  const hx::Vec2 from = gm->state().bubbleBackground->convertToWorldSpace(gm->state().flyBubble->getPosition());
  EXPECT_NEAR(from.x, ready_.x, 1e-3);
  EXPECT_NEAR(from.y, ready_.y, 1e-3);

  // While it flies, touches do nothing.
  down(ready_ + hx::Vec2(0, 300));
  up(ready_ + hx::Vec2(0, 300));
  EXPECT_EQ(gm->state().bubbleNum, 19);
}

// The long line is the player's promise: on a board of block balls (nothing clears, nothing falls)
// the line's last dot lies, for every allowed aim, in the cell the shot then lands in, whatever the
// number of wall turns on the way.
TEST_F(Aiming, TheLongLineEndsInTheLandingCellAtEveryDegree) {
  const std::string blocks = "7777777777";
  GameManager* gm = playRows(5, {blocks, blocks.substr(1), blocks, blocks.substr(1)}, {{{0, 0}, 107}});
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(gm->getBLong()) << "levels up to 8 start with the long line";
  ready_ = gm->state().cannon->getReadyBubblePosition(false);
  gm->setShotsLeft(500);
  int misses = 0;
  size_t mostTurns = 0;
  for (int degrees = -75; degrees <= 75; ++degrees) {
    const hx::Vec2 at = atAngle(degrees);
    down(at);
    ASSERT_TRUE(gm->state().cannon->bAimShow) << degrees;
    int last = 0;
    while (last + 1 < Cannon::kAimDots && gm->state().cannon->aimPts[size_t(last + 1)]->isVisible()) ++last;
    const hx::Vec2 dot = gm->toBoard(
        gm->state().cannon->aimNode->convertToWorldSpace(gm->state().cannon->aimPts[size_t(last)]->getPosition()));
    const RowCol promised = board::nearestCell(dot.x, dot.y, gm->state().boardTop);
    mostTurns = std::max(mostTurns, gm->state().cannon->aimPath.size() - 1);

    up(at);
    ASSERT_EQ(gm->getGameState(), GameManager::kStateFlying) << degrees;
    land(gm);
    // The shot is the one ball on the board that is not a block.
    std::vector<RowCol> shots;
    for (const RowCol& cell : gm->getCurBubbleRowCol())
      if (kindAt(cell.row, cell.column) != BC_BLOCK) shots.push_back(cell);
    ASSERT_EQ(shots.size(), 1u) << degrees;
    if (shots[0].row != promised.row || shots[0].column != promised.column) {
      ++misses;
      ADD_FAILURE() << degrees << "°: the line ends in (" << promised.row << ", " << promised.column
                    << ") but the shot lands in (" << shots[0].row << ", " << shots[0].column << ")";
    }
    // Take the shot off again and let the cannon reload for the next aim.
    Bubble* shot = gm->getBubbleByIndex(shots[0].row, shots[0].column);
    gm->delBubbleByIndex(shots[0].row, shots[0].column);
    shot->removeFromParent();
    for (int i = 0; i < 120 && (gm->getGameState() != GameManager::kStateWaiting || gm->state().addBubble); ++i) frames(1);
    ASSERT_EQ(gm->getGameState(), GameManager::kStateWaiting) << degrees;
    ASSERT_FALSE(gm->state().addBubble) << degrees;
  }
  EXPECT_EQ(misses, 0);
  EXPECT_GE(mostTurns, 3u) << "the board is low enough for three turns and more";
}

}  // namespace
}  // namespace hexpop
