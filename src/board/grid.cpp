#include "board/grid.h"

#include <cstdlib>

namespace hexpop {

void GetAround(int row, int column, std::vector<RowCol>& cells, int level) {
  if (!board::isValidCell(row, column)) return;
  const int side = row % 2 == 0 ? column - 1 : column + 1;
  const int candidates[6][2] = {{row, column - 1}, {row, column + 1}, {row - 1, column},
                                {row + 1, column}, {row - 1, side},   {row + 1, side}};
  for (const auto& c : candidates)
    if (board::isValidCell(c[0], c[1])) cells.push_back({c[0], c[1], level + 1});
}

namespace board {

hx::Vec2 cellPosition(int row, int column, int boardTop) {
  double x = (row % 2) * 35.0 + 70.0 * column + 45.0;
  double y = boardTop - (row * 70 * kSin60 + 35);
  return {float(x), float(y)};
}

RowCol nearestCell(double x, double y, int boardTop) {
  int r = int((boardTop - 35 - std::trunc(y)) / kRowPitch + 0.5);
  int e = std::abs(r % 2);
  int c = int((std::trunc(x) - 35 * e - 45) / 70 + 0.5);
  if (c > 9 - e) c = 9 - e;
  return {r, c, 0};
}

namespace {
int clampColumn(int row, int c) {
  int last = 9 - std::abs(row % 2);
  return c < 0 ? 0 : (c > last ? last : c);
}
}  // namespace

RowCol snapCell(double x, double y, int boardTop, const std::function<bool(int, int)>& occupied) {
  RowCol cell = nearestCell(x, y, boardTop);
  if (!occupied(cell.row, cell.column)) return cell;

  const hx::Vec2 taken = cellPosition(cell.row, cell.column, boardTop);
  const int r = cell.row + 1;
  int c = cell.column;
  int other;  // the lower neighbour on the far side of the taken ball
  if (r % 2 != 0) {
    other = c - 1;
    if (x < taken.x) std::swap(c, other);
  } else {
    other = c + 1;
    if (x > taken.x) std::swap(c, other);
  }
  c = clampColumn(r, c);
  if (!occupied(r, c)) return {r, c, 0};
  other = clampColumn(r, other);
  if (!occupied(r, other)) return {r, other, 0};
  // Both lower neighbours are taken (only possible on a board that was never played into): the free
  // cell of that row nearest to the shot.
  int best = -1;
  double bestDist = 0;
  for (int col = 0; col <= 9 - std::abs(r % 2); ++col) {
    if (occupied(r, col)) continue;
    double d = std::abs(cellPosition(r, col, boardTop).x - x);
    if (best < 0 || d < bestDist) {
      best = col;
      bestDist = d;
    }
  }
  if (best >= 0) return {r, best, 0};
  // A full row: one row further down, the same way.
  return snapCell(x, cellPosition(r, c, boardTop).y, boardTop, occupied);
}

ScrollStep scrollFor(int lowestRow, int scrollRow) {
  if (lowestRow < 9 && scrollRow == 0) return {scrollRow, 0, 0, false};
  int n = lowestRow - 8 > 0 ? lowestRow - 8 : 0;
  int delta = n - scrollRow;
  return {n, delta, std::abs(delta) * 0.12, true};
}

}  // namespace board
}  // namespace hexpop
