// The level's goal: pets freed by clearing or falling, their flight to the counter, the goal bonus,
// and a level won or lost by its last shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/bubble.h"
#include "board/grid.h"
#include "engine/gfx/texture.h"
#include "play/cannon.h"
#include "play/game_manager.h"
#include "play/play_fixture.h"

namespace hexpop {
namespace {

using testing::Cell;

constexpr int kLevel = 7;           // no tutorial, no bonus shots
constexpr int kFlightFrames = 146;  // the pet's 2.4 s to the counter, and a frame

class RescueTest : public testing::PlayTest {
 protected:
  GameManager* start(const std::vector<Cell>& cells, int pets, int shots = 20) {
    writeLevel(kLevel, cells, shots, pets);
    gm_ = play(kLevel);
    audio_.clearCalls();
    return gm_;
  }
  hx::Sprite* cageAt(int row, int column) {
    return gm_->getChongWuByPos(board::cellPosition(row, column, gm_->state().boardTop), false);
  }
  void freePet(int row, int column) {
    hx::Sprite* cage = gm_->getChongWuByPos(board::cellPosition(row, column, gm_->state().boardTop), true);
    ASSERT_NE(cage, nullptr);
    gm_->chongWuFree(cage);
  }
  // Pet pictures on their way to the counter.
  int flyingPets() {
    int n = 0;
    for (hx::Node* child : gm_->getChildren()) {
      auto* s = dynamic_cast<hx::Sprite*>(child);
      n += s && child->getLocalZOrder() == 10 && s->getTexture() &&
           s->getTexture()->getPath().find("jiejiu1") != std::string::npos;
    }
    return n;
  }
};

TEST_F(RescueTest, APetIsFreedWhenItsBallIsClearedOrFalls) {
  // The red pet (1, 0) hangs from (0, 0) alone. A red shot at (2, 1) clears it with (2, 0); a
  // yellow shot at (1, 1) clears the yellows (0, 0), (0, 1) and the pet falls.
  struct Case {
    const char* how;
    std::vector<Cell> extra;
    int shot, row, column;
  } cases[] = {{"cleared", {{2, 0, 3}}, 3, 2, 1}, {"falls", {{0, 1, 0}}, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::vector<Cell> cells = {{0, 0, 0}, {1, 0, 103}, {0, 9, 101}};
    cells.insert(cells.end(), c.extra.begin(), c.extra.end());
    GlobalParameter::resetForTests();
    GameManager* gm = start(cells, 2);
    ASSERT_TRUE(gm);
    hx::Ref<hx::Sprite> cage = cageAt(1, 0);
    ASSERT_TRUE(cage);
    landAt(c.shot, c.row, c.column);
    frames(30);
    EXPECT_EQ(gm->getBubbleByIndex(1, 0), nullptr);
    EXPECT_EQ(gm->state().saveChongWuNum, 1);
    EXPECT_FALSE(cage->isVisible());
    EXPECT_EQ(flyingPets(), 1);
    EXPECT_EQ(gm->state().chongWuSprites.size(), 1u);
    EXPECT_EQ(gm->getGameState(), GameManager::kStateWaiting) << "one pet is left";
    frames(kFlightFrames);
    EXPECT_EQ(cage->getParent(), nullptr) << "the cage goes when the picture arrives";
    EXPECT_EQ(flyingPets(), 0);
    EXPECT_EQ(gm->state().goalLabel->getString(), "1/2");
  }
}

TEST_F(RescueTest, TheCounterCountsOnArrivalAndTheLastPetPaysForTheShotsLeft) {
  GameManager* gm = start({{0, 0, 101}, {0, 4, 102}, {0, 8, 103}}, 3);
  ASSERT_TRUE(gm);
  gm->setCombo(2);
  freePet(0, 0);
  EXPECT_EQ(gm->state().saveChongWuNum, 1) << "counted at once";
  frames(kFlightFrames - 4);
  EXPECT_EQ(gm->state().goalLabel->getString(), "0/3") << "the label waits for the picture";
  EXPECT_EQ(gm->state().score, 0);
  frames(4);
  EXPECT_EQ(gm->state().goalLabel->getString(), "1/3");
  EXPECT_EQ(gm->state().goalLabel->getTag(), 1);
  EXPECT_EQ(gm->state().score, 2 * 2 + 8) << "a pet is worth combo × 2 + 8";
  EXPECT_TRUE(played("sound/apple.ogg"));

  freePet(0, 4);
  frames(kFlightFrames - 4);
  EXPECT_EQ(gm->state().goalLabel->getString(), "1/3");
  frames(4);
  EXPECT_EQ(gm->state().goalLabel->getString(), "2/3");

  gm->setCombo(0);
  gm->setShotsLeft(4);
  const int before = gm->state().score;
  freePet(0, 8);
  EXPECT_EQ(gm->getGameState(), GameManager::kStateWon);
  frames(kFlightFrames);
  EXPECT_EQ(gm->state().goalLabel->getString(), "3/3");
  EXPECT_TRUE(gm->state().bGoalReached);
  EXPECT_EQ(gm->state().score, before + 8 + 200) << "50 points for each of the 4 shots left";
  EXPECT_EQ(gm->state().lastBubbleNum, 4);
  EXPECT_FALSE(gm->state().setBtn->isVisible());
  EXPECT_FALSE(gm->state().cannon->cannonSprite->isVisible()) << "the celebration has started";
}

TEST_F(RescueTest, MorePetsThanTheGoalFreedTogetherStillWin) {
  // Two red pets and a red ball, a goal of one pet: the shot frees both at once.
  GameManager* gm = start({{0, 0, 103}, {0, 1, 103}, {0, 2, 3}, {0, 9, 1}}, 1);
  ASSERT_TRUE(gm);
  host_.clear();
  landAt(3, 1, 1);
  for (int i = 0; i < 1200 && host_.callsTo("finishLevel").empty(); ++i) frames(1);
  EXPECT_EQ(gm->state().saveChongWuNum, 2);
  EXPECT_EQ(gm->getGameState(), GameManager::kStateWon);
  EXPECT_TRUE(gm->state().bGoalReached);
  EXPECT_EQ(host_.callsTo("finishLevel").size(), 1u) << "the win is recorded";
}

TEST_F(RescueTest, ALastShotThatScrollsThreeRowsStaysOutOfShots) {
  // Rows 9..11 of column 0 hang low enough to scroll the board 3 rows up; the last shot clears them
  // with a fourth at (12, 0), and the board glides back down for 0.36 s, longer than the 0.3 s
  // after which the check finds no shot left.
  std::vector<Cell> cells{{0, 9, 103}};
  for (int r = 0; r <= 8; ++r) cells.push_back({r, 0, 1});
  for (int r = 9; r <= 11; ++r) cells.push_back({r, 0, 2});
  GameManager* gm = start(cells, 1, 1);
  ASSERT_TRUE(gm);
  ASSERT_EQ(gm->state().scrollRow, 3);
  gm->setShotsLeft(0); gm->setReportedShots(0);  // the shot was fired
  gm->state().cannon->setbubbleNum(0);
  landAt(2, 12, 0);
  frames(90);  // the four waves, the glide back and the check
  EXPECT_EQ(gm->state().scrollRow, 0);
  EXPECT_EQ(gm->getGameState(), GameManager::kStateLost) << "out of shots, waiting for the continue offer";
}

TEST_F(RescueTest, TheLastShotWinsOrLosesTheLevel) {
  // One shot left: a red at (1, 0) clears the red pet (0, 1) with (0, 0); a green sticks.
  struct Case {
    int shot;
    bool wins;
  } cases[] = {{3, true}, {4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    GlobalParameter::resetForTests();
    GameManager* gm = start({{0, 0, 3}, {0, 1, 103}, {0, 9, 1}}, 1, 1);
    ASSERT_TRUE(gm);
    profile().addLifeNum(3);
    const int lives = profile().getLifeNum();
    gm->setShotsLeft(0); gm->setReportedShots(0);  // the shot was fired
    gm->state().cannon->setbubbleNum(0);
    host_.clear();
    landAt(c.shot, 1, 0);
    frames(40);  // the waves, then the after-shot check
    if (!c.wins) {
      EXPECT_EQ(gm->getGameState(), GameManager::kStateLost) << "out of shots with the pet still caged";
      EXPECT_FALSE(played("sound/victory.ogg"));
      continue;
    }
    EXPECT_EQ(gm->getGameState(), GameManager::kStateWon) << "no continue offer";
    EXPECT_TRUE(played("sound/victory.ogg"));
    EXPECT_TRUE(gm->getCurBubbleRowCol().empty()) << "the board drops";
    for (int i = 0; i < 1200 && host_.callsTo("finishLevel").empty(); ++i) frames(1);
    ASSERT_EQ(host_.callsTo("finishLevel").size(), 1u) << "the celebration ends in the level-won bookkeeping";
    EXPECT_EQ(host_.callsTo("finishLevel")[0].args[3], "1/1");
    EXPECT_EQ(profile().getTollgateStar(kLevel), 1);
    EXPECT_EQ(profile().getUnLockLevel(), kLevel + 1);
    EXPECT_EQ(profile().getBestScore(kLevel), gm->state().score);
    EXPECT_EQ(profile().getLifeNum(), lives + 1);
    EXPECT_TRUE(gm->state().setBtn->isVisible());
  }
}

// The real last shot, fired from the cannon: the pets it frees are still on their way to the counter
// when the after-shot check runs, and they win the level.
TEST_F(RescueTest, TheLastShotFiredFreeingTheLastPetWins) {
  // A red fired straight up joins the reds over the cannon: cleared, or (yellow) the pet falls.
  struct Case {
    const char* how;
    std::vector<Cell> cells;
    int shot;
  } cases[] = {{"cleared", {{0, 4, 3}, {0, 5, 103}, {0, 6, 3}, {0, 0, 1}}, 3},
               {"falls", {{0, 4, 0}, {0, 5, 0}, {0, 6, 0}, {1, 5, 103}, {0, 0, 1}}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    GlobalParameter::resetForTests();
    GameManager* gm = start(c.cells, 1, 1);
    ASSERT_TRUE(gm);
    gm->state().cannon->changeReadyBubbleColor(c.shot);
    host_.clear();
    const hx::Vec2 aim = gm->state().cannon->getReadyBubblePosition(false) + hx::Vec2(0, 300);
    down(aim);
    up(aim);
    for (int i = 0; i < 1200 && host_.callsTo("finishLevel").empty() && host_.callsTo("failLevel").empty(); ++i) {
      frames(1);
      ASSERT_FALSE(scene()->popups().isOpen(GameScene::kContinueSlot)) << "no continue offer";
    }
    EXPECT_EQ(gm->state().saveChongWuNum, 1);
    EXPECT_EQ(host_.callsTo("finishLevel").size(), 1u);
    EXPECT_TRUE(host_.callsTo("failLevel").empty());
  }
}

}  // namespace
}  // namespace hexpop
