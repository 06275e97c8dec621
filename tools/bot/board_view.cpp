#include "board_view.h"

#include "board/bubble.h"
#include "board/match_rules.h"
#include "play/game_manager.h"

namespace hexpop::bot {

int BoardView::kindAt(int row, int column) const {
  auto it = cells.find({row, column});
  return it == cells.end() ? board::kEmpty : it->second.kind;
}

std::vector<RowCol> BoardView::occupiedCells() const {
  std::vector<RowCol> out;
  out.reserve(cells.size());
  for (const auto& [cell, info] : cells) out.push_back({cell.first, cell.second, 0});
  return out;
}

BoardView BoardView::read(const GameManager& gm, const std::set<std::pair<int, int>>& originals) {
  BoardView view;
  view.boardTop = gm.boardTop;
  for (const auto& [row, columns] : gm.bubbleMap)
    for (const auto& [column, ball] : columns) {
      if (!ball) continue;
      CellInfo info;
      info.kind = int(ball->getBubbleColor());
      info.pet = ball->getBChongwu();
      info.pirate = ball->getBHaiDao();
      info.addShots = ball->getBAdd();
      info.original = originals.count({row, column}) != 0;
      view.cells[{row, column}] = info;
    }
  return view;
}

}  // namespace hexpop::bot
