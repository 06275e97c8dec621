#pragma once
// Scenery pieces shared by the map tiles, the map decorations and the screen backgrounds. All are
// seen from the front and a little above: (x, y) is the point where the piece meets the ground and
// `size` is roughly its height in pixels.
#include <cairo.h>

#include "bubble_paint.h"
#include "canvas.h"

namespace assetgen::scenery {

struct Foliage {
  Rgb dark, mid, light, line;
};
Foliage leafy();     // fresh green
Foliage deep();      // forest green
Foliage autumn();    // warm yellow-green, for variety
Foliage blossom();   // pink blossom tree
Foliage pineGreen(); // blue-green conifers

void groundShadow(cairo_t* cr, double x, double y, double rx, double ry, double alpha = 0.28);
void roundTree(cairo_t* cr, double x, double y, double size, const Foliage& f, paint::Rng& rng, bool fruit = false);
void pine(cairo_t* cr, double x, double y, double size, const Foliage& f);
void bush(cairo_t* cr, double x, double y, double size, const Foliage& f, paint::Rng& rng, Rgb flowers,
          bool withFlowers);
void rock(cairo_t* cr, double x, double y, double size, paint::Rng& rng, bool moss = true);
void daisy(cairo_t* cr, double x, double y, double size, Rgb petals);
void tulip(cairo_t* cr, double x, double y, double size, Rgb petals);
void tuft(cairo_t* cr, double x, double y, double size, Rgb grass);
void mushroom(cairo_t* cr, double x, double y, double size);
void cloud(cairo_t* cr, double x, double y, double w, double alpha, paint::Rng& rng);
void cottage(cairo_t* cr, double x, double y, double size);
void fence(cairo_t* cr, double x0, double x1, double y, double height);
void lilyPad(cairo_t* cr, double x, double y, double size, bool flower);
void butterfly(cairo_t* cr, double x, double y, double size, Rgb wings);
void bird(cairo_t* cr, double x, double y, double size);

}  // namespace assetgen::scenery
