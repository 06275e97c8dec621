#include "assetgen.h"

namespace assetgen {
void writeArmatures(const Context&) {}
}  // namespace assetgen
