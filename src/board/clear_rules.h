#pragma once
// What a clear does besides removing balls: points of falling balls, the shots that pirates take and
// add-shots balls give, the ice a cleared ball thaws, the praise a big clear earns and the shake
// around the landing point. Plain functions over board data; `kindAt(row, column)` answers the kind
// of the ball in a cell, or kEmpty.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/grid.h"
#include "board/match_rules.h"

namespace hexpop::board {

// A falling ball is worth double once every pet is free (the level is won and the board drops).
constexpr int fallPointsPerBall(int combo, bool won) { return pointsPerBall(combo) * (won ? 2 : 1); }

// A pirate costs three shots, but the count never goes below 0.
constexpr int shotsAfterPirate(int shots) { return shots <= 3 ? 0 : shots - 3; }

// An add-shots ball gives three shots; at 0 shots the cannon is empty and must be reloaded first.
struct AddShots {
  bool reloadCannon;
  int shots;
};
constexpr AddShots shotsAfterAddBall(int shots) { return {shots == 0, shots + 3}; }

// The ice balls that a ball of clearedKind at cell thaws into its own colour: the ice neighbours of a
// plain ball cleared by a landing (withIce). Specials, rocket burns and pass-through hits thaw nothing.
template <class KindAt>
std::vector<RowCol> iceToThaw(const KindAt& kindAt, int row, int column, int clearedKind, bool withIce) {
  std::vector<RowCol> ice;
  if (!withIce || !isPlainColour(clearedKind)) return ice;
  std::vector<RowCol> around;
  GetAround(row, column, around, 0);
  for (const RowCol& n : around)
    if (kindAt(n.row, n.column) == BC_ICE) ice.push_back(n);
  return ice;
}

// The praise of a landing: a sound for a big clear (7, 10, 15 balls and more) and one for a big fall
// (7 balls and more); the picture is the fall's when there is one. Empty texts: nothing.
struct Praise {
  std::vector<std::string> sounds;
  std::string picture;
};
Praise praiseFor(int cleared, int fallen);

// One ball of the shake around a landing: pushed by (dx, dy) away from the landing point.
struct ShakeStep {
  int row, column;
  int dx, dy;
};
// The shot's own nudge: left in the first seven columns, right in the others.
constexpr int shotShakeDx(int column) { return column < 7 ? -10 : 10; }

// The balls that shake around a shot landed at (row, column), up to three steps away through
// occupied cells, in the order they are nudged; the shot's own cell is left out.
template <class KindAt>
std::vector<ShakeStep> shakeAround(const KindAt& kindAt, int row, int column) {
  auto held = [&](const RowCol& e) { return kindAt(e.row, e.column) != kEmpty; };
  std::vector<RowCol> ring1;
  GetAround(row, column, ring1, 0);
  std::vector<RowCol> cells = ring1;
  for (const RowCol& a : ring1) {
    if (!held(a)) continue;
    std::vector<RowCol> ring2;
    GetAround(a.row, a.column, ring2, 0);
    for (const RowCol& b : ring2)
      if (held(b)) GetAround(b.row, b.column, cells, 0);
    cells.insert(cells.end(), ring2.begin(), ring2.end());
  }
  std::vector<ShakeStep> steps;
  std::set<std::pair<int, int>> done{{row, column}};
  for (const RowCol& e : cells) {
    if (!done.insert({e.row, e.column}).second || !held(e)) continue;
    int dy = e.row > row ? -10 : (e.row == row ? 0 : 10);  // rows count downwards, y upwards
    int dx = e.column > column ? 10 : (e.column == column ? 0 : -10);
    steps.push_back({e.row, e.column, dx, dy});
  }
  return steps;
}

}  // namespace hexpop::board
