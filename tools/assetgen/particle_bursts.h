#pragma once
// The particle definitions and the small white textures they are tinted from.
#include "assetgen.h"

namespace assetgen::particle {

// bubble/baozha_0..8.plist, bubble/over.plist, ui/star.plist and their textures.
void writeBursts(const Context& ctx);

}  // namespace assetgen::particle
