// Feeds arbitrary bytes to the property-list reader, and what it reads back through the writer.
#include <cstddef>
#include <cstdint>

#include "engine/io/log.h"
#include "engine/io/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    hx::setLogSink([](hx::LogLevel, const std::string&, const std::string&) {});
    return true;
  }();
  (void)quiet;
  hx::ValueMap map = hx::parsePlistValueMap(reinterpret_cast<const char*>(data), size, "fuzz.plist");
  if (!map.empty()) {
    std::string again = hx::writePlist(hx::Value(map));
    hx::ValueMap back = hx::parsePlistValueMap(again.data(), again.size(), "fuzz-again.plist");
    if (back.size() != map.size()) __builtin_trap();
  }
  return 0;
}
