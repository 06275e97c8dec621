#pragma once
// What the bot sees of the board before a shot: each occupied cell's kind and marker, read from the
// running play layer. The shot planner works on this copy, never on the game's balls.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "board/grid.h"

namespace hexpop {
class GameManager;
}

namespace hexpop::bot {

struct CellInfo {
  int kind = 0;
  bool pet = false;
  bool pirate = false;
  bool addShots = false;
  bool original = false;  // on the board since the level began (not a ball the bot shot there)
};

struct BoardView {
  std::map<std::pair<int, int>, CellInfo> cells;
  int boardTop = 0;

  // The kind in a cell, or board::kEmpty.
  int kindAt(int row, int column) const;
  bool occupied(int row, int column) const { return cells.count({row, column}) != 0; }
  // Every occupied cell, rows then columns ascending, level 0.
  std::vector<RowCol> occupiedCells() const;

  // The play layer's board; cells in `originals` are marked as the level's own balls.
  static BoardView read(const GameManager& gm, const std::set<std::pair<int, int>>& originals);
};

}  // namespace hexpop::bot
