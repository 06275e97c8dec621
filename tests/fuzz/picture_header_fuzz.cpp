// Feeds arbitrary bytes to the picture-header reader: it must never read past them, and a size it
// reports must be one a header can hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/picture_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<hx::PictureSize> s = hx::readPictureSize(std::string_view(reinterpret_cast<const char*>(data), size));
  if (s && (s->width < 0 || s->height < 0 || s->width > 0xFFFFFFFFLL || s->height > 0xFFFFFFFFLL)) __builtin_trap();
  return 0;
}
