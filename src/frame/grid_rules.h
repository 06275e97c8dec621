#pragma once
// The shape of the board grid: rows of 10 cells (even rows) and 9 cells (odd rows), counted from the
// ceiling down. Level files, the board and the rules all use these limits.
namespace hexpop::board {

constexpr int kMaxRows = 10000;  // row indices 0..9999

// Cells in a row: 10 in even rows, 9 in odd rows.
constexpr int columnsInRow(int row) { return 10 - (row % 2 == 0 ? 0 : 1); }

// Whether (row, column), both 0-based, is a cell of the grid at all.
constexpr bool isValidCell(int row, int column) {
  return row >= 0 && row < kMaxRows && column >= 0 && column < columnsInRow(row);
}

}  // namespace hexpop::board
