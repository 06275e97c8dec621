// The board at run time: the hit test's radii and ceiling, the balls a flying shot passes through,
// the probe with its wall bounce, and the scroll that keeps the lowest row in view.
#include <gtest/gtest.h>

#include <cmath>

#include "board/grid.h"
#include "play_fixture.h"

namespace hexpop {
namespace {

using testing::Cell;

class BoardRuntime : public testing::PlayTest {};

TEST_F(BoardRuntime, HitRadiiAtTheirBorders) {
  writeLevel(1, {{0, 0, 103}, {4, 4, 3}});
  GameManager* gm = open(1);
  ASSERT_NE(gm, nullptr);
  const hx::Vec2 centre = board::cellPosition(4, 4, gm->state().boardTop);
  struct Case {
    float distance;
    int state;
    bool inFlight, hits;
  };
  const Case cases[] = {
      {64.7f, 1, true, true},  {64.8f, 1, true, false},   // the flying ball
      {66.0f, 2, false, true}, {66.6f, 2, false, false},  // the aiming line and the probe
      {66.0f, 1, true, false},                            // too far for a flying ball
      {69.0f, 1, false, true}, {69.0f, 2, false, false},  // a probe while a shot flies
      {70.1f, 1, false, false},
  };
  for (const Case& c : cases) {
    gm->setGameState(c.state);
    Bubble* hit = nullptr;
    const bool got = gm->isCollision(centre + hx::Vec2(c.distance, 0), hit, false, c.inFlight);
    EXPECT_EQ(got, c.hits) << c.distance << " in state " << c.state;
    EXPECT_EQ(hit, c.hits ? gm->getBubbleByIndex(4, 4) : nullptr) << c.distance;
  }
  // Above y = boardTop − 35 is the ceiling, whatever the balls; it names no ball.
  Bubble* hit = nullptr;
  EXPECT_TRUE(gm->isCollision({600, float(gm->state().boardTop - 34)}, hit, false, true));
  EXPECT_EQ(hit, nullptr);
  EXPECT_FALSE(gm->isCollision({600, float(gm->state().boardTop - 36)}, hit, false, true));
}

TEST_F(BoardRuntime, AFlyingShotDestroysPassThroughAndGoldBallsOnItsWay) {
  // A gold ball (9) and a pass-through ball (8) side by side in row 6.
  writeLevel(1, {{0, 0, 103}, {2, 4, 3}, {6, 4, 9}, {6, 5, 8}});
  GameManager* gm = play(1);
  ASSERT_NE(gm, nullptr);
  const hx::Vec2 gold = board::cellPosition(6, 4, gm->state().boardTop);
  const hx::Vec2 pass = board::cellPosition(6, 5, gm->state().boardTop);
  Bubble* hit = nullptr;

  // Not while aiming, nor when told to skip them: they never stop anything.
  EXPECT_FALSE(gm->isCollision(gold, hit, false, false));
  gm->setGameState(GameManager::kStateFlying);
  EXPECT_FALSE(gm->isCollision(gold, hit, true, true));
  ASSERT_NE(gm->getBubbleByIndex(6, 4), nullptr);

  // Within 64.75 of both, in flight: both go, the gold pays, the flight goes on.
  EXPECT_FALSE(gm->isCollision((gold + pass) * 0.5f, hit, false, true));
  EXPECT_EQ(hit, nullptr);
  EXPECT_EQ(gm->getBubbleByIndex(6, 4), nullptr);
  EXPECT_EQ(gm->getBubbleByIndex(6, 5), nullptr);
  EXPECT_TRUE(gm->state().bNeedCheckFall);
  frames(90);  // the coin's flight
  EXPECT_EQ(profile().getTotalGoldNum(), 5);

  // A gold ball below a red one: the scan meets it first and destroys it before reporting the red.
  writeLevel(2, {{0, 0, 103}, {5, 4, 3}, {6, 4, 9}});
  gm = play(2);
  ASSERT_NE(gm, nullptr);
  gm->setGameState(GameManager::kStateFlying);
  const int top = gm->state().boardTop;
  const hx::Vec2 between = (board::cellPosition(5, 4, top) + board::cellPosition(6, 4, top)) * 0.5f;
  EXPECT_TRUE(gm->isCollision(between, hit, false, true));
  EXPECT_EQ(hit, gm->getBubbleByIndex(5, 4));
  EXPECT_EQ(gm->getBubbleByIndex(6, 4), nullptr);
  frames(90);
  EXPECT_EQ(profile().getTotalGoldNum(), 10);
}

TEST_F(BoardRuntime, AProbeWhileAShotFliesDestroysNothingAndPaysNothing) {
  // A gold ball (9) and a pass-through ball (8) straight up the probe's way, a red ball above them.
  writeLevel(1, {{0, 0, 103}, {2, 4, 3}, {6, 4, 9}, {7, 4, 8}});
  GameManager* gm = play(1);
  ASSERT_NE(gm, nullptr);
  const int gold = profile().getTotalGoldNum();
  gm->setGameState(GameManager::kStateFlying);
  const hx::Vec2 up = gm->state().bubbleBackground->convertToWorldSpace(board::cellPosition(6, 4, gm->state().boardTop));
  EXPECT_EQ(gm->getTouchBubble({up.x, 1000}), gm->getBubbleByIndex(2, 4)) << "the probe looks past them";
  EXPECT_NE(gm->getBubbleByIndex(6, 4), nullptr);
  EXPECT_NE(gm->getBubbleByIndex(7, 4), nullptr);
  EXPECT_FALSE(gm->state().bNeedCheckFall);
  frames(90);
  EXPECT_EQ(profile().getTotalGoldNum(), gold);
}

TEST_F(BoardRuntime, TheProbeBouncesOffTheWalls) {
  // Aimed 60° to the left from (343, 261) the probe turns at the left wall near y = 441 and comes
  // back to the right through cell (8, 5); straight on it would leave the screen.
  writeLevel(1, {{0, 0, 103}, {8, 5, 4}, {8, 0, 2}});
  GameManager* gm = play(1);
  ASSERT_NE(gm, nullptr);
  const float a = 60 * 3.14159265f / 180;
  const hx::Vec2 target = hx::Vec2(343, 261) + hx::Vec2(-std::sin(a), std::cos(a)) * 100;
  EXPECT_EQ(gm->getTouchBubble(target), gm->getBubbleByIndex(8, 5));
  // Without that ball the same probe bounces twice more and ends at the ceiling: nothing.
  gm->delBubbleByIndex(8, 5);
  EXPECT_EQ(gm->getTouchBubble(target), nullptr);
  EXPECT_EQ(gm->getTouchBubble({343, 100}), nullptr) << "aimed downwards it never reaches the board";
}

TEST_F(BoardRuntime, ALowBoardScrollsUpBeforeTheOpening) {
  writeLevel(1, {{0, 0, 103}, {12, 4, 3}});
  GameManager* gm = open(1);
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->state().scrollRow, 4);
  const float y0 = VisibleRect::top().y - gm->state().bubbleBackground->getContentSize().height / 2 - 120;
  EXPECT_FALSE(played("sound/ready_go.ogg")) << "the opening waits for the board to stand still";
  frames(30);  // 0.48 s of glide, then the settle
  EXPECT_NEAR(gm->state().bubbleBackground->getPositionY() - y0, 4 * board::kRowPitch, 1e-3);
  EXPECT_TRUE(played("sound/ready_go.ogg"));

  // Once rows 9 to 12 are gone the board glides back down.
  for (int i = 0; i < 120 && gm->getGameState() != GameManager::kStateWaiting; ++i) frames(1);
  gm->delBubbleByIndex(12, 4);
  gm->setGameState(GameManager::kStateFlying);
  gm->resetBubbleBackgroundPos();
  EXPECT_EQ(gm->state().scrollRow, 0);
  frames(31);
  EXPECT_NEAR(gm->state().bubbleBackground->getPositionY(), y0, 1e-3);
  EXPECT_EQ(gm->getGameState(), GameManager::kStateWaiting) << "a cage is left: play resumes";
}

}  // namespace
}  // namespace hexpop
