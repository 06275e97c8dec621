#pragma once
// Ball pictures: the seven plain colours with their symbols, the special kinds and the marker overlays.
// All are drawn into a cairo context in picture pixels; ball pictures are 58 x 58.
#include <cairo.h>

#include "bubble_paint.h"
#include "canvas.h"

namespace assetgen::ball {

constexpr int kSize = 58;
constexpr double kCentre = 29.0;
constexpr double kRadius = 28.0;

struct PlainColour {
  const char* name;
  Rgb base;
  paint::Symbol symbol;
};
// Colours 0..6 in kind order (yellow, cyan, purple, red, green, magenta, orange).
const PlainColour& plainColour(int kind);

// A plain ball of colour `kind` (0..6); symbolScale shrinks the symbol (row changers use a smaller one).
void drawPlain(cairo_t* cr, int kind, double cx, double cy, double r, double symbolScale = 1.0);
// The symbol alone, embossed on a ball of `base`.
void drawSymbol(cairo_t* cr, paint::Symbol sym, Rgb base, double cx, double cy, double s);

// Special pictures by file number (7..9, 10 = the aiming-line booster icon, 11..18, 20..25).
void drawSpecial(cairo_t* cr, int fileNumber);

// Marker overlays and the pirate's flying loot picture.
void drawChangeMarker(cairo_t* cr);
void drawPirateMarker(cairo_t* cr);
void drawAddMarker(cairo_t* cr);
void drawPirateLoot(cairo_t* cr, int w, int h);

}  // namespace assetgen::ball
