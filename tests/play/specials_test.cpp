// The special kinds in play: the bomb's two waves, areas setting each other off, the colour bubble,
// the rocket's burn, ice next to a bomb, the game-over ball, the hedgehog and the row changers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/bubble.h"
#include "board/grid.h"
#include "engine/gfx/particle_system.h"
#include "frame/global_parameter.h"
#include "play/cannon.h"
#include "play/game_manager.h"
#include "play/play_fixture.h"

namespace hexpop {
namespace {

constexpr int kLevel = 7;  // no tutorial, no bonus shots
constexpr int kFps = 60;

// Frames for t seconds, rounded up, plus one for the burst's own call-back.
int framesFor(float seconds) { return int(seconds * kFps) + 2; }

// A level laid out from rows of kinds ('.' empty, '0'..'9', 'a' = 10, 'b' = 11 ... 'h' = 17,
// 'n' = 23), with `codes` giving cells their full value. A pet at the far end keeps it going.
class SpecialsTest : public testing::PlayTest {
 protected:
  GameManager* playBoard(const std::vector<std::string>& rows, std::map<std::pair<int, int>, int> codes = {}) {
    return playRows(kLevel, rows, codes);
  }
  // The burst sprites the specials leave on the board, still running.
  int bursts() {
    int n = 0;
    for (hx::Node* child : gm_->state().bubbleBackground->getChildren())
      n += child->getLocalZOrder() == 100 && !dynamic_cast<Bubble*>(child) && child->getNumberOfRunningActions() > 0;
    return n;
  }
  // Full rows 0..last of kind '1' (odd rows have nine cells).
  static std::vector<std::string> fullRows(int last) {
    std::vector<std::string> rows;
    for (int r = 0; r <= last; ++r) rows.push_back(std::string(r % 2 ? 9 : 10, '1'));
    return rows;
  }

};

TEST_F(SpecialsTest, ABombClearsTwoRingsInTwoWaves) {
  std::vector<std::string> rows = fullRows(8);
  rows[4][3] = '.';
  rows[0][9] = '2';
  GameManager* gm = playBoard(rows, {{{0, 9}, 102}});
  ASSERT_TRUE(gm);
  // Every ball one and two steps from (4, 3), found with the grid's own neighbours.
  std::vector<RowCol> ring1, ring2;
  GetAround(4, 3, ring1, 0);
  std::set<std::pair<int, int>> near{{4, 3}};
  for (const RowCol& e : ring1) near.insert({e.row, e.column});
  std::set<std::pair<int, int>> far;
  for (const RowCol& e : ring1) {
    std::vector<RowCol> around;
    GetAround(e.row, e.column, around, 0);
    for (const RowCol& a : around)
      if (!near.count({a.row, a.column})) far.insert({a.row, a.column});
  }
  ASSERT_EQ(ring1.size() + far.size(), 18u);
  std::vector<hx::Ref<Bubble>> wave1, wave2;
  for (const RowCol& e : ring1) wave1.emplace_back(gm->getBubbleByIndex(e.row, e.column));
  for (auto [r, c] : far) wave2.emplace_back(gm->getBubbleByIndex(r, c));
  const size_t before = gm->getCurBubbleRowCol().size();

  landAt(10, 4, 3);
  EXPECT_TRUE(played("sound/bomb.ogg"));
  EXPECT_EQ(bursts(), 1);
  EXPECT_EQ(gm->getCurBubbleRowCol().size(), before - 18) << "all 18 balls around the bomb leave the board";
  for (auto [r, c] : far) EXPECT_GE(r, 2) << "two rows up at most";
  for (auto [r, c] : far) EXPECT_LE(r, 6);
  EXPECT_NE(kindAt(4, 0), -1) << "three steps away";
  EXPECT_NE(kindAt(1, 3), -1);
  EXPECT_EQ(gm->state().clearBubbleMaxIndex, 2);

  auto onBoard = [](const std::vector<hx::Ref<Bubble>>& wave) {
    int n = 0;
    for (const auto& b : wave) n += b->getParent() != nullptr;
    return n;
  };
  frames(framesFor(getRemoveTime(1)) - 4);
  EXPECT_EQ(onBoard(wave1), 6) << "wave 1 waits for 0.18 s";
  frames(4);
  EXPECT_EQ(onBoard(wave1), 0);
  EXPECT_EQ(onBoard(wave2), 12);
  frames(framesFor(getRemoveTime(2)) - framesFor(getRemoveTime(1)));
  EXPECT_EQ(onBoard(wave2), 0) << "wave 2 at 0.33 s";
  EXPECT_EQ(gm->state().clearBubbleMaxIndex, -1) << "the last wave closed the shot";
  frames(framesFor(1.1f));
  EXPECT_EQ(bursts(), 0) << "the burst removes itself";
}

TEST_F(SpecialsTest, ABombSetsOffALightningBallAndAWaterDragonInItsArea) {
  // The bomb lands at (6, 4) next to the lightning (5, 4) and the dragon (7, 4).
  std::vector<std::string> rows = fullRows(7);
  rows[6][4] = '.';
  rows[5][4] = 'e';
  rows[7][4] = 'd';
  GameManager* gm = playBoard(rows, {{{0, 9}, 101}});
  ASSERT_TRUE(gm);
  landAt(10, 6, 4);
  EXPECT_TRUE(played("sound/bomb.ogg"));
  int thunder = 0;
  for (const auto& c : audio_.calls()) thunder += c.op == "playEffect" && c.path == "sound/shandian.ogg";
  EXPECT_EQ(thunder, 1) << "the lightning goes off once, though its row holds it";
  EXPECT_TRUE(played("sound/bingshuang.ogg"));
  EXPECT_GE(bursts(), 3);
  for (int c = 0; c < 9; ++c) EXPECT_EQ(kindAt(5, c), -1) << "the lightning's whole row, column " << c;
  // The dragon's zig-zag column from odd row 7: (6, 5), (5, 4), (4, 5), (3, 4), (2, 5), (1, 4).
  for (auto [r, c] : {std::pair{4, 5}, {3, 4}, {2, 5}, {1, 4}}) EXPECT_EQ(kindAt(r, c), -1) << r << "," << c;
  EXPECT_NE(kindAt(0, 4), -1) << "six rows up and no further";
  EXPECT_NE(kindAt(1, 3), -1);
  EXPECT_NE(kindAt(3, 0), -1) << "beyond the bomb's rings";
}

// A water dragon set off by a pair too small to clear: its area is the whole clear, and the shot
// must still end with the look for balls left hanging.
TEST_F(SpecialsTest, ADragonAloneStillEndsTheShotWithTheFallCheck) {
  writeAsset("config/level1.json",
             R"({"iCount": 3, "fireBubble": 40, "targetBubble": [{"row": 1, "cololumn": 1, "color": 102},)"
             R"( {"row": 1, "cololumn": 2, "color": 2}, {"row": 1, "cololumn": 3, "color": 102},)"
             R"( {"row": 1, "cololumn": 6, "color": 13}, {"row": 2, "cololumn": 6, "color": 3},)"
             R"( {"row": 1, "cololumn": 10, "color": 104}]})");
  GlobalParameter::resetForTests();
  // A player past level 1's guides: nothing covers the board.
  profile().setLeaderStep(1);
  profile().setBestScore(1, 1);
  GameManager* gm = play(1);
  ASSERT_TRUE(gm);
  gm_ = gm;
  gm->state().cannon->changeReadyBubbleColor(BC_PURPLE);
  const hx::Vec2 ready = gm->state().cannon->getReadyBubblePosition(false);
  down(ready + hx::Vec2(0, 300));
  up(ready + hx::Vec2(0, 300));
  land(gm);
  EXPECT_TRUE(played("sound/bingshuang.ogg")) << "the dragon went off";
  frames(framesFor(1.0f));
  EXPECT_EQ(kindAt(0, 5), -1) << "the dragon is gone";
  EXPECT_EQ(kindAt(1, 4), -1) << "hanging from nothing, it falls";
  EXPECT_EQ(kindAt(1, 5), -1) << "hanging from nothing, it falls";
  EXPECT_EQ(gm->getGameState(), GameManager::kStateWaiting);
  EXPECT_FALSE(gm->getAddBubble()) << "the shot was closed and the cannon reloaded";
  EXPECT_EQ(gm->state().clearBubbleMaxIndex, -1);
}

TEST_F(SpecialsTest, AColourBubbleClearsEveryGroupItTouches) {
  // The colour shot lands at (1, 1) next to one red (0, 1) and two purples (0, 2), (1, 2); the red
  // (0, 5) and the green (0, 3) do not touch it.
  GameManager* gm = playBoard({".324.3...1", "..2"}, {{{0, 9}, 101}});
  ASSERT_TRUE(gm);
  const size_t before = gm->getCurBubbleRowCol().size();
  landAt(11, 1, 1);
  for (auto [r, c] : {std::pair{0, 1}, {0, 2}, {1, 2}, {1, 1}}) EXPECT_EQ(kindAt(r, c), -1) << r << "," << c;
  EXPECT_EQ(kindAt(0, 3), 4);
  EXPECT_EQ(kindAt(0, 5), 3) << "a red elsewhere is not in the red group";
  EXPECT_EQ(gm->getCurBubbleRowCol().size(), before - 3);
}

// The colour bubble's groups name the specials it touches, but naming is not going off: a touching
// bomb or dragon still goes off, and what its area reaches goes off with it.
TEST_F(SpecialsTest, AColourBubbleSetsOffTheSpecialsItTouches) {
  {
    SCOPED_TRACE("a bomb beside the landing");
    GameManager* gm = playBoard({"1111a.2222"}, {{{0, 9}, 102}});
    ASSERT_TRUE(gm);
    landAt(11, 1, 4);
    EXPECT_TRUE(played("sound/bomb.ogg"));
    for (int c : {2, 3, 4, 6}) EXPECT_EQ(kindAt(0, c), -1) << c;
    for (int c : {0, 1, 7, 8, 9}) EXPECT_NE(kindAt(0, c), -1) << c;
    EXPECT_EQ(gm->state().score, 50) << "the colour bubble, the bomb and its three balls";
  }
  {
    SCOPED_TRACE("a dragon whose column reaches a lightning ball");
    GameManager* gm = playBoard({"1111e11111", "111111112", "....d"}, {{{1, 8}, 102}});
    ASSERT_TRUE(gm);
    landAt(11, 3, 4);
    EXPECT_TRUE(played("sound/bingshuang.ogg"));
    EXPECT_TRUE(played("sound/shandian.ogg"));
    for (int c = 0; c < 10; ++c) EXPECT_EQ(kindAt(0, c), -1) << "the lightning's row, column " << c;
  }
}

TEST_F(SpecialsTest, ClearingAGameOverBallLosesTheLevel) {
  // A colour bubble on the board touching a game-over ball takes it into its groups.
  GameManager* gm = playBoard({"3bh......1"}, {{{0, 9}, 101}});
  ASSERT_TRUE(gm);
  std::vector<RowCol> list = gm->findMoreColorBubble(gm->getBubbleByIndex(0, 1));
  bool over = false;
  for (const RowCol& e : list) over |= e.row == 0 && e.column == 2;
  EXPECT_TRUE(over);
  int counter = 0;
  host_.clear();
  for (const RowCol& e : list) gm->clearBubble(e.row, e.column, counter, true);
  EXPECT_EQ(gm->getGameState(), GameManager::kStateLost);
  frames(framesFor(1.0f));
  EXPECT_EQ(host_.callsTo("failLevel").size(), 1u);
}

TEST_F(SpecialsTest, TouchingAGameOverBallLosesAtOnceEvenWithAMatch) {
  // The red shot at (1, 1) would clear (0, 0), (0, 1) and itself; (0, 2) is the game-over ball.
  GameManager* gm = playBoard({"33h......1"}, {{{0, 9}, 101}});
  ASSERT_TRUE(gm);
  host_.clear();
  landAt(3, 1, 1);
  EXPECT_EQ(gm->getGameState(), GameManager::kStateLost);
  EXPECT_EQ(kindAt(0, 0), 3) << "nothing of the landing happens";
  EXPECT_EQ(kindAt(1, 1), 3);
  EXPECT_EQ(gm->state().score, 0);
  int bursts = 0;
  for (hx::Node* n : scene()->getChildren()) bursts += dynamic_cast<hx::ParticleSystemQuad*>(n) != nullptr;
  EXPECT_EQ(bursts, 1);
  gm->OnTouchOver();  // a second touch is ignored

  frames(framesFor(1.0f) - 4);
  EXPECT_TRUE(host_.callsTo("failLevel").empty()) << "the failed screen waits a second";
  frames(4);
  EXPECT_EQ(host_.callsTo("failLevel").size(), 1u);
  EXPECT_TRUE(played("sound/shibai.wav"));
  frames(30);
  EXPECT_EQ(gm->getGameState(), GameManager::kStateLost) << "no continue is offered";
  EXPECT_EQ(host_.callsTo("failLevel").size(), 1u);
}

// A bomb whose inner ring frees the last pet while its outer ring clears a game-over ball: the
// level is lost, once, with no celebration, no level-complete screen and no second report.
TEST_F(SpecialsTest, AGameOverBallClearedWithTheLastPetLosesTheLevelOnce) {
  GameManager* gm = playBoard({"111h.2.111"}, {{{0, 5}, 102}});
  ASSERT_TRUE(gm);
  host_.clear();
  const int lives = profile().getLifeNum(), unlocked = profile().getUnLockLevel();
  landAt(10, 1, 4);
  EXPECT_EQ(gm->getGameState(), GameManager::kStateLost);
  frames(framesFor(12.0f));  // past where a celebration and its level-complete screen would be
  EXPECT_EQ(gm->state().saveChongWuNum, 1) << "the pet is freed all the same";
  EXPECT_EQ(gm->getGameState(), GameManager::kStateLost);
  EXPECT_FALSE(gm->state().bGoalReached);
  EXPECT_EQ(host_.callsTo("failLevel").size(), 1u);
  EXPECT_TRUE(host_.callsTo("finishLevel").empty());
  EXPECT_EQ(scene()->popups().isOpen(GameScene::kSuccessSlot), false);
  EXPECT_EQ(scene()->popups().isOpen(GameScene::kFailSlot), true);
  EXPECT_EQ(profile().getLifeNum(), lives) << "no life is given back";
  EXPECT_EQ(profile().getUnLockLevel(), unlocked) << "no level is unlocked";
}

TEST_F(SpecialsTest, AHedgehogStabsAShotThatClearsNothing) {
  // The shot lands at (1, 1) next to the reds (0, 0), (0, 1) and the hedgehog (0, 2).
  struct Case {
    int shot;
    bool matches;
  } cases[] = {{3, true}, {5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    GameManager* gm = playBoard({"33g......1"}, {{{0, 9}, 101}});
    ASSERT_TRUE(gm);
    hx::Ref<Bubble> shot = landAt(c.shot, 1, 1);
    EXPECT_EQ(kindAt(0, 2), 16) << "the hedgehog stays";
    EXPECT_EQ(kindAt(1, 1), -1) << "cleared or stabbed";
    EXPECT_EQ(played("sound/ciwei.ogg"), !c.matches);
    EXPECT_EQ(kindAt(0, 0), c.matches ? -1 : 3);
    EXPECT_FALSE(played("sound/tan.ogg"));
    frames(framesFor(0.3f));
    EXPECT_EQ(shot->getParent(), nullptr) << "the shot leaves no ball";
    EXPECT_TRUE(gm->getAddBubble()) << "the shot is closed";
  }
}

TEST_F(SpecialsTest, ARowChangerTurnsItsWholeRow) {
  // Row 0 holds several kinds, a bomb and the changer to colour 3 at its end; the shot lands below.
  GameManager* gm = playBoard({"121a12121n", "2"}, {{{1, 0}, 102}});
  ASSERT_TRUE(gm);
  landAt(5, 1, 8);
  for (int c = 0; c < 10; ++c) EXPECT_EQ(kindAt(0, c), 3) << c;
  EXPECT_EQ(kindAt(1, 8), 5);
}

TEST_F(SpecialsTest, IceThawsNextToAClearedColourButNotNextToABomb) {
  // Ice (15 = 'f') next to the landing at (1, 1). A bomb shot clears its rings with only blocks and
  // ice in reach; a red shot clears the reds (0, 1), (0, 2) beside the ice at (0, 0).
  struct Case {
    std::string row0;
    int shot;
    bool thaws;
  } cases[] = {{"7f7......1", 10, false}, {"f33......1", 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row0);
    GameManager* gm = playBoard({c.row0}, {{{0, 9}, 101}});
    ASSERT_TRUE(gm);
    landAt(c.shot, 1, 1);
    EXPECT_EQ(played("sound/posui.ogg"), c.thaws);
  }
}

// --- the rocket ----------------------------------------------------------------------------------

class RocketTest : public SpecialsTest {
 protected:
  // Fires the ready ball as a rocket straight up from the cannon.
  void fireRocket(GameManager* gm) {
    gm->state().cannon->changeReadyBubbleColor(12);
    const hx::Vec2 ready = gm->state().cannon->getReadyBubblePosition(false);
    down(ready + hx::Vec2(0, 300));
    up(ready + hx::Vec2(0, 300));
    ASSERT_EQ(gm->getGameState(), GameManager::kStateFlying);
  }
  void flyOut(GameManager* gm) {
    for (int i = 0; i < 200 && gm->state().flyBubble; ++i) frames(1);
    ASSERT_EQ(gm->state().flyBubble, nullptr) << "the rocket finished";
  }
};

TEST_F(RocketTest, BurnsTenRowsUpTheChannelAndStopsAtTheEleventh) {
  // The hand-made test level: a channel under the column of x = 360 from row 12 up to row 3, under
  // three full rows; its pet hangs at the channel's foot.
  std::ifstream in(HEXPOP_SOURCE_DIR "/tests/levels/specials/config/level6.json");
  ASSERT_TRUE(in) << "tests/levels/specials/config/level6.json";
  writeAsset("config/level6.json", std::string(std::istreambuf_iterator<char>(in), {}));
  GameManager* gm = play(6);
  ASSERT_TRUE(gm);
  const int row2 = int(gm->state().bubbleMap.at(2).size());
  fireRocket(gm);
  flyOut(gm);
  EXPECT_EQ(gm->state().rocketRow, -1);
  EXPECT_EQ(gm->state().rocketStopRow, -1);
  EXPECT_EQ(gm->state().rocketBurnNum, 0);
  EXPECT_EQ(int(gm->state().bubbleMap.at(2).size()), row2) << "row 2 stops the rocket";
  EXPECT_EQ(gm->getBubbleByIndex(3, 4), nullptr);
  EXPECT_NE(gm->getBubbleByIndex(3, 3), nullptr) << "beside the path, hanging from row 2";
  for (int r = 4; r <= 12; ++r)
    for (auto& [c, ball] : gm->state().bubbleMap.at(r)) EXPECT_EQ(ball, nullptr) << r << "," << c << " burnt or fallen";
  EXPECT_EQ(gm->state().saveChongWuNum, 1) << "the pet at the foot is freed";
  EXPECT_EQ(gm->state().combo, 0) << "a rocket never counts as a combo";
  EXPECT_EQ(gm->getGameState(), GameManager::kStateWon);
}

// The rocket burns a lightning ball whose row frees the pet in its last wave, after the rocket has
// gone: the after-shot check waits for that wave. On the last shot no continue is offered; with
// shots left the board drops for the win.
TEST_F(RocketTest, TheShotClosesAfterTheLastWaveOfWhatItBurnt) {
  for (int shots : {1, 5}) {
    SCOPED_TRACE(shots);
    GameManager* gm = playRows(kLevel, {"1111111111", "2222e2222"}, {{{1, 0}, 102}}, shots);
    ASSERT_TRUE(gm);
    host_.clear();
    fireRocket(gm);
    flyOut(gm);
    EXPECT_FALSE(gm->getAddBubble()) << "the shot is still open while the row bursts";
    bool offered = false;
    for (int i = 0; i < framesFor(12.0f); ++i) {
      frames(1);
      offered |= scene()->popups().isOpen(GameScene::kContinueSlot);
    }
    EXPECT_FALSE(offered);
    EXPECT_EQ(gm->getGameState(), GameManager::kStateWon);
    EXPECT_EQ(host_.callsTo("finishLevel").size(), 1u);
    EXPECT_TRUE(host_.callsTo("failLevel").empty());
    EXPECT_TRUE(gm->getCurBubbleRowCol().empty()) << "the board dropped";
  }
}

TEST_F(RocketTest, ARocketThatMeetsNothingLeavesAtTheCeiling) {
  GameManager* gm = playBoard({"1........2", "1"}, {{{0, 9}, 102}});
  ASSERT_TRUE(gm);
  const size_t before = gm->getCurBubbleRowCol().size();
  fireRocket(gm);
  Bubble* rocket = gm->state().flyBubble;
  flyOut(gm);
  EXPECT_EQ(gm->getCurBubbleRowCol().size(), before);
  EXPECT_EQ(rocket->getScore(), 0) << "the rocket shows no points";
  EXPECT_TRUE(gm->getAddBubble());
  frames(framesFor(0.3f) + 30);  // the after-shot check and the next ball's hop
  EXPECT_EQ(gm->getGameState(), GameManager::kStateWaiting);
  EXPECT_FALSE(gm->getAddBubble()) << "the cannon has its next ball";
}

}  // namespace
}  // namespace hexpop
