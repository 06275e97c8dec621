/*
 * Derives counts, row limits and mirrored cells from a level's sparse cell map, and converts the
 * level to and from the catalogue's form.
 */
#include "editor/edit_level.h"

#include <algorithm>

#include "frame/grid_rules.h"

namespace hexpop::editor {

int EditLevel::petCount() const {
  int pets = 0;
  for (const auto& [cell, code] : cells) pets += colourCodeMarker(code) == BubbleMarker::Pet;
  return pets;
}

int EditLevel::lowestRow() const { return cells.empty() ? -1 : cells.rbegin()->first.first; }

// Lowest row 12 shows 15 rows; an empty board gives 2, raised to 4; row 50 gives 51, since the
// upper limit grows to keep that ball's row.
int rowsFor(const EditLevel& level) {
  const int lowest = level.lowestRow();
  return std::clamp(lowest + 3, kMinRows, std::max(kMaxRows, lowest + 1));
}

// In row 0, column 2 becomes 7.
Cell mirrorCell(Cell c) { return {c.first, board::columnsInRow(c.first) - 1 - c.second}; }

STollgateConfig toTollgateConfig(const EditLevel& level) {
  STollgateConfig c;
  c.level = level.number;
  c.fireBubble = level.shots;
  c.iCount = level.petCount();
  for (const auto& [cell, code] : level.cells) c.targetBubble[cell.first][cell.second] = code;
  return c;
}

EditLevel fromTollgateConfig(int number, const STollgateConfig& config) {
  EditLevel e;
  e.number = number;
  e.shots = config.fireBubble;
  for (const auto& [row, columns] : config.targetBubble)
    for (const auto& [column, code] : columns) e.cells[{row, column}] = code;
  e.rows = rowsFor(e);
  return e;
}

}  // namespace hexpop::editor
