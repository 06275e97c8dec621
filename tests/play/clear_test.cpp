// Landings on a real level: what a shot clears, what falls, the score and combo, ice, pirates,
// add-shots balls, colour changers and coins, with the play layer, its balls and its cannon.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/bubble.h"
#include "board/grid.h"
#include "engine/gfx/label.h"
#include "engine/gfx/label_atlas.h"
#include "engine/gfx/texture.h"
#include "play/cannon.h"
#include "play/game_manager.h"
#include "play/play_fixture.h"

namespace hexpop {
namespace {

constexpr int kLevel = 7;  // no tutorial, no bonus shots

// Level 7 laid out from rows of kinds ('.' empty, '0'..'9', 'a' = 10, 'b' = 11 ...), with `codes`
// giving marked cells their full value (kind + 100 × marker). Played up to the first shot.
class LevelTest : public testing::PlayTest {
 protected:
  GameManager* playBoard(const std::vector<std::string>& rows, std::map<std::pair<int, int>, int> codes = {},
                         int shots = 20) {
    return playRows(kLevel, rows, codes, shots);
  }

  // Sprites directly under parent that show the picture (path ending).
  static std::vector<hx::Sprite*> showing(hx::Node* parent, const std::string& picture) {
    std::vector<hx::Sprite*> out;
    for (hx::Node* n : parent->getChildren()) {
      auto* s = dynamic_cast<hx::Sprite*>(n);
      if (!s || !s->getTexture()) continue;
      const std::string& path = s->getTexture()->getPath();
      if (path.size() >= picture.size() && path.compare(path.size() - picture.size(), picture.size(), picture) == 0)
        out.push_back(s);
    }
    return out;
  }

};

TEST_F(LevelTest, AGroupOfThreeClearsAndAGroupOfTwoStays) {
  // The shot lands at (1, 0), touching (0, 0) and (0, 1). A pet at (0, 9) keeps the level going.
  struct Case {
    std::string row0;
    bool clears;
  } cases[] = {{"33.......1", true}, {"3........1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row0);
    GameManager* gm = playBoard({c.row0}, {{{0, 9}, 101}});
    ASSERT_TRUE(gm);
    gm->setCombo(1);
    Bubble* shot = landAt(3, 1, 0);
    EXPECT_EQ(gm->state().flyBubble, nullptr) << "the landed ball is the board's now, not the shot";
    if (c.clears) {
      EXPECT_EQ(gm->state().combo, 2);
      EXPECT_EQ(gm->state().score, 3 * 12);
      EXPECT_EQ(kindAt(0, 0), -1);
      EXPECT_EQ(kindAt(0, 1), -1);
      EXPECT_EQ(kindAt(1, 0), -1);
      EXPECT_GE(gm->state().clearBubbleMaxIndex, 1);  // the waves are bursting
      frames(60);
      EXPECT_EQ(gm->state().clearBubbleMaxIndex, -1);  // the last wave closed the shot
      EXPECT_TRUE(played("sound/xiaochu.ogg"));
    } else {
      EXPECT_EQ(gm->state().combo, 0);
      EXPECT_EQ(gm->state().score, 0);
      EXPECT_EQ(kindAt(0, 0), 3);
      EXPECT_EQ(kindAt(1, 0), 3);  // the shot stays
      EXPECT_TRUE(played("sound/tan.ogg"));
      EXPECT_TRUE(gm->getAddBubble());  // closed at once: nothing is bursting
      // The rings of a group too small to clear are not a wave anything waits for.
      EXPECT_TRUE(gm->findClearBubble(shot).empty());
      EXPECT_EQ(gm->state().clearBubbleMaxIndex, -1);
      // Nor do its balls keep those rings as their waves, to burst a wave late in a later clear.
      EXPECT_EQ(gm->getBubbleByIndex(0, 0)->getRemoveIndex(), 0);
    }
    EXPECT_EQ(kindAt(0, 9), 1);
  }
}

TEST_F(LevelTest, AColourBubbleJoinsTwoRedGroupsButNotItsOtherNeighbours) {
  // Shot red at (1, 0): reds at (0, 0) and (2, 0), the colour bubble at (0, 1) and beyond it the red
  // (0, 2). The greens (1, 1), (1, 2), (0, 3) touch the colour bubble or the reds and stay.
  GameManager* gm = playBoard({"3b34.....1", ".44", "3"}, {{{0, 9}, 101}});
  ASSERT_TRUE(gm);
  landAt(3, 1, 0);
  EXPECT_EQ(gm->state().score, 5 * 10);
  for (auto [r, c] : {std::pair{1, 0}, {0, 0}, {2, 0}, {0, 1}, {0, 2}}) EXPECT_EQ(kindAt(r, c), -1) << r << "," << c;
  EXPECT_EQ(kindAt(1, 1), 4);
  EXPECT_EQ(kindAt(1, 2), 4);
  EXPECT_EQ(kindAt(0, 3), 4);
  frames(60);
  EXPECT_EQ(kindAt(1, 1), 4);  // still hangs through (1, 2) and (0, 3)
  EXPECT_EQ(gm->state().colorList, (std::vector<int>{4, 1}));
}

TEST_F(LevelTest, ComboScoresTwelveThenThree) {
  // Eleven reds and a red shot at (1, 5), then a cyan shot at (1, 6) with the cyans (0, 6), (0, 7).
  GameManager* gm = playBoard({"3333331144", "33333"}, {{{0, 9}, 104}});
  ASSERT_TRUE(gm);
  landAt(3, 1, 5);
  EXPECT_EQ(gm->state().combo, 1);
  EXPECT_EQ(gm->state().score, 120);
  EXPECT_TRUE(played("sound/good.ogg"));
  EXPECT_EQ(showing(gm, "ui/good.png").size(), 1u);
  EXPECT_TRUE(showing(gm, "ui/combo.png").empty());  // no badge for a first clear
  frames(90);

  landAt(1, 1, 6);
  EXPECT_EQ(gm->state().combo, 2);
  EXPECT_EQ(gm->state().score, 120 + 36);
  auto badges = showing(gm, "ui/combo.png");
  ASSERT_EQ(badges.size(), 1u);
  ASSERT_EQ(badges[0]->getChildrenCount(), 1u);
  auto* number = dynamic_cast<hx::LabelAtlas*>(badges[0]->getChildren()[0]);
  ASSERT_TRUE(number);
  EXPECT_EQ(number->getString(), "2");
}

TEST_F(LevelTest, BallsWithoutALinkToRowZeroFallAndScore) {
  // The pet at (2, 1) hangs from row 0 only through the red (1, 0) that the shot clears with (0, 0);
  // the lone green at (3, 0) goes down with it. The yellow (0, 5) stays.
  GameManager* gm = playBoard({"3....0....", "3", "14", "4"}, {{{2, 1}, 104}, {{0, 5}, 100}});
  ASSERT_TRUE(gm);
  landAt(3, 0, 1);
  EXPECT_EQ(gm->state().score, 3 * 10);
  frames(40);  // the last wave ends the clear and the fall check runs
  EXPECT_EQ(kindAt(2, 0), -1);
  EXPECT_EQ(kindAt(2, 1), -1);
  EXPECT_EQ(kindAt(3, 0), -1);
  EXPECT_EQ(kindAt(0, 5), 0);
  EXPECT_EQ(gm->state().score, 3 * 10 + 3 * 10);
  EXPECT_EQ(gm->state().saveChongWuNum, 1);  // the falling pet is freed
  EXPECT_TRUE(played("sound/diaoluo.ogg"));
  EXPECT_EQ(gm->state().colorList, (std::vector<int>{0}));
}

TEST_F(LevelTest, WithRowZeroEmptyEverythingFallsAtDoublePointsOnceWon) {
  GameManager* gm = playBoard({"..........", "12", "3..4", "5"}, {{{1, 0}, 101}});
  ASSERT_TRUE(gm);
  std::vector<RowCol> all = gm->getCurBubbleRowCol();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(gm->checkFallBubble(), all);
  gm->setGameState(GameManager::kStateWon);
  gm->setCombo(1);
  EXPECT_TRUE(gm->FallBubble(all));
  EXPECT_EQ(gm->state().score, 5 * 20);
  EXPECT_TRUE(gm->getCurBubbleRowCol().empty());
  EXPECT_FALSE(gm->FallBubble({}));
}

TEST_F(LevelTest, APlainClearThawsTheIceAroundEachClearedBall) {
  // (0, 2) is ice next to the cleared red (0, 1); (1, 3) is ice next to nothing cleared.
  GameManager* gm = playBoard({"33f.2...1.", "...f"}, {{{0, 8}, 101}});
  ASSERT_TRUE(gm);
  landAt(3, 1, 0);
  EXPECT_EQ(kindAt(0, 2), 3);  // thawed into the cleared ball's colour, still on the board
  EXPECT_EQ(kindAt(1, 3), 15);
  EXPECT_TRUE(played("sound/posui.ogg"));
  // A ball destroyed without the ice rule (a pass-through hit, a rocket burn) thaws nothing.
  int counter = 0;
  gm->clearBubble(0, 4, counter, false);
  EXPECT_EQ(kindAt(0, 4), -1);
  EXPECT_EQ(kindAt(1, 3), 15);
}

TEST_F(LevelTest, PiratesTakeThreeShotsButNeverBelowZeroAndAddShotsRefillAnEmptyCannon) {
  struct Case {
    int marker;  // 300 pirate, 400 add-shots
    int shotsBefore;
    int shotsAfter;
  } cases[] = {{300, 10, 7}, {300, 2, 0}, {400, 5, 8}, {400, 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.marker) + " with " + std::to_string(c.shotsBefore));
    GameManager* gm = playBoard({"23.......1"}, {{{0, 0}, c.marker + 2}, {{0, 9}, 101}});
    ASSERT_TRUE(gm);
    gm->setShotsLeft(c.shotsBefore);
    gm->state().cannon->setbubbleNum(c.shotsBefore);
    if (c.shotsBefore == 0) gm->state().cannon->HideReadyBubble();  // the last shot has been fired
    int counter = 0;
    gm->clearBubble(0, 0, counter, true);
    EXPECT_EQ(gm->state().bubbleNum, c.shotsAfter);
    EXPECT_EQ(gm->state().lastBubbleNum, c.shotsAfter);
    EXPECT_EQ(gm->state().cannon->getBubbleCount(), c.shotsAfter);
    EXPECT_EQ(counter, c.marker == 300 ? 1 : 0);  // the next pirate of the clear waits its turn
    if (c.shotsBefore == 0) {
      EXPECT_TRUE(gm->state().cannon->readyBubble->isVisible());  // reloaded
    }
  }
}

TEST_F(LevelTest, TheLandingShakesItsNeighboursAndAPetsCageWithItsBall) {
  // The shot lands at (1, 0) next to the green pet (0, 1): up and right of it, so pushed by (10, 10).
  GameManager* gm = playBoard({"34........"}, {{{0, 1}, 104}});
  ASSERT_TRUE(gm);
  ASSERT_EQ(gm->state().chongWuSprites.size(), 1u);
  hx::Sprite* cage = gm->state().chongWuSprites[0].get();
  Bubble* pet = gm->getBubbleByIndex(0, 1);
  const hx::Vec2 cageAt = cage->getPosition(), petAt = pet->getPosition();
  Bubble* shot = landAt(5, 1, 0);
  const hx::Vec2 shotAt = shot->getPosition();
  frames(15);  // the way out takes 0.25 s
  EXPECT_NEAR(pet->getPosition().x - petAt.x, 10, 0.5);
  EXPECT_NEAR(pet->getPosition().y - petAt.y, 10, 0.5);
  EXPECT_NEAR(cage->getPosition().x - cageAt.x, 10, 0.5);
  EXPECT_NEAR(cage->getPosition().y - cageAt.y, 10, 0.5);
  EXPECT_NEAR(shot->getPosition().x - shotAt.x, -10, 0.5);
  frames(16);
  EXPECT_NEAR(cage->getPosition().distance(cageAt), 0, 0.5);
  EXPECT_NEAR(pet->getPosition().distance(petAt), 0, 0.5);
}

TEST_F(LevelTest, ColourChangersTakeColoursInPlayAfterEveryShot) {
  // Two colour changers on a board of cyan and purple.
  GameManager* gm = playBoard({"11221....3", "3"}, {{{0, 9}, 203}, {{1, 0}, 203}, {{0, 4}, 101}});
  ASSERT_TRUE(gm);
  ASSERT_EQ(gm->state().changeBubbles.size(), 2u);
  for (int shot = 0; shot < 5; ++shot) {
    gm->setColoursInPlay({1, 2});
    gm->BubbleFixed();
    for (const auto& b : gm->state().changeBubbles) {
      int kind = int(b->getBubbleColor());
      EXPECT_TRUE(kind == 1 || kind == 2) << kind;
    }
  }
  gm->setColoursInPlay({});
  gm->BubbleFixed();
  for (const auto& b : gm->state().changeBubbles) EXPECT_EQ(int(b->getBubbleColor()), 0);
}

TEST_F(LevelTest, ACoinPaysWhenItReachesTheCounter) {
  GameManager* gm = playBoard({"1........2"}, {{{0, 9}, 102}});
  ASSERT_TRUE(gm);
  const int gold = profile().getTotalGoldNum();
  gm->getGold({360, 900}, 5);
  EXPECT_EQ(profile().getTotalGoldNum(), gold);
  frames(80);  // 1.1 s of flight
  EXPECT_EQ(profile().getTotalGoldNum(), gold + 5);
  EXPECT_EQ(gm->state().goldLabel->getString(), std::to_string(gold + 5));
  // A coin still in the air when the level goes away is paid all the same.
  gm->getGold({360, 900}, 5);
  frames(10);
  hx::Director::getInstance()->replaceScene(hx::Scene::create());
  frames(2);
  EXPECT_EQ(profile().getTotalGoldNum(), gold + 10);
}

}  // namespace
}  // namespace hexpop
