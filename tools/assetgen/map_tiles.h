#pragma once
// The level map's six background tiles. They are cut from one tall picture that wraps round from top
// to bottom, so every seam (m01 to m02 ... m06 back to m01) is continuous by construction.
#include <filesystem>

#include "canvas.h"

namespace assetgen::maptiles {

constexpr int kTileW = 554;   // 720 units at scale 1.3
constexpr int kTileH = 1108;  // 1440 units at scale 1.3
constexpr int kTiles = 6;
constexpr int kWorldH = kTileH * kTiles;

// Renders tile t (0 = m01 at the bottom of the map ... 5 = m06 at the top).
void renderTile(Canvas& c, int t);

// The meadow ground alone, the colour m01 starts with; the map's fixed backdrop uses it so that any
// gap beside the tiles looks like more of the same field.
void paintMeadow(Canvas& c, double worldY0);

}  // namespace assetgen::maptiles
