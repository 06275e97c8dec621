#include "board/special_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "board/bubble.h"
#include "board/text_board.h"

namespace hexpop {
namespace {

using board::SpecialAreas;
using board::SpecialGoOff;
using test::TextBoard;
using Cells = std::set<std::pair<int, int>>;

Cells cellsOf(const std::vector<RowCol>& list) {
  Cells out;
  for (const RowCol& e : list) out.insert({e.row, e.column});
  return out;
}

int timesNamed(const std::vector<RowCol>& list, int row, int column) {
  return int(std::count_if(list.begin(), list.end(),
                           [&](const RowCol& e) { return e.row == row && e.column == column; }));
}

// Full rows of kind 1 (nine unless told); `special` overrides single cells.
TextBoard fullBoard(std::vector<std::pair<std::pair<int, int>, char>> special, int rows = 9) {
  std::vector<std::string> text;
  for (int r = 0; r < rows; ++r) text.push_back(std::string(board::columnsInRow(r), '1'));
  for (auto& [cell, ch] : special) text[cell.first][cell.second] = ch;
  return TextBoard(text);
}

// --- bomb, dragon, lightning -----------------------------------------------------------------------

TEST(BombArea, TwoRingsInTwoWavesAndNoEmptyCells) {
  TextBoard b = fullBoard({{{4, 3}, 'a'}, {{6, 4}, '.'}});
  SpecialAreas areas(b);
  std::vector<RowCol> list;
  ASSERT_TRUE(areas.collideArea(BC_BOMB, 4, 3, 0, list));

  // The bomb first, then ring 1 in neighbour order, then ring 2; each ball once, the hole left out.
  ASSERT_EQ(list.size(), 18u);
  EXPECT_EQ(std::vector<RowCol>(list.begin(), list.begin() + 7),
            (std::vector<RowCol>{{4, 3, 0}, {4, 2, 1}, {4, 4, 1}, {3, 3, 1}, {5, 3, 1}, {3, 2, 1}, {5, 2, 1}}));
  const Cells ring2{{2, 2}, {2, 3}, {2, 4}, {3, 1}, {3, 4}, {4, 1}, {4, 5}, {5, 1}, {5, 4}, {6, 2}, {6, 3}};
  EXPECT_EQ(cellsOf({list.begin() + 7, list.end()}), ring2);
  for (auto it = list.begin() + 7; it != list.end(); ++it) EXPECT_EQ(it->level, 2);

  // Waves 1 and 2 burst at 0.18 s and 0.33 s; the bomb itself goes at once.
  EXPECT_EQ(areas.removeIndex(4, 3), 0);
  EXPECT_FLOAT_EQ(getRemoveTime(areas.removeIndex(5, 2)), 0.18f);
  EXPECT_FLOAT_EQ(getRemoveTime(areas.removeIndex(2, 4)), 0.33f);
  EXPECT_EQ(areas.maxLevel(), 2);
  EXPECT_EQ(areas.goneOff(), (std::vector<SpecialGoOff>{{BC_BOMB, 4, 3}}));
}

TEST(BombArea, SetsOffALightningRowAndADragonColumn) {
  // Dragon (13) in ring 1 below the bomb, lightning (14) in ring 2 to its right.
  TextBoard b = fullBoard({{{4, 3}, 'a'}, {{5, 3}, 'd'}, {{4, 5}, 'e'}});
  SpecialAreas areas(b);
  std::vector<RowCol> list;
  areas.collideArea(BC_BOMB, 4, 3, 0, list);

  Cells want{{4, 3}, {4, 2}, {4, 4}, {3, 3}, {5, 3}, {3, 2}, {5, 2},                                 // rings 0, 1
             {2, 2}, {2, 3}, {2, 4}, {3, 1}, {3, 4}, {4, 1}, {4, 5}, {5, 1}, {5, 4}, {6, 2}, {6, 3}, {6, 4},  // ring 2
             {1, 3}, {0, 4},                                                // the dragon's column past the rings
             {4, 0}, {4, 6}, {4, 7}, {4, 8}, {4, 9}};                       // the lightning's row past them
  EXPECT_EQ(cellsOf(list), want);

  // The dragon went off from its ring-1 wave and reached (2, 4) before the bomb's ring 2 did.
  EXPECT_EQ(areas.removeIndex(2, 4), 4);
  EXPECT_EQ(areas.removeIndex(1, 3), 5);
  EXPECT_EQ(areas.removeIndex(0, 4), 6);
  EXPECT_EQ(timesNamed(list, 0, 4), 2);  // plain balls of a dragon or lightning area are named twice
  // The lightning went off from its ring-2 wave: left part in waves, right part one wave early.
  EXPECT_EQ(areas.removeIndex(4, 0), 7);
  EXPECT_EQ(areas.removeIndex(4, 9), 1);
  EXPECT_EQ(timesNamed(list, 4, 9), 2);
  EXPECT_EQ(areas.maxLevel(), 7);
  // Each effect follows the effects its area set off, each special once: the lightning meets itself
  // in its row without going off again.
  EXPECT_EQ(areas.goneOff(), (std::vector<SpecialGoOff>{{BC_SKASA, 5, 3}, {BC_LIGHTING, 4, 5}, {BC_BOMB, 4, 3}}));

  // A chained special whose own wave is already later goes off from that wave.
  SpecialAreas late(b, [](int r, int c) { return r == 4 && c == 5 ? 4 : 0; });
  std::vector<RowCol> again;
  late.collideArea(BC_BOMB, 4, 3, 0, again);
  EXPECT_EQ(late.removeIndex(4, 0), 9);
  EXPECT_EQ(late.removeIndex(4, 9), 3);
}

TEST(DragonArea, ZigZagColumnUpToSixCellsAndRowZero) {
  struct Case {
    int row, column;
    std::vector<std::pair<int, int>> above;
  };
  const Case cases[] = {
      {3, 4, {{2, 5}, {1, 4}, {0, 5}}},                          // stops at row 0
      {5, 4, {{4, 5}, {3, 4}, {2, 5}, {1, 4}, {0, 5}}},          // odd row: right, left, right ...
      {8, 2, {{7, 2}, {6, 2}, {5, 2}, {4, 2}, {3, 2}, {2, 2}}},  // even row: six cells, no further
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(testing::Message() << "dragon at " << tc.row << "," << tc.column);
    TextBoard b = fullBoard({{{tc.row, tc.column}, 'd'}}, 10);
    SpecialAreas areas(b);
    std::vector<RowCol> list;
    areas.collideArea(BC_SKASA, tc.row, tc.column, 0, list);
    std::vector<RowCol> want{{tc.row, tc.column, 0}};
    int k = 1;
    for (auto [r, c] : tc.above) {
      want.push_back({r, c, k});
      want.push_back({r, c, k});
      ++k;
    }
    EXPECT_EQ(list, want);
  }

  // An empty cell of the column is named once and raises nothing.
  TextBoard holed = fullBoard({{{5, 4}, 'd'}, {{3, 4}, '.'}});
  SpecialAreas areas(holed);
  std::vector<RowCol> list;
  areas.dragonArea(5, 4, 0, list);
  EXPECT_EQ(timesNamed(list, 3, 4), 1);
  EXPECT_EQ(areas.raises().size(), 4u);
}

TEST(LightningArea, RightPartAtOnceLeftPartInWaves) {
  TextBoard b({"1111111111", "111111111", "111111e1.1", "111111111"});
  SpecialAreas areas(b);
  std::vector<RowCol> list;
  areas.collideArea(BC_LIGHTING, 2, 6, 0, list);
  const std::vector<RowCol> want{{2, 0, 6},  {2, 0, 6},  {2, 1, 5},  {2, 1, 5},  {2, 2, 4},  {2, 2, 4},
                                 {2, 3, 3},  {2, 3, 3},  {2, 4, 2},  {2, 4, 2},  {2, 5, 1},  {2, 5, 1},
                                 {2, 6, 0},  {2, 7, -1}, {2, 7, -1}, {2, 8, -1}, {2, 9, -1}, {2, 9, -1}};
  EXPECT_EQ(list, want);
  EXPECT_EQ(areas.goneOff(), (std::vector<SpecialGoOff>{{BC_LIGHTING, 2, 6}})) << "once, though its row holds it";
  for (int c = 6; c <= 9; ++c) EXPECT_EQ(getRemoveTime(areas.removeIndex(2, c)), 0.0f) << c;
  EXPECT_FLOAT_EQ(getRemoveTime(areas.removeIndex(2, 5)), 0.18f);
  EXPECT_FLOAT_EQ(getRemoveTime(areas.removeIndex(2, 2)), 0.55f);
  EXPECT_FLOAT_EQ(getRemoveTime(areas.removeIndex(2, 0)), 0.63f);

  // An odd row has nine cells.
  std::vector<RowCol> odd;
  SpecialAreas(b).lightningArea(3, 0, 0, odd);
  EXPECT_EQ(std::max_element(odd.begin(), odd.end(), [](auto& a, auto& c) { return a.column < c.column; })->column, 8);
}

TEST(SpecialAreas, OtherKindsAndCellsOffTheGridAddNothing) {
  TextBoard b = fullBoard({});
  SpecialAreas areas(b);
  std::vector<RowCol> list{{0, 0, 0}};
  EXPECT_FALSE(areas.collideArea(BC_ROCKET, 4, 3, 0, list));
  EXPECT_FALSE(areas.collideArea(11, 4, 3, 0, list));
  areas.bombArea(1, 9, 0, list);
  areas.dragonArea(-1, 0, 0, list);
  areas.lightningArea(0, 10, 0, list);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_TRUE(areas.goneOff().empty());
  EXPECT_EQ(areas.maxLevel(), -1);
}

TEST(BombArea, IceInReachIsClearedAndOnlyPlainBallsThaw) {
  // Ice (15) in ring 1 and in ring 3; a plain ball in ring 2 between them.
  TextBoard b({"1111111111", "111111111", "..........", ".........", "...af1f...", "........."});
  std::vector<RowCol> list;
  SpecialAreas(b).bombArea(4, 3, 0, list);
  EXPECT_TRUE(board::namesCell(list, 4, 4));   // cleared with the area, not thawed
  EXPECT_FALSE(board::namesCell(list, 4, 6));  // out of reach
  // The bomb ball thaws nothing. The near ice is cleared in ring 1, before the plain ball of ring 2,
  // which then gives the far ice its colour.
  EXPECT_TRUE(board::iceToThaw(b, 4, 3, BC_BOMB, true).empty());
  b.remove({{4, 4, 0}});
  EXPECT_EQ(board::iceToThaw(b, 4, 5, 1, true), (std::vector<RowCol>{{4, 6, 1}}));
}

// --- colour bubble -------------------------------------------------------------------------------

TEST(ColourBubble, ClearsEveryTouchingGroupWhateverItsSize) {
  // Colour bubble (11) at (3, 4): red (3) at (3, 3), blue (1) at (2, 4) and (2, 5).
  TextBoard b({"2222222222", "222222222", "....11....", "...3b...."});
  EXPECT_EQ(board::colourBubbleClearList(b, {3, 4, 0}),
            (std::vector<RowCol>{{3, 4, 0}, {3, 3, 1}, {3, 4, 0}, {2, 4, 1}, {2, 5, 1}}));

  // Kinds are taken as they are: a block (7) and a game-over ball (17) go too.
  TextBoard odd({"7h........", "b........"});
  EXPECT_EQ(board::colourBubbleClearList(odd, {1, 0, 2}),
            (std::vector<RowCol>{{1, 0, 2}, {0, 0, 3}, {1, 0, 2}, {0, 1, 3}}));
}

// --- neighbour tests -----------------------------------------------------------------------------

TEST(NeighbourTests, GameOverBeforeTheMatchHedgehogOnlyWithout) {
  // The shot is the red (3) at (2, 4); 'h' is a game-over ball (17), 'g' a hedgehog (16).
  struct Case {
    const char* name;
    const char* row1;
    const char* row2;
    bool match, over, stabbed;
  };
  const Case cases[] = {
      {"game-over next to a match", "000330000", "....3h....", true, true, false},
      {"game-over two cells away", "000330000", "....3.h...", true, false, false},
      {"hedgehog next to a match", "000330000", "....3g....", true, false, false},
      {"hedgehog without a match", "000000000", "....3g....", false, false, true},
      {"hedgehog two cells away", "000000000", "....3..g..", false, false, false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    TextBoard b({"0000000000", tc.row1, tc.row2});
    const bool cleared = !board::clearedGroup(board::findSameGroup(b, {2, 4, 0}, 3)).empty();
    EXPECT_EQ(cleared, tc.match);
    EXPECT_EQ(board::touchesGameOver(b, 2, 4), tc.over);
    EXPECT_EQ(board::stabbedByHedgehog(b, 2, 4, cleared), tc.stabbed);
  }
}

TEST(NeighbourTests, RowChangerTurnsItsWholeRow) {
  // Shot at (4, 4). A 23 ('n') above it in row 3 among plain balls, a lightning and a colour
  // bubble; a 20 ('k') below it comes later in neighbour order.
  TextBoard b({"0000000000", "000000000", "0000000000", "12e4n5b.6", "....0.....", "....k...."});
  auto change = board::rowChangeAround(b, 4, 4);
  ASSERT_TRUE(change.has_value());
  EXPECT_EQ(change->changer, (RowCol{3, 4, 0}));
  EXPECT_EQ(change->kind, 3);
  EXPECT_EQ(change->cells, (std::vector<RowCol>{{3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}, {3, 4, 0},
                                                {3, 5, 0}, {3, 6, 0}, {3, 8, 0}}));
  EXPECT_FALSE(board::rowChangeAround(b, 1, 0).has_value());
}

// --- rocket --------------------------------------------------------------------------------------

constexpr int kTop = 1200;

// A straight channel under column 4 (even rows) and columns 3, 4 (odd rows) hanging from three full
// rows; `lowest` is the channel's last row. A straight-up rocket at column 4 meets exactly these.
std::vector<std::string> channel(int lowest) {
  std::vector<std::string> rows{"1111111111", "111111111", "1111111111"};
  for (int r = 3; r <= lowest; ++r) rows.push_back(r % 2 ? "...11" : "....1");
  return rows;
}

TEST(Rocket, BurnsTenRowsFromItsFirstBallAndStopsAboveThem) {
  std::vector<std::string> rows = channel(12);
  rows[12] = "....11";  // (12, 5) hangs only from the channel
  TextBoard b(rows);
  auto flight = board::flyRocket(board::cellPosition(16, 4, kTop), {0, 1}, kTop, b);

  std::vector<RowCol> want;
  for (int r = 12; r >= 3; --r) {
    if (r % 2) want.push_back({r, 3, 0});
    want.push_back({r, 4, 0});
  }
  EXPECT_EQ(flight.burnt, want);  // rows 12 down to 3, the nearest ball of each
  EXPECT_TRUE(flight.stoppedByBall);
  EXPECT_EQ(flight.last.stopRow, 3);
  EXPECT_EQ(flight.last.row, 2);  // stopped on meeting (2, 4)
  EXPECT_EQ(flight.last.burnNum, 15);

  b.remove(flight.burnt);
  EXPECT_EQ(board::findFalling(b, b.occupied()), (std::vector<RowCol>{{12, 5, 0}}));
}

TEST(Rocket, ASpecialInItsWayGoesOffAndCountsOnce) {
  std::vector<std::string> rows = channel(12);
  rows[8] = "1...e....1";  // a lightning in the channel, two lone balls in its row
  TextBoard b(rows);
  auto flight = board::flyRocket(board::cellPosition(16, 4, kTop), {0, 1}, kTop, b);
  EXPECT_TRUE(board::namesCell(flight.burnt, 8, 0));
  EXPECT_TRUE(board::namesCell(flight.burnt, 8, 9));
  EXPECT_EQ(flight.last.burnNum, 15);
}

TEST(Rocket, LeavesAtTheCeilingOrAWallWhenNothingStopsIt) {
  // (11, 2) is out of reach when a rocket slanted 20° from column 0 enters row 11 and within reach
  // one frame later; a row is only looked at on entering it, so the rocket passes it by.
  std::vector<std::string> grazed(11, "");
  grazed.push_back("..1");
  const float s20 = std::sin(20 * 3.14159265f / 180), c20 = std::cos(20 * 3.14159265f / 180);
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int fromColumn;
    hx::Vec2 dir;
    int burnNum, stopRow;
    bool leavesAtCeiling;
  };
  const Case cases[] = {
      {"meets nothing", {"11........", "11.......", "11........"}, 4, {0, 1}, 0, -1, true},
      {"meets nothing on a slant", {"1111111111", "111111111"}, 4, {0.8f, 0.6f}, 0, -1, false},
      {"passes a ball it reaches only inside its row", grazed, 0, {s20, c20}, 0, -1, true},
      // First ball in row 5: the stop row would be −4, so it burns through to row 0 and out.
      {"first ball near the top", {"....1", "...11", "....1", "...11", "....1", "...11"}, 4, {0, 1}, 9, 0, true},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    TextBoard b(tc.rows);
    auto flight = board::flyRocket(board::cellPosition(16, tc.fromColumn, kTop), tc.dir, kTop, b);
    EXPECT_FALSE(flight.stoppedByBall);
    EXPECT_EQ(flight.last.burnNum, tc.burnNum);
    EXPECT_EQ(int(flight.burnt.size()), tc.burnNum);
    EXPECT_EQ(flight.last.stopRow, tc.stopRow);
    if (tc.leavesAtCeiling)
      EXPECT_GT(flight.end.y, board::ceilingY(kTop));
    else
      EXPECT_GT(flight.end.x, board::kRightWall);
  }
}

}  // namespace
}  // namespace hexpop
