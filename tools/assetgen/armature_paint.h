#pragma once
// Painting for the skeletal characters on top of the interface kit: outlined, softly shaded body
// parts, glossy caps, light glows and rays, and the faces the characters share.
#include <cairo.h>

#include <cmath>

#include "ui_kit.h"

namespace assetgen::rig::paint {

using ui::Path;

// A body part: a thick outline of width ow outside the path, a fill shaded from `light` at the top
// left to `dark` at the bottom right around `base`, and a soft gloss on its upper part.
struct Fur {
  Rgb base, outline;
  double ow = 4;
  double gloss = 0.4;
};
void part(Canvas& c, const Path& p, const Fur& f);
// A flat patch inside a part (belly, muzzle), shaded a little, no outline.
void patch(Canvas& c, const Path& p, Rgb col, double shade = 0.12);
// A white gloss spot.
void shine(Canvas& c, double cx, double cy, double rx, double ry, double alpha = 0.55);

// Soft round light: white core through `col` to nothing at radius r.
void glow(Canvas& c, double cx, double cy, double r, Rgb col, double alpha = 1.0);
// n soft rays from (cx, cy) between radii r0 and r1, `width` radians each, spread evenly over the
// arc of `spread` radians that starts at angle a0 (the whole circle by default).
void rays(Canvas& c, double cx, double cy, double r0, double r1, int n, double width, double a0, Rgb col,
          double alpha = 1.0, double spread = 2 * M_PI);
// A four-pointed twinkle.
void twinkle(Canvas& c, double cx, double cy, double r, Rgb col, double alpha = 1.0);

// Closed, happy eyes (two arcs), as the blink frame of a face.
void closedEyes(Canvas& c, double cx, double cy, double gap, double w, double lw, Rgb col);
// Rosy cheeks.
void cheeks(Canvas& c, double cx, double cy, double gap, double rx, double ry);

}  // namespace assetgen::rig::paint
