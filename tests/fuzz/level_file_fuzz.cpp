// Feeds arbitrary bytes to the level-file reader; whatever board it accepts must be in the grid.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/log.h"
#include "frame/level_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    hx::setLogSink([](hx::LogLevel, const std::string&, const std::string&) {});
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  hexpop::STollgateConfig entry;
  hexpop::readLevelFile(text, "fuzz/level.json", entry);
  for (const auto& [row, cols] : entry.targetBubble)
    for (const auto& [col, code] : cols)
      if (row < 0 || col < 0 || col > 9 || code < 0) __builtin_trap();
  return 0;
}
