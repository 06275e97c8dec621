/*
 * Draws outlined and shaded shapes, light effects and face details through the cairo context of a
 * Canvas. Free shapes arrive as path callbacks, which are run again whenever a new pass needs the
 * path, and their shading is fitted to the bounding box of that path. Nothing is remembered
 * between calls, so what is drawn later simply lies on top of what came before.
 */
#include "armature_paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen::rig::paint {

using namespace ui;

// Measures the path, lays down the outline, fills the body over it, then clips to the shape for
// the rim and gloss. The callback runs four times and must give the same path each time, or
// outline, fill and clip won't match.
void part(Canvas& c, const Path& p, const Fur& f) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  p(cr);
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  p(cr);
  c.setColor(f.outline);
  // A stroke is centred on its path, so twice ow leaves ow visible outside; the body fill covers
  // the inner half. With ow = 4 the stroke is 8 wide.
  cairo_set_line_width(cr, 2 * f.ow);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  // Light from the top left: a radial fill centred up and left of the middle.
  double w = x1 - x0, h = y1 - y0;
  p(cr);
  // For a part 100 by 60 the light starts at (38, 18) from its corner and darkens towards a circle
  // of radius 75 round (45, 27).
  cairo_pattern_t* g = cairo_pattern_create_radial(x0 + w * 0.38, y0 + h * 0.3, 0, x0 + w * 0.45, y0 + h * 0.45,
                                                   std::max(w, h) * 0.75);
  Rgb light = lighten(f.base, 0.35), dark = darken(f.base, 0.3);
  cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(g, 0.55, f.base.r, f.base.g, f.base.b);
  cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the source pattern, so ours can be released at once.
  cairo_pattern_destroy(g);
  // A darker rim along the bottom edge gives the part its roundness.
  cairo_clip(cr);
  cairo_new_path(cr);
  p(cr);
  cairo_set_line_width(cr, std::max(2.0, f.ow * 1.2));
  vgrad(cr, y0, y1, dark, darken(f.base, 0.45), 0.0, 0.55);
  cairo_stroke(cr);
  if (f.gloss > 0) {
    // The ellipse spans 10% to 34% of the height, the same range as its gradient.
    ellipse(cr, x0 + w * 0.4, y0 + h * 0.22, w * 0.28, h * 0.12);
    vgrad(cr, y0 + h * 0.1, y0 + h * 0.34, pal::white, pal::white, f.gloss, f.gloss * 0.1);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Reading the extents leaves the path in place, so one run of the callback serves both measuring
// and filling.
void patch(Canvas& c, const Path& p, Rgb col, double shade) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  p(cr);
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  vgrad(cr, y0, y1, lighten(col, shade), darken(col, shade));
  cairo_fill(cr);
}

void shine(Canvas& c, double cx, double cy, double rx, double ry, double alpha) {
  cairo_t* cr = c.cr();
  ellipse(cr, cx, cy, rx, ry);
  vgrad(cr, cy - ry, cy + ry, pal::white, pal::white, alpha, alpha * 0.15);
  cairo_fill(cr);
}

// With alpha 0.9 and r = 158 the light is white at the centre, 0.72 of the colour at 39.5 pixels,
// 0.225 at about 95 and nothing at the edge.
void glow(Canvas& c, double cx, double cy, double r, Rgb col, double alpha) {
  cairo_t* cr = c.cr();
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.25, col.r, col.g, col.b, alpha * 0.8);
  cairo_pattern_add_color_stop_rgba(g, 0.6, col.r, col.g, col.b, alpha * 0.25);
  cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
  cairo_set_source(cr, g);
  circle(cr, cx, cy, r);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// Each ray is a triangle with its tip on r0 and its broad end on r1. They are gathered into one
// path and filled once with a shared gradient that fades outwards.
void rays(Canvas& c, double cx, double cy, double r0, double r1, int n, double width, double a0, Rgb col,
          double alpha, double spread) {
  cairo_t* cr = c.cr();
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.3, col.r, col.g, col.b, alpha * 0.75);
  cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
  for (int i = 0; i < n; ++i) {
    // The half step centres each ray in its own slice: 4 rays over a full circle from 0 point at
    // 45, 135, 225 and 315 degrees.
    double a = a0 + (i + 0.5) * spread / n;
    cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
    cairo_line_to(cr, cx + r1 * std::cos(a - width / 2), cy + r1 * std::sin(a - width / 2));
    cairo_line_to(cr, cx + r1 * std::cos(a + width / 2), cy + r1 * std::sin(a + width / 2));
    cairo_close_path(cr);
  }
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void twinkle(Canvas& c, double cx, double cy, double r, Rgb col, double alpha) {
  cairo_t* cr = c.cr();
  glow(c, cx, cy, r * 0.7, col, alpha * 0.6);
  cairo_save(cr);
  cairo_move_to(cr, cx, cy - r);
  // Both control points of a side sit this fraction of r from the centre on each axis, which pulls
  // the sides inwards; a smaller value gives thinner points.
  const double k = 0.14;
  cairo_curve_to(cr, cx + r * k, cy - r * k, cx + r * k, cy - r * k, cx + r, cy);
  cairo_curve_to(cr, cx + r * k, cy + r * k, cx + r * k, cy + r * k, cx, cy + r);
  cairo_curve_to(cr, cx - r * k, cy + r * k, cx - r * k, cy + r * k, cx - r, cy);
  cairo_curve_to(cr, cx - r * k, cy - r * k, cx - r * k, cy - r * k, cx, cy - r);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, alpha * 0.6);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

void closedEyes(Canvas& c, double cx, double cy, double gap, double w, double lw, Rgb col) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, lw);
  c.setColor(col);
  for (int s = -1; s <= 1; s += 2) {
    double ex = cx + s * gap / 2;
    cairo_move_to(cr, ex - w / 2, cy);
    // The arc rises to three quarters of its control height, about 0.34 w: for w = 20 that is 6.75
    // pixels above cy.
    cairo_curve_to(cr, ex - w / 4, cy - w * 0.45, ex + w / 4, cy - w * 0.45, ex + w / 2, cy);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void cheeks(Canvas& c, double cx, double cy, double gap, double rx, double ry) {
  cairo_t* cr = c.cr();
  for (int s = -1; s <= 1; s += 2) {
    double x = cx + s * gap / 2;
    // The fade is circular and follows rx alone, while the ellipse trims it to ry.
    cairo_pattern_t* g = cairo_pattern_create_radial(x, cy, 0, x, cy, rx);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.45, 0.55, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.45, 0.55, 0);
    cairo_set_source(cr, g);
    ellipse(cr, x, cy, rx, ry);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

}  // namespace assetgen::rig::paint
