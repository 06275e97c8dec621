#pragma once
// Frames of the board effects packed into play/XuLieZhen.png. Each family has one frame size; the
// game plays them at 0.1 s a frame, scaled as noted.
#include <cairo.h>

namespace assetgen::effect {

// baozha1..11, played at scale 3 over the bomb: the blast must cover two rings of balls (~350 units).
constexpr int kBlastSize = 200;
constexpr int kBlastFrames = 11;
void drawBlast(cairo_t* cr, int frame);

// shuilong1..7, anchored at the bottom centre 70 units above the dragon ball, scale 1.5 x 2: the column
// must reach six rows (~365 units) above it.
constexpr int kWaterW = 96, kWaterH = 208;
constexpr int kWaterFrames = 7;
void drawWater(cairo_t* cr, int frame);

// lighting1..3, played four times at scale 2 centred on the screen's middle: a 720-unit row.
constexpr int kBoltW = 360, kBoltH = 72;
constexpr int kBoltFrames = 3;
void drawBolt(cairo_t* cr, int frame);

// ice1..6, at scale 1.5 over a 70-unit ball.
constexpr int kIceSize = 96;
constexpr int kIceFrames = 6;
void drawIce(cairo_t* cr, int frame);

}  // namespace assetgen::effect
