#include "assetgen.h"

namespace assetgen {
void writeBubbles(const Context&) {}
}  // namespace assetgen
