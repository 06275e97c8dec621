#include "assetgen.h"

namespace assetgen {
void writeTexts(const Context&) {}
}  // namespace assetgen
