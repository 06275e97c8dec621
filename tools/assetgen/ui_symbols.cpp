/*
 * Builds icon outlines from cairo lines and arcs, taking their proportions from s and leaving them
 * as the current path, unpainted. Calls append to the path already there, so shapes can be
 * combined before one fill, and the outlines traced here open a fresh sub-path so no stray line
 * joins them to the part before. Cairo transforms points as they are added and save/restore leaves
 * the path alone, so a shape survives the temporary matrix it was built under.
 */
#include "ui_symbols.h"

#include <cmath>

#include "ui_kit.h"

namespace assetgen::ui::sym {

namespace {
// A rounded bar from (x0, y0) to (x1, y1) as a closed outline, so it can be filled and outlined.
void bar(cairo_t* cr, double x0, double y0, double x1, double y1, double thick) {
  double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  double a = std::atan2(dy, dx);
  cairo_save(cr);
  cairo_translate(cr, x0, y0);
  cairo_rotate(cr, a);
  // The box starts half a thickness before the first point and ends half a thickness past the
  // second, which centres the round ends on the points; equal points give a dot.
  rrect(cr, -thick / 2, -thick / 2, len + thick, thick, thick / 2);
  cairo_restore(cr);
}
}  // namespace

void gear(cairo_t* cr, double cx, double cy, double s) {
  const int teeth = 8;
  const double ro = s * 0.5, ri = s * 0.38, hole = s * 0.16;
  cairo_new_sub_path(cr);
  for (int i = 0; i < teeth; ++i) {
    double a0 = i * 2 * M_PI / teeth;
    double w = M_PI / teeth;
    // Each tooth owns 45 degrees and w is half of that: the tip covers 12.4 degrees either side of
    // a0, the valley runs from 16.9 to 28.1, and the gaps between become sloping flanks.
    double t0 = a0 - w * 0.55, t1 = a0 + w * 0.55;
    double v0 = a0 + w * 0.75, v1 = a0 + 2 * M_PI / teeth - w * 0.75;
    if (i == 0) cairo_move_to(cr, cx + ro * std::cos(t0), cy + ro * std::sin(t0));
    else cairo_line_to(cr, cx + ro * std::cos(t0), cy + ro * std::sin(t0));
    cairo_arc(cr, cx, cy, ro, t0, t1);
    cairo_line_to(cr, cx + ri * std::cos(v0), cy + ri * std::sin(v0));
    cairo_arc(cr, cx, cy, ri, v0, v1);
  }
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  // Runs against the outer outline, so the hole stays open under the winding rule as well as
  // even-odd.
  cairo_arc_negative(cr, cx, cy, hole, 2 * M_PI, 0);
  cairo_close_path(cr);
}

void notes(cairo_t* cr, double cx, double cy, double s) {
  const double hx = s * 0.2, hy = s * 0.15;   // note head radii
  const double lx = cx - s * 0.22, rx = cx + s * 0.26;
  const double ly = cy + s * 0.3, ry = cy + s * 0.2;
  const double stem = s * 0.09;
  // Heads (tilted ellipses).
  for (int i = 0; i < 2; ++i) {
    double x = i == 0 ? lx : rx, y = i == 0 ? ly : ry;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.35);
    // Squashes the unit circle into an ellipse; the restore comes before any stroke, or the pen
    // would be squashed too.
    cairo_scale(cr, hx, hy);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
  }
  // Stems and beam as one outline.
  double sx0 = lx + hx * 0.78, sx1 = rx + hx * 0.78;
  double top0 = cy - s * 0.34, top1 = cy - s * 0.44;
  cairo_new_sub_path(cr);
  // The stems start inside the heads and wind the same way, so a winding fill merges them, while
  // even-odd would leave the overlaps empty.
  cairo_move_to(cr, sx0 - stem, ly - hy * 0.2);
  cairo_line_to(cr, sx0 - stem, top0);
  cairo_line_to(cr, sx1, top1 - stem * 0.2);
  cairo_line_to(cr, sx1, ry - hy * 0.2);
  cairo_line_to(cr, sx1 - stem, ry - hy * 0.2);
  cairo_line_to(cr, sx1 - stem, top1 + stem * 1.6);
  cairo_line_to(cr, sx0, top0 + stem * 1.7);
  cairo_line_to(cr, sx0, ly - hy * 0.2);
  cairo_close_path(cr);
}

void speaker(cairo_t* cr, double cx, double cy, double s) {
  // The body spans cx - 0.42 s to cx + 0.06 s, leaving room on the right for waves with the same
  // centre and size.
  double x0 = cx - s * 0.42;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x0, cy - s * 0.15);
  cairo_line_to(cr, x0 + s * 0.2, cy - s * 0.15);
  cairo_line_to(cr, x0 + s * 0.48, cy - s * 0.4);
  cairo_line_to(cr, x0 + s * 0.48, cy + s * 0.4);
  cairo_line_to(cr, x0 + s * 0.2, cy + s * 0.15);
  cairo_line_to(cr, x0, cy + s * 0.15);
  cairo_close_path(cr);
}

void waves(cairo_t* cr, double cx, double cy, double s) {
  double ox = cx + s * 0.05;
  cairo_new_sub_path(cr);
  cairo_arc(cr, ox, cy, s * 0.2, -0.8, 0.8);
  cairo_new_sub_path(cr);
  cairo_arc(cr, ox, cy, s * 0.38, -0.85, 0.85);
}

void cross(cairo_t* cr, double cx, double cy, double s, double thick) {
  // The round ends add thick / 2 on each axis, so s = 40 and thick = 8 give d = 16, and 16 + 4 =
  // 20 is half of s.
  double d = s * 0.5 - thick / 2;
  bar(cr, cx - d, cy - d, cx + d, cy + d, thick);
  bar(cr, cx + d, cy - d, cx - d, cy + d, thick);
}

void plus(cairo_t* cr, double cx, double cy, double s, double thick) {
  double d = s * 0.5 - thick / 2;
  // One outline for both bars so a stroke does not cross the middle.
  double t = thick / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - t, cy - d - t);
  cairo_arc(cr, cx, cy - d, t, M_PI, 2 * M_PI);
  cairo_line_to(cr, cx + t, cy - t);
  cairo_line_to(cr, cx + d, cy - t);
  // The caps are half circles centred d from the middle; s must exceed 2 * thick, or d drops to t
  // or less and the arms vanish.
  cairo_arc(cr, cx + d, cy, t, -M_PI / 2, M_PI / 2);
  cairo_line_to(cr, cx + t, cy + t);
  cairo_line_to(cr, cx + t, cy + d);
  cairo_arc(cr, cx, cy + d, t, 0, M_PI);
  cairo_line_to(cr, cx - t, cy + t);
  cairo_line_to(cr, cx - d, cy + t);
  cairo_arc(cr, cx - d, cy, t, M_PI / 2, 3 * M_PI / 2);
  cairo_line_to(cr, cx - t, cy - t);
  cairo_close_path(cr);
}

void arrowLeft(cairo_t* cr, double cx, double cy, double s) {
  double h = s * 0.5;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - s * 0.5, cy);
  cairo_line_to(cr, cx - s * 0.02, cy - h);
  cairo_line_to(cr, cx - s * 0.02, cy - h * 0.42);
  cairo_line_to(cr, cx + s * 0.5, cy - h * 0.42);
  cairo_line_to(cr, cx + s * 0.5, cy + h * 0.42);
  cairo_line_to(cr, cx - s * 0.02, cy + h * 0.42);
  cairo_line_to(cr, cx - s * 0.02, cy + h);
  cairo_close_path(cr);
}

void arrowRight(cairo_t* cr, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Flipping x also reverses the winding direction of the outline.
  cairo_scale(cr, -1, 1);
  arrowLeft(cr, 0, 0, s);
  cairo_restore(cr);
}

void door(cairo_t* cr, double cx, double cy, double s) {
  // Frame (outer rectangle minus the doorway), then the open leaf as a slanted quad.
  double w = s * 0.62, h = s * 0.9;
  double x0 = cx - s * 0.45, y0 = cy - h / 2;
  cairo_new_sub_path(cr);
  cairo_rectangle(cr, x0, y0, w, h);
  cairo_new_sub_path(cr);
  // Traced the opposite way to cairo_rectangle, so either fill rule cuts the doorway out; it
  // shares the frame's bottom edge, leaving no sill.
  cairo_move_to(cr, x0 + w * 0.18, y0 + h * 0.12);
  cairo_line_to(cr, x0 + w * 0.18, y0 + h);
  cairo_line_to(cr, x0 + w * 0.82, y0 + h);
  cairo_line_to(cr, x0 + w * 0.82, y0 + h * 0.12);
  cairo_close_path(cr);
}

void swapArrows(cairo_t* cr, double cx, double cy, double s) {
  const double r = s * 0.36, t = s * 0.12;
  for (int k = 0; k < 2; ++k) {
    // The second arrow starts half a turn after the first; each sweeps about 130 degrees, leaving
    // about 50 for its head.
    double a0 = k == 0 ? M_PI * 1.05 : M_PI * 0.05, a1 = a0 + M_PI * 0.72;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r + t / 2, a0, a1);
    // Arrow head at the end of the arc.
    double hx = cx + r * std::cos(a1 + 0.05), hy = cy + r * std::sin(a1 + 0.05);
    double tx = -std::sin(a1), ty = std::cos(a1);   // tangent direction
    double nx = std::cos(a1), ny = std::sin(a1);    // outward normal
    cairo_line_to(cr, hx + nx * t * 1.6, hy + ny * t * 1.6);
    cairo_line_to(cr, hx + tx * t * 2.4, hy + ty * t * 2.4);
    cairo_line_to(cr, hx - nx * t * 1.6, hy - ny * t * 1.6);
    cairo_arc_negative(cr, cx, cy, r - t / 2, a1, a0);
    cairo_close_path(cr);
  }
}

void basket(cairo_t* cr, double cx, double cy, double s) {
  double w = s, top = cy - s * 0.05, bot = cy + s * 0.4;
  // Handle as a thick arch outline.
  cairo_new_sub_path(cr);
  // The arch ends 0.04 s below the rim's upper edge, so handle and rim meet without a gap.
  cairo_arc(cr, cx, top, s * 0.3, M_PI, 2 * M_PI);
  cairo_arc_negative(cr, cx, top, s * 0.2, 2 * M_PI, M_PI);
  cairo_close_path(cr);
  // Body: rim and tapered basket.
  rrect(cr, cx - w / 2, top - s * 0.04, w, s * 0.14, s * 0.06);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - w * 0.44, top + s * 0.1);
  cairo_line_to(cr, cx + w * 0.44, top + s * 0.1);
  cairo_line_to(cr, cx + w * 0.34, bot);
  cairo_line_to(cr, cx - w * 0.34, bot);
  cairo_close_path(cr);
}

void slash(cairo_t* cr, double cx, double cy, double s, double thick) {
  double d = s * 0.5 - thick / 2;
  bar(cr, cx - d, cy - d, cx + d, cy + d, thick);
}

}  // namespace assetgen::ui::sym
