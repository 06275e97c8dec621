// The game's own 400 level files: each parses, holds only cells and kinds the game knows, hangs
// from the ceiling, sets as many pets as it has cages with a way in to each, brings the special
// kinds no earlier than the level that teaches them, and gives at least the shots the perfect player
// needed in its worst won game of the committed validation report.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/grid.h"
#include "board/level_play.h"
#include "frame/global_parameter.h"
#include "frame/tollgate_config.h"
#include "support/profile_fixture.h"

namespace hexpop::testing {
namespace {

constexpr int kLevels = 400;
using Board = std::map<int, std::map<int, int>>;

bool isKnownKind(int kind) { return (kind >= 0 && kind <= 17) || (kind >= 20 && kind <= 25); }

// Cells from which a shot can work its way to a ball: the open space under the board, through empty
// cells and balls that clearing or matching takes away (not blocks or game-over balls).
std::set<std::pair<int, int>> reachableCells(const Board& board) {
  auto code = [&](int r, int c) {
    auto row = board.find(r);
    if (row == board.end()) return -1;
    auto cell = row->second.find(c);
    return cell == row->second.end() ? -1 : cell->second;
  };
  const int below = board.empty() ? 0 : board.rbegin()->first + 1;
  std::set<std::pair<int, int>> seen;
  std::vector<std::pair<int, int>> walk;
  for (int c = 0; c < board::columnsInRow(below); ++c) walk.push_back({below, c}), seen.insert({below, c});
  for (size_t i = 0; i < walk.size(); ++i) {
    std::vector<RowCol> around;
    GetAround(walk[i].first, walk[i].second, around, 0);
    for (const RowCol& n : around) {
      if (n.row > below) continue;
      const int k = code(n.row, n.column);
      if (k >= 0 && (k % 100 == 7 || k % 100 == 17)) continue;
      if (seen.insert({n.row, n.column}).second) walk.push_back({n.row, n.column});
    }
  }
  return seen;
}

// Hanging from row 0 through touching balls.
bool allAttached(const Board& board) {
  std::set<std::pair<int, int>> seen;
  std::vector<std::pair<int, int>> walk;
  size_t balls = 0;
  for (const auto& [r, columns] : board) {
    balls += columns.size();
    if (r == 0)
      for (const auto& [c, code] : columns) walk.push_back({0, c}), seen.insert({0, c});
  }
  for (size_t i = 0; i < walk.size(); ++i) {
    std::vector<RowCol> around;
    GetAround(walk[i].first, walk[i].second, around, 0);
    for (const RowCol& n : around) {
      auto row = board.find(n.row);
      if (row == board.end() || !row->second.count(n.column)) continue;
      if (seen.insert({n.row, n.column}).second) walk.push_back({n.row, n.column});
    }
  }
  return seen.size() == balls;
}

// Worst need by level from the committed report's table (its last column).
std::map<int, int> reportedWorstNeed() {
  std::ifstream in(HEXPOP_SOURCE_DIR "/docs/levels.md");
  std::map<int, int> need;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("| ", 0) != 0 || line.size() < 3 || !std::isdigit(static_cast<unsigned char>(line[2]))) continue;
    std::vector<std::string> cols;
    std::stringstream s(line);
    std::string col;
    while (std::getline(s, col, '|')) cols.push_back(col);
    if (cols.size() < 3) continue;
    need[std::stoi(cols[1])] = std::stoi(cols.back());
  }
  return need;
}

class LevelFilesTest : public ProfileTest {};

TEST_F(LevelFilesTest, EveryLevelIsWellFormedAndWinnable) {
  profile().fillTollgatePos();
  ASSERT_EQ(profile().getTollgateCount(), size_t(kLevels));
  const std::map<int, int> worstNeed = reportedWorstNeed();
  ASSERT_EQ(worstNeed.size(), size_t(kLevels)) << "docs/levels.md should list every level";
  // The first level each kind may show on: blocks 11, lightning 16, ice 21, hedgehog 28, game-over 67,
  // row changers 77; pass-through, gold, bomb, colour bubble and water dragon from level 6.
  const std::map<int, int> firstLevelOfKind = {{7, 11},  {8, 6},   {9, 6},   {10, 6},  {11, 6},  {13, 6},
                                               {14, 16}, {15, 21}, {16, 28}, {17, 67}, {20, 77}, {21, 77},
                                               {22, 77}, {23, 77}, {24, 77}, {25, 77}};
  const std::map<int, int> firstLevelOfMarker = {{2, 37}, {3, 47}, {4, 55}};
  for (int level = 1; level <= kLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const STollgateConfig cfg = profile().getTollgateConfigByLevel(level, true);
    ASSERT_FALSE(cfg.targetBubble.empty()) << "no balls: the file is missing or does not parse";
    EXPECT_EQ(cfg.level, level);
    int pets = 0;
    for (const auto& [r, columns] : cfg.targetBubble)
      for (const auto& [c, code] : columns) {
        EXPECT_TRUE(board::isValidCell(r, c)) << "cell " << r << "," << c;
        const int kind = colourCodeKind(code), marker = code / 100;
        EXPECT_TRUE(isKnownKind(kind)) << "kind " << kind << " in " << r << "," << c;
        EXPECT_LE(marker, 4) << "code " << code;
        if (marker >= 1) {
          EXPECT_LE(kind, marker == 1 ? 15 : 6) << "a marker on kind " << kind;
        }
        if (auto it = firstLevelOfKind.find(kind); it != firstLevelOfKind.end()) {
          EXPECT_GE(level, it->second) << "kind " << kind << " before its level";
        }
        if (auto it = firstLevelOfMarker.find(marker); it != firstLevelOfMarker.end()) {
          EXPECT_GE(level, it->second) << "marker " << marker << " before its level";
        }
        pets += marker == 1;
      }
    EXPECT_GE(pets, 1);
    EXPECT_EQ(cfg.iCount, pets) << "every cage must count towards the goal, and only cages";
    EXPECT_TRUE(allAttached(cfg.targetBubble)) << "a ball hangs from nothing";
    const auto reachable = reachableCells(cfg.targetBubble);
    for (const auto& [r, columns] : cfg.targetBubble)
      for (const auto& [c, code] : columns)
        if (code / 100 == 1) {
          EXPECT_TRUE(reachable.count({r, c})) << "the pet in " << r << "," << c << " is walled in";
        }
    const int shots = board::startingShots(level, cfg.fireBubble);
    ASSERT_TRUE(worstNeed.count(level));
    EXPECT_GE(shots, worstNeed.at(level)) << "fewer shots than the bot needed in its hardest won game";
  }
}

}  // namespace
}  // namespace hexpop::testing
