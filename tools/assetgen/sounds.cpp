#include "assetgen.h"

namespace assetgen {
void writeSounds(const Context&) {}
}  // namespace assetgen
