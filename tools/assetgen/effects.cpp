// play/XuLieZhen.plist + .png: the board effects' frames in one sheet; then the particle files.
#include <string>

#include "assetgen.h"
#include "effect_frames.h"
#include "effect_sheet.h"
#include "particle_bursts.h"

namespace assetgen {

void writeEffects(const Context& ctx) {
  effect::Sheet sheet;
  auto family = [&](const char* prefix, int count, int w, int h, void (*draw)(cairo_t*, int)) {
    // Frames count from 1 both in the file name and in the index given to draw, so the first blast
    // frame is baozha1.png drawn with 1. A drawing function that counts from 0 would be one step
    // off.
    for (int i = 1; i <= count; ++i) draw(sheet.add(prefix + std::to_string(i) + ".png", w, h), i);
  };
  family("baozha", effect::kBlastFrames, effect::kBlastSize, effect::kBlastSize, effect::drawBlast);
  family("shuilong", effect::kWaterFrames, effect::kWaterW, effect::kWaterH, effect::drawWater);
  family("lighting", effect::kBoltFrames, effect::kBoltW, effect::kBoltH, effect::drawBolt);
  family("ice", effect::kIceFrames, effect::kIceSize, effect::kIceSize, effect::drawIce);
  // Comes after the four families, so that the image and its plist cover the same full set of
  // frames.
  sheet.write(prepare(ctx, "play/XuLieZhen.png"), prepare(ctx, "play/XuLieZhen.plist"), 1024);
  particle::writeBursts(ctx);
}

}  // namespace assetgen
