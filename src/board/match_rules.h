#pragma once
// Which balls a landing clears and which fall: plain functions over the board's kinds. `kindAt(row,
// column)` answers the kind of the ball in a cell, or kEmpty.
#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "board/grid.h"
#include "frame/bubble_color.h"

namespace hexpop::board {

constexpr int kEmpty = -1;

// The group of `kind` around start, breadth first, ring by ring; the colour bubble joins any group.
// Each cell carries its ring (start's level + distance). Start is always the first entry.
template <class KindAt>
std::vector<RowCol> findSameGroup(const KindAt& kindAt, RowCol start, int kind) {
  std::vector<RowCol> list{start};
  std::set<std::pair<int, int>> seen{{start.row, start.column}};
  std::vector<RowCol> around;
  for (size_t i = 0; i < list.size(); ++i) {
    around.clear();
    RowCol e = list[i];
    GetAround(e.row, e.column, around, e.level);
    for (const RowCol& n : around) {
      int k = kindAt(n.row, n.column);
      if (k == kEmpty || (k != kind && k != BC_MORE_COLOR)) continue;
      if (!seen.insert({n.row, n.column}).second) continue;
      list.push_back(n);
    }
  }
  return list;
}

// Every ball not hanging from row 0 through touching balls, rows then columns ascending, level 0.
// `rows` lists every occupied cell as (row, column) in that order.
template <class KindAt>
std::vector<RowCol> findFalling(const KindAt& kindAt, const std::vector<RowCol>& occupied) {
  std::set<std::pair<int, int>> attached;
  std::vector<RowCol> walk;
  for (int c = 0; c <= 9; ++c)
    if (kindAt(0, c) != kEmpty && attached.insert({0, c}).second) walk.push_back({0, c, 0});
  std::vector<RowCol> around;
  for (size_t i = 0; i < walk.size(); ++i) {
    around.clear();
    GetAround(walk[i].row, walk[i].column, around, 0);
    for (const RowCol& n : around)
      if (kindAt(n.row, n.column) != kEmpty && attached.insert({n.row, n.column}).second) walk.push_back(n);
  }
  std::vector<RowCol> falling;
  for (const RowCol& cell : occupied)
    if (!attached.count({cell.row, cell.column})) falling.push_back({cell.row, cell.column, 0});
  return falling;
}

// Points of each cleared or fallen ball.
constexpr int pointsPerBall(int combo) { return combo * 2 + 8; }

// --- Assembling a landing's clear list ----------------------------------------------------------

// Whether list names (row, column), whatever the level.
inline bool namesCell(const std::vector<RowCol>& list, int row, int column) {
  return std::any_of(list.begin(), list.end(),
                     [&](const RowCol& e) { return e.row == row && e.column == column; });
}

// A same-colour group clears only from three balls, the shot included; a smaller one clears nothing.
inline std::vector<RowCol> clearedGroup(std::vector<RowCol> group) {
  if (group.size() < 3) group.clear();
  return group;
}

// Appends the entries of area whose cell list does not name yet, checked as list grows, so an area
// that names a cell twice adds it once. The area's own order and levels are kept.
inline void appendNewCells(std::vector<RowCol>& list, const std::vector<RowCol>& area) {
  for (const RowCol& e : area)
    if (!namesCell(list, e.row, e.column)) list.push_back(e);
}

}  // namespace hexpop::board
