#pragma once
// How the design area sits on a frame of any shape, the one rule for the phone's surface and the
// desktop window alike: shapes of 9:16 or taller keep the full design width (scale = frame width ÷
// design width) and show more design height on taller frames; wider shapes keep the full design
// height instead, and the frame's spare width becomes equal bars at the sides.
#include "engine/core/geometry.h"

namespace hx {

struct ViewLayout {
  float scale = 1.0f;  // pixels per design unit, both axes
  Size visible;        // design units shown
  float barWidth = 0;  // pixels of each side bar (0 on 9:16 and taller)
};

// frame in pixels, design in design units (720 x 1280 for the game).
ViewLayout fitView(Size frame, Size design);

}  // namespace hx
