#pragma once
// A board written as rows of characters, row 0 first: '.' is an empty cell, a digit is its kind and a
// letter a kind from 10 up ('a' = 10, 'b' = 11, ... 'p' = 25). Cells past the end of a row's text,
// or past the end of the row itself (column 9 of an odd row), are empty.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/grid.h"
#include "board/match_rules.h"

namespace hexpop::test {

class TextBoard {
 public:
  explicit TextBoard(std::vector<std::string> rows) : rows_(std::move(rows)) {}

  int operator()(int r, int c) const {
    if (!board::isValidCell(r, c) || removed_.count({r, c})) return board::kEmpty;
    if (r >= int(rows_.size()) || c >= int(rows_[r].size())) return board::kEmpty;
    char ch = rows_[r][c];
    if (ch == '.') return board::kEmpty;
    return ch >= 'a' ? 10 + (ch - 'a') : ch - '0';
  }

  // Every ball, rows then columns ascending, level 0.
  std::vector<RowCol> occupied() const {
    std::vector<RowCol> out;
    for (int r = 0; r < int(rows_.size()); ++r)
      for (int c = 0; c < int(rows_[r].size()); ++c)
        if ((*this)(r, c) != board::kEmpty) out.push_back({r, c, 0});
    return out;
  }

  // Takes the listed cells off the board, as clearing them would.
  void remove(const std::vector<RowCol>& cells) {
    for (const RowCol& e : cells) removed_.insert({e.row, e.column});
  }

 private:
  std::vector<std::string> rows_;
  std::set<std::pair<int, int>> removed_;
};

}  // namespace hexpop::test
