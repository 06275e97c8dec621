#include "assetgen.h"

namespace assetgen {
void writeLevels(const Context&) {}
}  // namespace assetgen
