#include "assetgen.h"

namespace assetgen {
void writeUi(const Context&) {}
}  // namespace assetgen
