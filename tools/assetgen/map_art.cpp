// map/m01..m06 (the level map's tiles), map/s0..s3 (decorations on them), and the full-screen
// backgrounds: map/bg.png, ui/IngameBG.png, ui/bg0..2.png, ui/bgS.png.
#include <string>

#include "assetgen.h"
#include "canvas.h"
#include "map_backgrounds.h"
#include "map_tiles.h"

namespace assetgen {

void writeMapArt(const Context& ctx) {
  for (int t = 0; t < maptiles::kTiles; ++t) {
    Canvas c(maptiles::kTileW, maptiles::kTileH);
    maptiles::renderTile(c, t);
    c.savePng(prepare(ctx, "map/m0" + std::to_string(t + 1) + ".png"));
  }
  backgrounds::writeDecorations(ctx);
  backgrounds::writeBackdrops(ctx);
}

}  // namespace assetgen
