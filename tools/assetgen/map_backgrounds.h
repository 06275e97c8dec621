#pragma once
// Map decorations and the 960 x 1280 screen backgrounds.
#include "assetgen.h"

namespace assetgen::backgrounds {

void writeDecorations(const Context& ctx);  // map/s0..s3.png
void writeBackdrops(const Context& ctx);    // map/bg.png, ui/IngameBG.png, ui/bg0..2.png, ui/bgS.png

}  // namespace assetgen::backgrounds
