// The colours in play and the colour of new cannon balls, on a real level with the real probes.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/bubble.h"
#include "board/colour_rules.h"
#include "engine/io/platform.h"
#include "frame/visible_rect.h"
#include "play/game_manager.h"
#include "play/play_fixture.h"

namespace hexpop {
namespace {

constexpr int kLevel = 7;  // no tutorial, no bonus shots

// Level 7 laid out from rows of kinds ('.' empty, '0'..'9', 'a' = 10 ...), with `codes` giving marked
// cells their full value. Played up to the first shot.
class ColourTest : public testing::PlayTest {
 protected:
  GameManager* playBoard(const std::vector<std::string>& rows, std::map<std::pair<int, int>, int> codes = {}) {
    return playRows(kLevel, rows, codes);
  }

  // The kinds the twenty colour probes hit first (0..25), -1 for the ceiling.
  std::vector<int> probeHits() {
    std::vector<int> hits;
    const hx::Size visible = VisibleRect::getVisibleRect().size;
    for (int i = 0; i < board::kColourProbes; ++i) {
      Bubble* b = gm_->getTouchBubble(board::colourProbeTarget(i, visible));
      hits.push_back(b ? int(b->getBubbleColor()) : -1);
    }
    return hits;
  }

  // How often each colour comes out of n choices of a new waiting ball.
  std::map<int, int> draws(int n, bool first = false) {
    std::map<int, int> count;
    for (int i = 0; i < n; ++i) ++count[gm_->getRandomInNearColor(first)];
    return count;
  }

};

TEST_F(ColourTest, ColoursInPlayFollowTheBoardInBoardOrder) {
  // Specials and marked balls: a block, a colour bubble, a pet of colour 5, ice, a changer of 6.
  GameManager* gm = playBoard({"7b3.1.....", "f.3.", "2"}, {{{0, 4}, 105}, {{2, 0}, 206}});
  ASSERT_TRUE(gm);
  EXPECT_EQ(gm->state().colorList, (std::vector<int>{3, 5, 6}));
  gm->setColoursInPlay({6});
  gm->refreshAllColor();
  EXPECT_EQ(gm->state().colorList, (std::vector<int>{3, 5, 6}));
  gm->addColor(4);
  gm->addColor(3);
  gm->addColor(12);
  EXPECT_EQ(gm->state().colorList, (std::vector<int>{3, 5, 6, 4}));

  // A waiting ball of a colour that has left the board comes in as the first colour in play.
  struct Case {
    int kind, want;
  } cases[] = {{5, 5}, {0, 3}};
  for (const auto& c : cases) {
    int kind = c.kind;
    gm->getCurColorInAllColor(kind);
    EXPECT_EQ(kind, c.want) << c.kind;
  }
  gm->setColoursInPlay({});
  int kind = 2;
  gm->getCurColorInAllColor(kind);
  EXPECT_EQ(kind, 2);
}

TEST_F(ColourTest, TheFirstBallOfLevelFourIsYellowWhateverTheBoard) {
  GameManager* gm = playBoard({"3333333333", "333333333"}, {{{0, 9}, 103}});
  ASSERT_TRUE(gm);
  gm->setLevelNumber(4);
  EXPECT_EQ(draws(20, true), (std::map<int, int>{{0, 20}}));
  EXPECT_EQ(draws(20, false), (std::map<int, int>{{3, 20}}));  // only the first ball
}

TEST_F(ColourTest, AFullLastLayoutRowGivesTheFirstBallItsFirstPlainColour) {
  // Ten cells in the last row, the first a pet of colour 3; everything the probes see is 5.
  GameManager* gm = playBoard({"5555555555", "555555555", "3555555555"}, {{{2, 0}, 103}});
  ASSERT_TRUE(gm);
  EXPECT_EQ(draws(20, true), (std::map<int, int>{{3, 20}}));
  std::map<int, int> later = draws(40, false);
  EXPECT_GT(later[5], 0);  // the probes alone would not give 3 every time

  // Eight cells: the probes decide the first ball too, as they do for every later ball.
  playBoard({"5555555555", "555555555", "35555555"}, {{{2, 0}, 103}});
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    hx::platform::seedRandomEngine(seed);
    int first = gm_->getRandomInNearColor(true);
    hx::platform::seedRandomEngine(seed);
    EXPECT_EQ(first, gm_->getRandomInNearColor(false)) << seed;
  }
}

TEST_F(ColourTest, AColourComesAsOftenAsTheProbesHitItFirst) {
  // The probes fan out over the lowest row; five of them reach its greens (2, 5) and (2, 6) first.
  GameManager* gm = playBoard({"3333333333", "333333333", "3333344333"}, {{{0, 0}, 103}});
  ASSERT_TRUE(gm);
  std::map<int, int> hits;
  for (int kind : probeHits()) ++hits[kind];
  ASSERT_EQ(hits, (std::map<int, int>{{3, 15}, {4, 5}}));
  hx::platform::seedRandomEngine(7);
  std::map<int, int> got = draws(2000);
  EXPECT_EQ(got[3] + got[4], 2000);
  EXPECT_NEAR(got[3] / 2000.0, 0.75, 0.03);
}

TEST_F(ColourTest, WithoutPlainProbeHitsTheColourComesFromTheColoursInPlay) {
  // Nothing but blocks where the probes reach; the pet is a marked block too.
  GameManager* gm = playBoard({"7777777777", "777777777"}, {{{0, 0}, 107}});
  ASSERT_TRUE(gm);
  for (int kind : probeHits()) EXPECT_TRUE(kind == 7 || kind == -1) << kind;
  EXPECT_TRUE(gm->state().colorList.empty());
  EXPECT_EQ(draws(10), (std::map<int, int>{{0, 10}}));
  gm->setColoursInPlay({2, 6});
  std::map<int, int> got = draws(200);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_GT(got[2], 60);
  EXPECT_GT(got[6], 60);
}

}  // namespace
}  // namespace hexpop
