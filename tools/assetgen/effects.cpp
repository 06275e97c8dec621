#include "assetgen.h"

namespace assetgen {
void writeEffects(const Context&) {}
}  // namespace assetgen
