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

// "x,y" → (x, y) when the text splits into exactly two non-empty pieces at commas (each read as a
// leading decimal integer); false otherwise.
bool parseMapPosition(const std::string& text, hx::Vec2& out);

}  // namespace hexpop
