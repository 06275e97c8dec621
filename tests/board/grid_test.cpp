/*
 * Pins down the board's geometry: neighbours, cell centres, hit distances, the cell a shot settles
 * in and scrolling. No scene is needed, since the functions take plain numbers and snapCell asks
 * about taken cells through a callable that each test supplies. Even rows have ten columns and odd
 * rows nine, shifted right by half a cell, which is why most cases come in an even and an odd
 * form.
 */
#include "board/grid.h"

#include <gtest/gtest.h>

#include <set>

namespace hexpop {
namespace {

using board::cellPosition;

TEST(GetAround, EdgesOddRowsAndInvalidCells) {
  struct Case {
    int row, column, level;
    std::vector<RowCol> want;
  };
  // The order of the neighbours matters, as whole vectors are compared: left and right, then the
  // same column above and below, then the shifted column above and below. That shifted column is
  // one less in even rows and one more in odd rows. Each neighbour carries the given level plus
  // one, and cells off the board yield nothing.
  const Case cases[] = {
      {0, 0, 0, {{0, 1, 1}, {1, 0, 1}}},
      {1, 8, 2, {{1, 7, 3}, {0, 8, 3}, {2, 8, 3}, {0, 9, 3}, {2, 9, 3}}},
      {0, 10, 0, {}},
      {1, 9, 0, {}},
      {-1, 0, 0, {}},
      {2, 4, 0, {{2, 3, 1}, {2, 5, 1}, {1, 4, 1}, {3, 4, 1}, {1, 3, 1}, {3, 3, 1}}},
  };
  for (const auto& c : cases) {
    std::vector<RowCol> got;
    GetAround(c.row, c.column, got, c.level);
    EXPECT_EQ(got, c.want) << c.row << "," << c.column;
  }
  std::vector<RowCol> acc{{5, 5, 0}};
  GetAround(0, 0, acc, 0);
  EXPECT_EQ(acc.size(), 3u);  // appends, never clears
}

TEST(CellPosition, EvenAndOddRows) {
  const int top = 1000;
  // Columns are 70 apart and the first centre lies 35 below the top. Odd rows start at 45 + 35 =
  // 80, and column 9 of an even row lands on 45 + 9 * 70 = 675, the right wall.
  EXPECT_EQ(cellPosition(0, 0, top), hx::Vec2(45, 965));
  hx::Vec2 p = cellPosition(1, 0, top);
  EXPECT_FLOAT_EQ(p.x, 80);
  EXPECT_FLOAT_EQ(p.y, float(1000 - 95.60318876446411));
  EXPECT_FLOAT_EQ(cellPosition(0, 9, top).x, board::kRightWall);
}

TEST(HitRadius, BordersOfTheThreeRadii) {
  const hx::Vec2 ball(300, 500);
  struct Case {
    float distance;
    bool flight, aimWhileFlying, aim;
  };
  // The distances fall between the radii, so each row changes the answer for one of them: flight
  // ends before 66, aim before 69, and aim while flying before 70.
  const Case cases[] = {{64.7f, true, true, true}, {66.0f, false, true, true}, {69.0f, false, true, false},
                        {70.0f, false, false, false}};
  for (const auto& c : cases) {
    hx::Vec2 p(ball.x + c.distance, ball.y);
    EXPECT_EQ(board::withinRadius(p, ball, board::hitRadius(true, 1)), c.flight) << c.distance;
    EXPECT_EQ(board::withinRadius(p, ball, board::hitRadius(false, 1)), c.aimWhileFlying) << c.distance;
    EXPECT_EQ(board::withinRadius(p, ball, board::hitRadius(false, 2)), c.aim) << c.distance;
  }
  EXPECT_TRUE(board::isCollisionWithBorder({44.9f, 0}));
  // The walls themselves are still inside: only x below 45 or above 675 counts as a hit.
  EXPECT_FALSE(board::isCollisionWithBorder({45, 0}));
  EXPECT_TRUE(board::isCollisionWithBorder({675.1f, 0}));
}

TEST(Snap, WallsAndClampAtColumnNine) {
  const int top = 1000;
  auto none = [](int, int) { return false; };
  double evenY = cellPosition(2, 0, top).y, oddY = cellPosition(3, 0, top).y;
  EXPECT_EQ(board::snapCell(700, evenY, top, none), (RowCol{2, 9, 0}));
  EXPECT_EQ(board::snapCell(700, oddY, top, none), (RowCol{3, 8, 0}));
  EXPECT_EQ(board::snapCell(20, evenY, top, none), (RowCol{2, 0, 0}));
  EXPECT_EQ(board::snapCell(20, oddY, top, none), (RowCol{3, 0, 0}));
}

TEST(Snap, OntoOccupiedCellsGoesToTheLowerNeighbourOnTheShotsSide) {
  const int top = 1000;
  struct Case {
    int row, column;
    float dx;  // shot's x relative to the taken ball
    RowCol want;
  };
  // The lower neighbours of an even row are column - 1 and column, those of an odd row column and
  // column + 1. A shot dead centre goes left. From (2, 9) the right side would be (3, 9), which
  // does not exist, so the shot takes (3, 8).
  const Case cases[] = {{2, 4, -10, {3, 3, 0}}, {2, 4, 10, {3, 4, 0}}, {3, 4, -10, {4, 4, 0}},
                        {3, 4, 0, {4, 4, 0}},   {3, 4, 10, {4, 5, 0}}, {2, 9, 10, {3, 8, 0}}};
  for (const auto& c : cases) {
    std::set<std::pair<int, int>> taken{{c.row, c.column}};
    auto occupied = [&](int r, int col) { return taken.count({r, col}) > 0; };
    hx::Vec2 b = cellPosition(c.row, c.column, top);
    EXPECT_EQ(board::snapCell(b.x + c.dx, b.y, top, occupied), c.want) << c.row << "," << c.column << " " << c.dx;
  }
}

TEST(Snap, NeverOverwritesAStoredBall) {
  const int top = 1000;
  // (2,4) and both of its lower neighbours are taken: the other side, then the nearest free cell.
  std::set<std::pair<int, int>> taken{{2, 4}, {3, 3}};
  auto occupied = [&](int r, int c) { return taken.count({r, c}) > 0; };
  hx::Vec2 b = cellPosition(2, 4, top);
  EXPECT_EQ(board::snapCell(b.x - 10, b.y, top, occupied), (RowCol{3, 4, 0}));
  taken.insert({3, 4});
  RowCol free = board::snapCell(b.x - 10, b.y, top, occupied);
  EXPECT_EQ(free.row, 3);
  EXPECT_FALSE(occupied(free.row, free.column));
  // Columns 2 and 5 are equally far from the taken ball at (2, 4), so either is accepted.
  EXPECT_TRUE(free.column == 2 || free.column == 5);
}

TEST(Scroll, LowestRowsOfEightAndTwelveAndBack) {
  auto s = board::scrollFor(8, 0);
  EXPECT_FALSE(s.moves);
  // The first argument is the lowest occupied row, the second the current scroll row. Row 12 needs
  // four rows of scrolling to sit where row 8 does unscrolled, at 0.12 s a row; a negative delta
  // scrolls back.
  s = board::scrollFor(12, 0);
  EXPECT_TRUE(s.moves);
  EXPECT_EQ(s.newScrollRow, 4);
  EXPECT_EQ(s.delta, 4);
  EXPECT_DOUBLE_EQ(s.seconds, 0.48);
  EXPECT_DOUBLE_EQ(s.delta * board::kRowPitch, 4 * 60.60318876446411);
  s = board::scrollFor(8, 4);  // rows 9..12 cleared
  EXPECT_TRUE(s.moves);
  EXPECT_EQ(s.newScrollRow, 0);
  EXPECT_EQ(s.delta, -4);
}

}  // namespace
}  // namespace hexpop
