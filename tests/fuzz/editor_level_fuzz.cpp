// Feeds arbitrary bytes to the editor's level reader: whatever it keeps lies in the grid and is a
// ball kind, and writing it gives a file that both readers take whole and to the same board.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/level_writer.h"
#include "engine/io/log.h"
#include "frame/level_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    hx::setLogSink([](hx::LogLevel, const std::string&, const std::string&) {});
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const hexpop::editor::LoadedLevel loaded = hexpop::editor::readLevelForEdit(text, 5);
  for (const auto& [cell, code] : loaded.level.cells)
    if (cell.first < 0 || cell.second < 0 || cell.second > 9 || code < 0) __builtin_trap();
  const std::string written = hexpop::editor::levelFileText(loaded.level);
  const hexpop::editor::LoadedLevel again = hexpop::editor::readLevelForEdit(written, 5);
  if (again.level.cells != loaded.level.cells || again.level.shots != loaded.level.shots) __builtin_trap();
  // The goal is written from the board, so it never disagrees with it.
  for (const std::string& d : again.dropped) (void)d, __builtin_trap();
  hexpop::STollgateConfig game;
  if (!hexpop::readLevelFile(written, "fuzz/level.json", game)) __builtin_trap();
  if (game.targetBubble != hexpop::editor::toTollgateConfig(loaded.level).targetBubble) __builtin_trap();
  return 0;
}
