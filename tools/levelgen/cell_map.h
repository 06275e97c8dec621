#pragma once
// One level's starting balls while it is being designed: board cell (0-based row, column) → colour
// code (kind + 100 × marker), with the grid's geometry at the design screen of 720 × 1280.
#include <map>
#include <utility>
#include <vector>

namespace levelgen {

using Cell = std::pair<int, int>;  // (row, column), 0-based
using CellMap = std::map<Cell, int>;

constexpr int columnsInRow(int row) { return row % 2 == 0 ? 10 : 9; }
// Centre x of a cell on the 720-wide screen; rows are offset by half a ball.
constexpr double cellX(int row, int column) { return (row % 2) * 35.0 + 70.0 * column + 45.0; }
// The mirror image of a column across the screen's middle.
constexpr int mirrorColumn(int row, int column) { return columnsInRow(row) - 1 - column; }
// Horizontal place in −1 (left wall) .. 1 (right wall).
constexpr double across(int row, int column) { return (cellX(row, column) - 360.0) / 315.0; }

// The six neighbours of a cell that lie on the grid.
std::vector<Cell> neighbours(Cell cell);
// The balls that hang from row 0 through touching balls.
std::vector<Cell> attachedCells(const CellMap& cells);
// Drops every ball that does not hang from row 0.
void dropLoose(CellMap& cells);
// The lowest occupied row; −1 for an empty map.
int lowestRow(const CellMap& cells);

}  // namespace levelgen
