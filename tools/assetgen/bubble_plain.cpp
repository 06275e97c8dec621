#include <cmath>

#include "bubble_art.h"

namespace assetgen::ball {

using paint::Symbol;

const PlainColour& plainColour(int kind) {
  // Hues spread round the wheel and lightness varied (yellow light, purple dark) so that the colours
  // stay apart even in grey; the symbols carry the rest for colour-blind players.
  static const PlainColour kColours[7] = {
      {"yellow", hex(0xFFC81E), Symbol::Star},    {"cyan", hex(0x1CC6E8), Symbol::Heart},
      {"purple", hex(0x8248E6), Symbol::Drop},    {"red", hex(0xEC2F3C), Symbol::Leaf},
      {"green", hex(0x4CC634), Symbol::Moon},     {"magenta", hex(0xEE46C6), Symbol::Diamond},
      {"orange", hex(0xFF7F1A), Symbol::Clover},
  };
  return kColours[(kind % 7 + 7) % 7];
}

void drawSymbol(cairo_t* cr, Symbol sym, Rgb base, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Pressed-in look: a dark rim below, a light face, a thin dark edge.
  paint::symbolPath(cr, sym, cx, cy + 1.4, s);
  paint::setRgb(cr, darken(base, 0.62), 0.75);
  cairo_fill(cr);
  // Outline first and the face over it: some symbols are unions of several sub-paths, and this way
  // only their outer edge shows.
  paint::symbolPath(cr, sym, cx, cy, s);
  paint::setRgb(cr, darken(base, 0.55), 0.95);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke_preserve(cr);
  paint::fillWith(cr, paint::linear(cx, cy - s, cx, cy + s,
                                    {{0, {1, 1, 1}}, {0.55, lighten(base, 0.9)}, {1, lighten(base, 0.7)}}));
  // Details that make a few shapes read better at small size.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (sym == Symbol::Leaf) {
    // midrib along the blade's axis (the blade points up and to the right)
    const double k = std::sqrt(0.5);
    cairo_move_to(cr, cx - 0.62 * s * k, cy + 0.62 * s * k);
    cairo_curve_to(cr, cx - 0.1 * s * k, cy + 0.02 * s, cx + 0.2 * s * k, cy - 0.3 * s * k, cx + 0.74 * s * k,
                   cy - 0.74 * s * k);
    paint::setRgb(cr, mix(base, darken(base, 0.3), 0.5), 0.95);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  } else if (sym == Symbol::Diamond) {
    paint::setRgb(cr, lighten(base, 0.35), 0.9);
    cairo_set_line_width(cr, 0.9);
    cairo_move_to(cr, cx - 0.98 * s, cy - 0.14 * s);
    cairo_line_to(cr, cx + 0.98 * s, cy - 0.14 * s);
    cairo_move_to(cr, cx - 0.25 * s, cy - 0.62 * s);
    cairo_line_to(cr, cx - 0.42 * s, cy - 0.14 * s);
    cairo_line_to(cr, cx, cy + 0.9 * s);
    cairo_line_to(cr, cx + 0.42 * s, cy - 0.14 * s);
    cairo_line_to(cr, cx + 0.25 * s, cy - 0.62 * s);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void drawPlain(cairo_t* cr, int kind, double cx, double cy, double r, double symbolScale) {
  const PlainColour& pc = plainColour(kind);
  paint::ballBody(cr, cx, cy, r, pc.base);
  drawSymbol(cr, pc.symbol, pc.base, cx, cy + 0.04 * r, 0.5 * r * symbolScale);
  paint::ballShine(cr, cx, cy, r);
}

}  // namespace assetgen::ball
