#include "board/match_rules.h"

#include <gtest/gtest.h>

#include "board/text_board.h"

namespace hexpop {
namespace {

using test::TextBoard;

TEST(SameGroup, ExactlyThreeAndTwo) {
  TextBoard b({"33........", "3........."});
  auto g = board::findSameGroup(b, {1, 0, 0}, 3);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0], (RowCol{1, 0, 0}));
  TextBoard two({"3.........", "3........."});
  EXPECT_EQ(board::findSameGroup(two, {1, 0, 0}, 3).size(), 2u);
}

TEST(SameGroup, AColourBubbleLinksTwoGroupsButNotItsOtherNeighbours) {
  // Row 1 is odd: (1,1) touches (0,1), (0,2), (2,1), (2,2), (1,0), (1,2).
  TextBoard b({"3344......",
               "3b3.......",
               "..3......."});
  auto g = board::findSameGroup(b, {0, 0, 0}, 3);
  std::set<std::pair<int, int>> cells;
  for (auto& c : g) cells.insert({c.row, c.column});
  EXPECT_TRUE(cells.count({1, 1}));   // the colour bubble
  EXPECT_TRUE(cells.count({2, 2}));   // the red beyond it
  EXPECT_FALSE(cells.count({0, 2}));  // a green next to the colour bubble stays
  EXPECT_EQ(g.size(), 6u);
  // Rings: the start is ring 0 and every later cell is one further than the cell that found it.
  EXPECT_EQ(g.front().level, 0);
  EXPECT_EQ(g.back().level, 3);
}

TEST(Falling, RowZeroHoldsTheBoardUp) {
  TextBoard hanging({"1.........", "1.........", "1........."});
  EXPECT_TRUE(board::findFalling(hanging, hanging.occupied()).empty());
  TextBoard cut({"1.........", "..........", "2.2......."});
  auto f = board::findFalling(cut, cut.occupied());
  EXPECT_EQ(f, (std::vector<RowCol>{{2, 0, 0}, {2, 2, 0}}));
  TextBoard noTop({"..........", "11........"});
  EXPECT_EQ(board::findFalling(noTop, noTop.occupied()).size(), 2u);
}

TEST(ClearList, GroupsFromThreeAndAreasAddOnlyNewCells) {
  TextBoard b({"33........", "3........."});
  EXPECT_EQ(board::clearedGroup(board::findSameGroup(b, {1, 0, 0}, 3)).size(), 3u);
  TextBoard two({"3.........", "3........."});
  EXPECT_TRUE(board::clearedGroup(board::findSameGroup(two, {1, 0, 0}, 3)).empty());

  // A touching special's area joins the shot's list: cells already listed (at any level) and
  // cells the area names twice are added once, in the area's order and with its levels.
  std::vector<RowCol> list{{1, 1, 0}, {1, 2, 1}};
  board::appendNewCells(list, {{1, 2, 0}, {0, 0, 0}, {0, 0, 1}, {2, 2, 3}});
  EXPECT_EQ(list, (std::vector<RowCol>{{1, 1, 0}, {1, 2, 1}, {0, 0, 0}, {2, 2, 3}}));
}

TEST(Score, PointsGrowWithTheCombo) {
  EXPECT_EQ(12 * board::pointsPerBall(1), 120);
  EXPECT_EQ(3 * board::pointsPerBall(2), 36);
}

}  // namespace
}  // namespace hexpop
