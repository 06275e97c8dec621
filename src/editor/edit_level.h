#pragma once
// The level being edited, as a plain value: its number, the shots it gives and the balls it starts
// with (row → column → colour code, as the level files store them). The goal is not stored: it is
// the number of pets on the board, so it can never disagree with what the board holds.
#include <map>
#include <utility>

#include "frame/tollgate_config.h"

namespace hexpop::editor {

using Cell = std::pair<int, int>;  // row, column; 0-based from the ceiling and the left

struct EditLevel {
  int number = 1;
  int shots = 20;
  int rows = 10;                  // rows shown for painting; never fewer than the lowest ball needs
  std::map<Cell, int> cells;      // colour codes: kind + 100 × marker

  int petCount() const;
  int lowestRow() const;          // -1 on an empty board
  bool operator==(const EditLevel&) const = default;
};

// Rows to show for painting: three free rows under the lowest ball, within the field's limits (a
// deeper ball still gets its row).
int rowsFor(const EditLevel& level);

// The cell mirrored about the board's vertical middle (its own row: 10 cells in even rows, 9 in odd).
Cell mirrorCell(Cell c);

// What the game's catalogue holds for this level (iCount counted from the board).
STollgateConfig toTollgateConfig(const EditLevel& level);
EditLevel fromTollgateConfig(int number, const STollgateConfig& config);

// The markers a brush can put on a ball; only plain colours carry one.
inline int colourCode(int kind, BubbleMarker marker) { return kind + 100 * int(marker); }

constexpr int kMinRows = 4;
constexpr int kMaxRows = 40;
constexpr int kMinShots = 1;
constexpr int kMaxShots = 99;

}  // namespace hexpop::editor
