#include "assetgen.h"

namespace assetgen {
void writeMapArt(const Context&) {}
}  // namespace assetgen
