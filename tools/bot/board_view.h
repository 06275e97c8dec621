#pragma once
// What the bot sees of the board before a shot: each occupied cell's kind and marker, read from the
// running play layer. The shot planner works on this copy, never on the game's balls. Cells are kept
// in a dense grid (ten to a row) so the planner's many look-ups cost nothing.
#include <set>
#include <utility>
#include <vector>

#include "board/grid.h"
#include "board/match_rules.h"

namespace hexpop {
class GameManager;
}

namespace hexpop::bot {

struct CellInfo {
  int kind = board::kEmpty;
  bool pet = false;
  bool pirate = false;
  bool addShots = false;
  bool original = false;  // on the board since the level began (not a ball the bot shot there)
};

class BoardView {
 public:
  int boardTop = 0;

  // The ball in a cell, or null.
  const CellInfo* find(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column > 9) return nullptr;
    const CellInfo& c = grid_[size_t(row) * 10 + size_t(column)];
    return c.kind == board::kEmpty ? nullptr : &c;
  }
  CellInfo* find(int row, int column) { return const_cast<CellInfo*>(std::as_const(*this).find(row, column)); }
  int kindAt(int row, int column) const {
    const CellInfo* c = find(row, column);
    return c ? c->kind : board::kEmpty;
  }
  bool occupied(int row, int column) const { return find(row, column) != nullptr; }
  void put(int row, int column, const CellInfo& info);
  void erase(int row, int column);
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The lowest occupied row, 0 for an empty board.
  int lowestRow() const;
  // Rows the grid holds (occupied or not); rows at and beyond are empty.
  int rows() const { return rows_; }
  // Every occupied cell, rows then columns ascending, level 0.
  std::vector<RowCol> occupiedCells() const;

  // The play layer's board; cells in `originals` are marked as the level's own balls.
  static BoardView read(const GameManager& gm, const std::set<std::pair<int, int>>& originals);

 private:
  std::vector<CellInfo> grid_;
  int rows_ = 0;
  int count_ = 0;
};

}  // namespace hexpop::bot
