// Setting a level up: the board fill, the shots and the long line a level starts with, the opening,
// the HUD's listeners and the continue handler.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/log.h"
#include "play_fixture.h"

namespace hexpop {
namespace {

using testing::Cell;

// Each test gives the game level files, opens the level through the fixture and reads back the
// manager's state, the host calls and the sounds. The cells handed to writeLevel are {row, column,
// code}, and the code holds both a ball kind and a marker. After opening, the level runs only as
// far as the frames a test steps, so set-up, opening and play can be checked separately. Later
// changes come in as custom events sent by name, and the tests compare shots, labels and play
// state before and after them.
class LevelSetup : public testing::PlayTest {};

TEST_F(LevelSetup, TheBoardFillAppliesMarkersAndListsColoursInOrderOfFirstSight) {
  // The last two digits are the kind and the hundreds the marker: 305 is kind 5 with the pirate
  // marker, 412 kind 12 with the add marker, 201 kind 1 with the changer, 100 kind 0 with a pet.
  // The second 3, in row 1, checks that a repeated colour is listed once.
  writeLevel(1, {{0, 0, 3}, {0, 1, 305}, {0, 2, 412}, {0, 3, 201}, {0, 4, 100}, {0, 5, 118},
                 {1, 0, 3}, {1, 1, 2}, {2, 9, 6}});
  GameManager* gm = open(1);
  ASSERT_NE(gm, nullptr);
  struct Want {
    int row, column, kind;
    bool pet, changer, pirate, add;
  };
  const Want want[] = {
      {0, 0, 3, false, false, false, false}, {0, 1, 5, false, false, true, false},
      {0, 2, 12, false, false, false, true}, {0, 3, 1, false, true, false, false},
      {0, 4, 0, true, false, false, false},  {1, 0, 3, false, false, false, false},
      {1, 1, 2, false, false, false, false}, {2, 9, 6, false, false, false, false},
  };
  for (const Want& w : want) {
    Bubble* b = gm->getBubbleByIndex(w.row, w.column);
    ASSERT_NE(b, nullptr) << w.row << "," << w.column;
    EXPECT_EQ(int(b->getBubbleColor()), w.kind);
    EXPECT_EQ(b->getBChongwu(), w.pet);
    EXPECT_EQ(b->getBChange(), w.changer);
    EXPECT_EQ(b->getBHaiDao(), w.pirate);
    EXPECT_EQ(b->getBAdd(), w.add);
    EXPECT_EQ(b->getRowIndex(), w.row);
    EXPECT_EQ(b->getColumnIndex(), w.column);
    EXPECT_EQ(b->getPosition(), board::cellPosition(w.row, w.column, gm->state().boardTop));
    // The marker pictures sit on the ball itself.
    EXPECT_EQ(b->getChildrenCount(), size_t(w.changer || w.pirate || w.add));
  }
  EXPECT_EQ(gm->getBubbleByIndex(0, 5), nullptr) << "kind 18 has no picture: the cell stays empty";
  EXPECT_EQ(gm->getCurBubbleRowCol().size(), 8u);
  // In cell order row 0 gives 3, 5, 1 and 0, with 12 skipped; in row 1 the 3 is already known and
  // 2 is new; row 2 adds 6.
  EXPECT_EQ(gm->state().colorList, (std::vector<int>{3, 5, 1, 0, 2, 6})) << "12 is no colour in play";

  // The cage hangs on the board background and not on the ball, which is why the pet ball at (0,4)
  // had no child in the loop above.
  ASSERT_EQ(gm->state().chongWuSprites.size(), 1u);
  hx::Sprite* cage = gm->state().chongWuSprites[0].get();
  EXPECT_EQ(cage->getParent(), gm->state().bubbleBackground);
  EXPECT_EQ(cage->getLocalZOrder(), 10);
  EXPECT_EQ(cage->getPosition(), gm->getBubbleByIndex(0, 4)->getPosition());
  // The lookup compares positions with some tolerance: a point 0.05 off the cage still finds it.
  EXPECT_EQ(gm->getChongWuByPos(cage->getPosition() + hx::Vec2(0.05f, 0), false), cage);
  ASSERT_EQ(gm->state().changeBubbles.size(), 1u);
  EXPECT_EQ(gm->state().changeBubbles[0].get(), gm->getBubbleByIndex(0, 3));
  // The ceiling line is 40 high: row 0 hangs 18 − 35 below its origin.
  EXPECT_EQ(gm->state().boardTop, int(gm->state().bubbleBackground->getContentSize().height) - 22);
}

TEST_F(LevelSetup, ShotsAndTheLongLineDependOnTheLevel) {
  struct Case {
    int level, fireBubble, shots;
    bool longLine;
  };
  // The pairs sit on both sides of each limit: the long line is there at level 8 and gone at 9,
  // and the same 25 shots in the file stay 25 at level 19 but become 25 + 5 = 30 at level 20.
  const Case cases[] = {{8, 20, 20, true}, {9, 20, 20, false}, {19, 25, 25, false}, {20, 25, 30, false}};
  for (const Case& c : cases) {
    // Code 100 puts a pet on the board. A level whose goal has no pet to free is failed as soon as
    // it opens and could not show these values.
    writeLevel(c.level, {{0, 0, 100}}, c.fireBubble);
    GameManager* gm = open(c.level);
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->state().bubbleNum, c.shots) << c.level;
    EXPECT_EQ(gm->state().lastBubbleNum, c.shots) << c.level;
    EXPECT_EQ(gm->getBLong(), c.longLine) << c.level;
    EXPECT_EQ(bBonusShots, c.level > 19) << c.level;
  }
}

TEST_F(LevelSetup, TheOpeningBringsInTheCannonAndStartsPlay) {
  writeLevel(1, {{0, 0, 3}, {0, 1, 103}});
  GameManager* gm = open(1);
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->getGameState(), GameManager::kStateSetUp);
  EXPECT_TRUE(played("sound/ready_go.ogg"));
  frames(60);  // 1 s: "go" has passed the middle, the cannon is in
  ASSERT_NE(gm->state().cannon, nullptr);
  EXPECT_EQ(gm->state().cannon->getPosition(), VisibleRect::bottom() + hx::Vec2(0, 185));
  EXPECT_EQ(GameScene::stage.get(), gm->getParent());
  // The cannon arrives before play starts: at 1 s it is in place, but the state leaves set-up only
  // by 1.5 s.
  EXPECT_EQ(gm->getGameState(), GameManager::kStateSetUp) << "touches still wait";
  frames(30);  // 1.5 s
  EXPECT_EQ(gm->getGameState(), GameManager::kStateWaiting);
  EXPECT_NE(gm->state().cannon->aimNode, nullptr) << "the aiming dots are made at the end of the opening";
  EXPECT_EQ(GameScene::topGoldIcon.get(), gm->state().goldIcon);
  EXPECT_EQ(GameScene::topGoldText.get(), gm->state().goldLabel);

  // The host heard that a level is in play and which one.
  EXPECT_EQ(host_.callsTo("changeScene"), (std::vector<HostCall>{{"changeScene", {"12"}}}));
  // The host gets the level as 1000 plus its number, so level 1 is "1001".
  EXPECT_EQ(host_.callsTo("startLevel"), (std::vector<HostCall>{{"startLevel", {"1001"}}}));
}

TEST_F(LevelSetup, ALevelWithNothingToPlayEndsAsAFailedLevel) {
  struct Case {
    const char* what;
    int level;
    const char* json;  // null: no file at all
  } cases[] = {
      {"no file", 401, nullptr},  // beyond the 400 levels the game ships
      {"no balls", 4, R"({"iCount": 1, "fireBubble": 20, "targetBubble": []})"},
      {"no shots", 6, R"({"iCount": 1, "fireBubble": 0, "targetBubble": [{"row": 1, "cololumn": 1, "color": 103}]})"},
      {"no shots given below level 20", 10, R"({"iCount": 1, "targetBubble": [{"row": 1, "cololumn": 1, "color": 103}]})"},
      // Levels that could never end: nothing to free once the board is clear, a goal beyond the
      // pets there are, minutes of empty rows before the board.
      {"a goal with no pet", 7, R"({"iCount": 1, "fireBubble": 20, "targetBubble": [{"row": 1, "cololumn": 1, "color": 3}]})"},
      {"more pets asked than there are", 8,
       R"({"iCount": 3, "fireBubble": 20, "targetBubble": [{"row": 1, "cololumn": 1, "color": 103}, {"row": 1, "cololumn": 2, "color": 102}]})"},
      {"a ball a thousand rows down", 9,
       R"({"iCount": 1, "fireBubble": 20, "targetBubble": [{"row": 1, "cololumn": 1, "color": 103}, {"row": 1000, "cololumn": 1, "color": 2}]})"},
  };
  // A catalogue one level longer than the game's, so that one level has no file.
  std::string positions = "{\"tollgatePos\": [";
  for (int i = 1; i <= 401; ++i) positions += (i > 1 ? "," : "") + std::string("{\"level\": ") + std::to_string(i) + "}";
  writeAsset("config/allTollgatePosition.json", positions + "]}");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // GlobalParameter is static and outlives a pass of the loop, so it is reset before the next
    // case's level is opened.
    GlobalParameter::resetForTests();
    if (c.json) writeAsset("config/level" + std::to_string(c.level) + ".json", c.json);
    // The capture has to exist before the level is opened, because the line it must catch is
    // written while the level loads. Being local to the loop, it counts for one case only.
    hx::LogCapture log;
    host_.clear();
    GameManager* gm = open(c.level);
    ASSERT_NE(gm, nullptr);
    frames(2);
    const std::string file = "config/level" + std::to_string(c.level) + ".json";
    int named = 0;
    // Each match adds 1, so a second message about the same file would make the count 2 and fail
    // the case as surely as none at all.
    for (const auto& line : log.lines()) named += line.tag == "play" && line.message.find(file) != std::string::npos;
    EXPECT_EQ(named, 1) << "one line of the play layer names the file";
    EXPECT_TRUE(gm->state().bubbleMap.empty());
    EXPECT_EQ(gm->state().goalLabel, nullptr);
    EXPECT_EQ(gm->getGameState(), GameManager::kStateLost) << "never left waiting in set-up";
    EXPECT_EQ(host_.callsTo("failLevel").size(), 1u) << "the level ends as failed";
    EXPECT_TRUE(played("sound/shibai.wav"));
    // Two seconds are longer than the 1.5 s opening, so a cannon or a second report that merely
    // came late would show up here.
    frames(120);
    EXPECT_EQ(gm->state().cannon, nullptr) << "no opening";
    EXPECT_EQ(host_.callsTo("failLevel").size(), 1u) << "and only once";
  }
}

// The shots given decide, not the file's number: above level 19 a file without "fireBubble" gives
// the five bonus shots and is played.
TEST_F(LevelSetup, AboveLevel19AFileWithoutShotsIsPlayedWithTheBonusShots) {
  writeAsset("config/level25.json", R"({"iCount": 1, "targetBubble": [{"row": 1, "cololumn": 1, "color": 103}]})");
  GameManager* gm = open(25);
  ASSERT_NE(gm, nullptr);
  // Two frames were enough for the unplayable levels above to be lost, so a level that is not lost
  // by now was accepted.
  frames(2);
  EXPECT_NE(gm->getGameState(), GameManager::kStateLost);
  EXPECT_EQ(gm->state().bubbleNum, 5);
  EXPECT_TRUE(host_.callsTo("failLevel").empty());
}

TEST_F(LevelSetup, ContinueCodesAddTheirShotsAndOnlyALostLevelGoesBackToWaiting) {
  writeLevel(5, {{0, 0, 3}, {0, 1, 103}}, 12);
  GameManager* gm = play(5);
  ASSERT_NE(gm, nullptr);
  struct Case {
    int code, stateBefore, shotsAfter, stateAfter;
    const char* purchase;  // "" when no event is sent
  };
  // All cases run on one level, so each total builds on the row before: 12 + 10 = 22, + 5 = 27, +
  // 10 = 37, + 5 = 42. Reordering the rows means working the totals out again.
  const Case cases[] = {
      {3, GameManager::kStateWaiting, 22, GameManager::kStateWaiting, "type,11,level,5"},
      {4, GameManager::kStateFlying, 27, GameManager::kStateFlying, ""},
      {1, GameManager::kStateLost, 37, GameManager::kStateWaiting, "type,10,level,5"},
      {2, GameManager::kStateLost, 42, GameManager::kStateWaiting, ""},
  };
  int continues = 0, added = 0;
  for (const Case& c : cases) {
    // Codes 1 and 2 come while the continue offer is open.
    if (c.stateBefore == GameManager::kStateLost && !scene()->popups().isOpen(GameScene::kContinueSlot))
      scene()->viewContinueLayer();
    host_.clear();
    gm->setGameState(c.stateBefore);
    // The flag is set beforehand so that a reload shows as its being cleared. It must stay set
    // when the code comes while waiting or flying.
    gm->setAddBubble(true);
    // The event hands over a pointer to a plain int, and c.code is const, so a local copy is sent.
    int code = c.code;
    events()->dispatchCustomEvent("gameContinue", &code);
    ++continues;
    added += c.code == 1 || c.code == 3 ? 10 : 5;
    EXPECT_EQ(gm->state().bubbleNum, c.shotsAfter) << c.code;
    EXPECT_EQ(gm->state().lastBubbleNum, c.shotsAfter) << c.code;
    EXPECT_EQ(gm->state().continueNum, continues) << c.code;
    EXPECT_EQ(gm->state().addedBubbleNum, added) << c.code;
    EXPECT_EQ(gm->getGameState(), c.stateAfter) << c.code;
    EXPECT_EQ(gm->getAddBubble(), c.stateBefore != GameManager::kStateLost) << c.code << ": only the offer's codes reload";
    std::vector<HostCall> want;
    // Codes 2 and 4 have an empty purchase text, so want stays empty and the host must not have
    // logged an event.
    if (*c.purchase) want.push_back({"logEvent", {"Purchase", c.purchase}});
    EXPECT_EQ(host_.callsTo("logEvent"), want) << c.code;
    EXPECT_EQ(host_.callsTo("changeScene").size(), 1u) << c.code;
  }
  // The report adds up the four grants, 10 + 5 + 10 + 5, and leaves out the 12 shots the level
  // began with.
  EXPECT_EQ(gm->getUsedTools(), "moves=30");

  host_.clear();
  // 7 is none of the four known codes: the total stays at the 42 of the last case and the host
  // hears nothing.
  int unknown = 7;
  events()->dispatchCustomEvent("gameContinue", &unknown);
  EXPECT_EQ(gm->state().bubbleNum, 42);
  EXPECT_TRUE(host_.calls().empty());
}

TEST_F(LevelSetup, StockChangesRefreshTheToolBar) {
  writeLevel(2, {{0, 0, 3}, {0, 1, 103}});
  profile().setToolNum(1, 2);
  GameManager* gm = open(2);
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(gm->state().toolNumLabels[0] && gm->state().toolShopMarks[0]);
  EXPECT_EQ(gm->state().toolNumLabels[1]->getString(), "2");
  EXPECT_FALSE(gm->state().toolShopMarks[1]->isVisible());
  EXPECT_TRUE(gm->state().toolShopMarks[3]->isVisible());

  // Tool 1 runs out and tool 3 comes into stock, so one event has to turn one shop mark on and
  // another off.
  profile().setToolNum(1, 0);
  profile().setToolNum(3, 4);
  events()->dispatchCustomEvent("toolNumChanged");
  const char* stock[] = {"0", "0", "0", "4"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(gm->state().toolNumLabels[k]->getString(), stock[k]) << k;
    // A shop mark shows only at a stock of 0, so with these numbers index 3 alone hides it.
    EXPECT_EQ(gm->state().toolShopMarks[k]->isVisible(), k != 3) << k;
  }

  profile().addTotalGoldNum(120);
  events()->dispatchCustomEvent("goldNumChanged");
  // The label shows the whole total, so "120" also relies on the profile starting without gold.
  EXPECT_EQ(gm->state().goldLabel->getString(), "120");
}

}  // namespace
}  // namespace hexpop
