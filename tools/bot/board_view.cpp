/*
 * Keeps a plain copy of the board: read fills it through put, and put and erase keep count_ equal
 * to the number of non-empty cells.
 */
#include "board_view.h"

#include "board/bubble.h"
#include "play/game_manager.h"

namespace hexpop::bot {

void BoardView::put(int row, int column, const CellInfo& info) {
  // Column 10 would index the next row's first cell, and an empty kind would be counted as a ball.
  if (row < 0 || column < 0 || column > 9 || info.kind == board::kEmpty) return;
  if (row >= rows_) {
    rows_ = row + 1;
    // The fixed width keeps old cells in place; a first ball in row 4 makes 50 cells.
    grid_.resize(size_t(rows_) * 10);
  }
  CellInfo& c = grid_[size_t(row) * 10 + size_t(column)];
  if (c.kind == board::kEmpty) ++count_;
  c = info;
}

void BoardView::erase(int row, int column) {
  if (CellInfo* c = find(row, column)) {
    *c = CellInfo{};
    --count_;
  }
}

int BoardView::lowestRow() const {
  // erase never shrinks rows_, so the last rows may be empty.
  for (int r = rows_ - 1; r >= 0; --r)
    for (int c = 0; c < 10; ++c)
      if (grid_[size_t(r) * 10 + size_t(c)].kind != board::kEmpty) return r;
  return 0;
}

std::vector<RowCol> BoardView::occupiedCells() const {
  std::vector<RowCol> out;
  out.reserve(size_t(count_));
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < 10; ++c)
      if (grid_[size_t(r) * 10 + size_t(c)].kind != board::kEmpty) out.push_back({r, c, 0});
  return out;
}

BoardView BoardView::read(const GameManager& gm, const std::set<std::pair<int, int>>& originals) {
  BoardView view;
  view.boardTop = gm.state().boardTop;
  for (const auto& [row, columns] : gm.state().bubbleMap)
    for (const auto& [column, ball] : columns) {
      if (!ball) continue;
      CellInfo info;
      info.kind = int(ball->getBubbleColor());
      info.pet = ball->getBChongwu();
      info.pirate = ball->getBHaiDao();
      info.addShots = ball->getBAdd();
      // The game loop drops emptied cells from originals, so a ball shot there later is unmarked.
      info.original = originals.count({row, column}) != 0;
      view.put(row, column, info);
    }
  return view;
}

}  // namespace hexpop::bot
