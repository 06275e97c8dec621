// Feeds arbitrary bytes to the level-position reader and the map-position field reader.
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
  auto list = hexpop::readTollgatePositions(text, "fuzz/allTollgatePosition.json");
  if (list.size() > size) __builtin_trap();  // every entry takes at least a byte of the file
  hx::Vec2 pos;
  hexpop::parseMapPosition(std::string(text.substr(0, 64)), pos);
  return 0;
}
