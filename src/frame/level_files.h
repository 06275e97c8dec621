#pragma once
// Readers of the level-position file and the level files. They take the file's text, so that tests
// and the fuzzer can feed them anything; every problem is reported in one log line naming the file.
#include <string>
#include <string_view>
#include <vector>

#include "frame/tollgate_config.h"

namespace hexpop {

// The entries of "config/allTollgatePosition.json", in list order. Nothing when the text is not
// JSON, the root is not an object, or "tollgatePos" is not an array.
std::vector<STollgateConfig> readTollgatePositions(std::string_view json, const std::string& fileName);

// Fills iCount, fireBubble and targetBubble of `entry` from a level file. Absent keys keep the
// entry's values; a text that is not a JSON object leaves the entry unchanged. Cells outside the
// grid are dropped. Returns false when the file could not be used at all.
bool readLevelFile(std::string_view json, const std::string& fileName, STollgateConfig& entry);

// The deepest row a level file may fill; the game's levels use fewer than 20. A cell far below
// (row 1000) would cost minutes of empty set-up before the board is seen.
constexpr int kMaxLevelRows = 100;

// Why the board a level file sets could never end, or "" when it can: no balls, no pets to free or
// more to free than the board holds, or a cell deeper than kMaxLevelRows. The map and the level both
// decide by this, and both by the shots the level gives (the board rules' startingShots, which
// count the bonus shots of the later levels), never by the file's number alone.
std::string whyUnplayable(const STollgateConfig& entry);

// Reads a level file into `entry` only when its board can end; otherwise one log line naming the
// file and why, and the entry stays as it was (as for a missing file).
bool readPlayableLevelFile(std::string_view json, const std::string& fileName, STollgateConfig& entry);

// "x,y" → (x, y) when the text splits into exactly two non-empty pieces at commas (each read as a
// leading decimal integer); false otherwise.
bool parseMapPosition(const std::string& text, hx::Vec2& out);

}  // namespace hexpop
