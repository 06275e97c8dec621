// The play loop: the flight step, a landing that clears nothing, the check after each shot, and
// what a won or lost level records and reports.
#include <gtest/gtest.h>

#include "play/game_success_layer.h"
#include "play_fixture.h"

namespace hexpop {
namespace {

using testing::Cell;

class PlayLoop : public testing::PlayTest {
 protected:
  // Level 1: a pet top left and single balls of colours 1 and 2 that nothing can match.
  GameManager* start(int shots = 20) {
    writeLevel(1, {{0, 0, 100}, {0, 4, 1}, {0, 9, 2}}, shots);
    // A player past level 1's guides: nothing covers the board.
    profile().setLeaderStep(1);
    profile().setBestScore(1, 1);
    GameManager* gm = play(1);
    if (gm) ready_ = gm->state().cannon->getReadyBubblePosition(false);
    return gm;
  }
  void fireUp(GameManager* gm) {
    down(ready_ + hx::Vec2(0, 300));
    up(ready_ + hx::Vec2(0, 300));
    ASSERT_EQ(gm->getGameState(), GameManager::kStateFlying);
  }
  // What the level-complete screen was told; -1s while it is not open.
  LevelResult shownResult() {
    auto* s = scene()->popups().find<GameSuccessLayer>(GameScene::kSuccessSlot);
    return s ? s->result() : LevelResult{-1, -1, -1};
  }
  hx::Vec2 ready_;
};

TEST_F(PlayLoop, ABallAlongTheLeftWallTurnsBeforeItsStep) {
  GameManager* gm = start();
  ASSERT_NE(gm, nullptr);
  fireUp(gm);
  const hx::Vec2 at = gm->convertToBubbleBackground({44, 300});  // low on the left wall
  gm->state().flyBubble->setPosition(at);
  gm->setFlightDirection({-0.6f, 0.8f});
  frames(1);
  EXPECT_FLOAT_EQ(gm->state().flyDir.x, 0.6f);
  EXPECT_FLOAT_EQ(gm->state().flyBubble->getPositionX(), at.x + 18);
  EXPECT_FLOAT_EQ(gm->state().flyBubble->getPositionY(), at.y + 24);
}

TEST_F(PlayLoop, AShotThatClearsNothingSticksAndPlayGoesOn) {
  GameManager* gm = start();
  ASSERT_NE(gm, nullptr);
  gm->state().cannon->changeReadyBubbleColor(3);  // a colour not on the board yet
  fireUp(gm);
  Bubble* shot = gm->state().flyBubble;
  land(gm);
  EXPECT_EQ(gm->state().flyDir, hx::Vec2(0, 0));
  ASSERT_GE(shot->getRowIndex(), 0);
  EXPECT_EQ(gm->getBubbleByIndex(shot->getRowIndex(), shot->getColumnIndex()), shot);
  EXPECT_EQ(shot->getPosition(), board::cellPosition(shot->getRowIndex(), shot->getColumnIndex(), gm->state().boardTop));
  EXPECT_TRUE(played("sound/tan.ogg"));
  EXPECT_EQ(gm->state().colorList.back(), 3) << "the stuck colour joins the colours in play";
  EXPECT_EQ(gm->getGameState(), GameManager::kStateWaiting) << "a cage is left";
  EXPECT_TRUE(gm->getAddBubble()) << "touches wait for the cannon to reload";

  frames(40);  // the after-shot check at 0.3 s, then the waiting ball's hop
  EXPECT_FALSE(gm->getAddBubble());
  EXPECT_TRUE(gm->state().cannon->readyBubble->isVisible());
  EXPECT_EQ(gm->state().bubbleNum, 19);
}

TEST_F(PlayLoop, TheLastShotWithoutThePetOpensTheContinueOffer) {
  GameManager* gm = start(1);
  ASSERT_NE(gm, nullptr);
  fireUp(gm);
  EXPECT_EQ(gm->state().bubbleNum, 0);
  EXPECT_EQ(gm->state().cannon->getBubbleCount(), 0);
  land(gm);
  ASSERT_TRUE(gm->getAddBubble()) << "the landing is fixed";
  frames(10);
  EXPECT_EQ(gm->getGameState(), GameManager::kStateWaiting) << "still before the after-shot check";
  frames(10);
  EXPECT_EQ(gm->getGameState(), GameManager::kStateLost);
}

TEST_F(PlayLoop, AfterTheLastPetTheBoardDropsWithTheVictorySound) {
  GameManager* gm = start();
  ASSERT_NE(gm, nullptr);
  gm->setGameState(GameManager::kStateWon);
  gm->BGameSuccess(0);
  EXPECT_TRUE(played("sound/victory.ogg"));
  EXPECT_TRUE(gm->getCurBubbleRowCol().empty());
  EXPECT_EQ(gm->getGameState(), GameManager::kStateWon);
}

TEST_F(PlayLoop, AWinRecordsScoreStarsAndTheNextLevel) {
  GameManager* gm = start();
  ASSERT_NE(gm, nullptr);
  profile().addLifeNum(3);
  gm->setScore(640);
  gm->setShotsLeft(8); gm->setReportedShots(8);
  gm->setPetsFreed(1);
  gm->setToolUses({2, 1, 0, 0});
  gm->setExtraShots(5);
  gm->state().setBtn->setVisible(false);
  host_.clear();
  gm->addSuccessLayer(false);
  EXPECT_TRUE(gm->state().setBtn->isVisible());
  EXPECT_EQ(gm->state().scoreLabel->getString(), "640");
  EXPECT_EQ(shownResult().score, 640);
  EXPECT_EQ(profile().getBestScore(1), 640);
  EXPECT_EQ(shownResult().stars, 3);
  EXPECT_EQ(profile().getTollgateStar(1), 3);
  EXPECT_EQ(profile().getUnLockLevel(), 2);
  EXPECT_EQ(profile().getLifeNum(), 4) << "a won level gives its life back";
  EXPECT_EQ(profile().getLeaderStep(), 1) << "the first win ends the first guide";
  EXPECT_EQ(host_.callsTo("finishLevel"),
            (std::vector<HostCall>{{"finishLevel", {"1001", "8", "item1=2;item2=1;moves=5", "1/1"}}}));

  // Won again after a continue: one star now, the best stays.
  gm->setContinuesTaken(1);
  gm->addSuccessLayer(true);
  EXPECT_EQ(shownResult().stars, 1);
  EXPECT_EQ(profile().getTollgateStar(1), 3);
}

TEST_F(PlayLoop, WinningLevelSixMarksTheRewardBoxGuide) {
  writeLevel(6, {{0, 0, 100}, {0, 4, 1}});
  GameManager* gm = open(6);
  ASSERT_NE(gm, nullptr);
  profile().setLeaderStep(5);
  gm->setShotsLeft(4);
  gm->addSuccessLayer(false);
  EXPECT_TRUE(profile().getRewardBoxLeader());
  EXPECT_EQ(profile().getLeaderStep(), 5);
  EXPECT_EQ(profile().getTollgateStar(6), 2);
}

TEST_F(PlayLoop, ALostLevelReportsWithItsSound) {
  GameManager* gm = start();
  ASSERT_NE(gm, nullptr);
  fireUp(gm);
  land(gm);
  host_.clear();
  scene()->viewFailLayer();
  EXPECT_TRUE(played("sound/shibai.wav"));
  // The 19 is the 20 shots less the one fired, and the tool list is empty because none was used.
  EXPECT_EQ(host_.callsTo("failLevel"),
            (std::vector<HostCall>{{"failLevel", {"1001", "0", "19", "", "true", "0/1"}}}));
}

}  // namespace
}  // namespace hexpop
