#include "assetgen.h"

namespace assetgen {
void writeFont(const Context&) {}
}  // namespace assetgen
