/*
 * Draws the seven ball symbols and the glossy ball shading with cairo, and supplies the seeded
 * numbers and blur that go with them. The shape helpers only append sub-paths to the context's
 * current path, so a caller can join several shapes and then fill, stroke or clip them together.
 * Gradients are built by linear or radial and handed to fillWith, which consumes them. ballBody
 * and ballShine are separate calls, so a symbol drawn between them lies over the body and under
 * the highlight.
 */
#include "bubble_paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen::paint {

std::uint64_t Rng::next() {
  // Only this addition changes the state; the mixing below works on a copy. The n-th result thus
  // depends on the seed and n alone, and unsigned wrap-around is part of the method.
  std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The largest
// result is (2^53 - 1) / 2^53, so 1 is not reached.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
// Needs hi >= lo, since hi = lo - 1 would make the modulus zero. For integer(2, 5) the modulus is
// 4, the remainder 0..3 and the result 2..5.
int Rng::integer(int lo, int hi) {
  return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
}

namespace {
void addStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
  for (const Stop& s : stops) cairo_pattern_add_color_stop_rgba(p, s.at, s.c.r, s.c.g, s.c.b, s.a);
}
}  // namespace

cairo_pattern_t* linear(double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  addStops(p, stops);
  return p;
}

cairo_pattern_t* radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                        std::initializer_list<Stop> stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1);
  addStops(p, stops);
  return p;
}

void fillWith(cairo_t* cr, cairo_pattern_t* p, bool preserve) {
  cairo_set_source(cr, p);
  if (preserve) cairo_fill_preserve(cr);
  else cairo_fill(cr);
  // The context holds its own reference to its source, so this gives up only the caller's one. The
  // pattern p must not be used after the call unless the caller took another reference.
  cairo_pattern_destroy(p);
}

void setRgb(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void circle(cairo_t* cr, double cx, double cy, double r) {
  // Without a new sub-path cairo_arc would draw a line from the current point to the start of the
  // circle.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // The path keeps its shape after the restore, while a later stroke uses the caller's scale and
  // so has an even width. Both radii must be non-zero, or the scale cannot be inverted and cairo
  // reports an error.
  cairo_restore(cr);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps opposite corners from overlapping: a 10 x 4 box with r = 5 gets r = 2, which makes its
  // short ends half circles.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double ro, double ri, int n, double rot) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 2 * n; ++i) {
    // Subtracting a quarter turn puts the first tip straight up. With n = 5 the vertices are 36
    // degrees apart, outer and inner in turn.
    double a = rot - M_PI / 2 + i * M_PI / n;
    double r = (i % 2) ? ri : ro;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void roundStar(cairo_t* cr, double cx, double cy, double ro, double ri, int n, double rot) {
  // Tips stay sharp-ish, the inner corners are eased with quadratic-like curves.
  cairo_new_sub_path(cr);
  auto pt = [&](double a, double r) { return std::pair{cx + r * std::cos(a), cy + r * std::sin(a)}; };
  for (int i = 0; i < n; ++i) {
    double a = rot - M_PI / 2 + i * 2 * M_PI / n;
    auto [tx, ty] = pt(a, ro);
    auto [ix, iy] = pt(a + M_PI / n, ri);
    auto [c1x, c1y] = pt(a + M_PI / n * 0.55, (ro + ri) * 0.52);
    if (i == 0) cairo_move_to(cr, tx, ty);
    else cairo_line_to(cr, tx, ty);
    // One pass runs from a tip through the inner corner to the next tip. The control points lie
    // just outside the mean radius, for example at 7.8 for ro = 10 and ri = 5, which bows the
    // edges.
    cairo_curve_to(cr, c1x, c1y, ix, iy, ix, iy);
    auto [nx, ny] = pt(a + 2 * M_PI / n, ro);
    auto [c2x, c2y] = pt(a + M_PI / n * 1.45, (ro + ri) * 0.52);
    cairo_curve_to(cr, ix, iy, c2x, c2y, nx, ny);
  }
  cairo_close_path(cr);
}

namespace {

void heartPath(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  const double k = s / 16.5;
  for (int i = 0; i <= 96; ++i) {
    double t = i * 2 * M_PI / 96;
    double x = 16 * std::pow(std::sin(t), 3);
    double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The curve's y points up, hence the minus sign. It runs from -17 to about 12, so adding 2.5
    // centres it, and k brings its half width of 16 to about 0.97 s.
    cairo_line_to(cr, cx + x * k, cy - (y + 2.5) * k * 1.02);
  }
  cairo_close_path(cr);
}

void dropPath(cairo_t* cr, double cx, double cy, double s) {
  const double tipY = cy - s, ccy = cy + 0.32 * s, rr = 0.64 * s;
  // Angle at the disc's centre between the tip and the point where a line from the tip touches the
  // disc. Here cos phi = 0.64 / 1.32, about 61 degrees, so the arc below runs from -29 to 209
  // degrees through the bottom. s must not be zero.
  const double phi = std::acos(rr / (ccy - tipY));
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, tipY);
  double ax = cx + rr * std::cos(-M_PI / 2 + phi), ay = ccy + rr * std::sin(-M_PI / 2 + phi);
  cairo_curve_to(cr, cx + 0.08 * s, tipY + 0.25 * s, ax - 0.05 * s, ay - 0.12 * s, ax, ay);
  cairo_arc(cr, cx, ccy, rr, -M_PI / 2 + phi, 3 * M_PI / 2 - phi);
  double bx = cx + rr * std::cos(3 * M_PI / 2 - phi);
  cairo_curve_to(cr, bx + 0.05 * s, ay - 0.12 * s, cx - 0.08 * s, tipY + 0.25 * s, cx, tipY);
  cairo_close_path(cr);
}

void leafPath(cairo_t* cr, double cx, double cy, double s) {
  // A pointed leaf along the diagonal with a short stem at the lower left.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -M_PI / 4);
  cairo_new_sub_path(cr);
  const double L = s * 0.98, W = s * 0.72;
  cairo_move_to(cr, -L * 0.78, 0);
  cairo_curve_to(cr, -L * 0.45, -W * 1.05, L * 0.45, -W * 0.95, L, 0);
  cairo_curve_to(cr, L * 0.45, W * 0.95, -L * 0.45, W * 1.05, -L * 0.78, 0);
  cairo_close_path(cr);
  // stem (same winding as the blade so the union fills)
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -L * 0.8, -s * 0.07);
  cairo_line_to(cr, -L * 0.55, -s * 0.07);
  cairo_line_to(cr, -L * 0.55, s * 0.07);
  cairo_line_to(cr, -L * 1.02, s * 0.09);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void moonPath(cairo_t* cr, double cx, double cy, double s) {
  // Crescent: the outer disc minus a disc shifted up and right, built from the two arcs between the
  // circles' intersection points.
  const double R = 0.95 * s, r = 0.78 * s;
  const double ox = cx + 0.05 * s, oy = cy;
  const double ix = ox + 0.5 * s, iy = oy - 0.32 * s;
  const double dx = ix - ox, dy = iy - oy, d = std::hypot(dx, dy);
  // a is the distance from the outer centre to the chord joining the two intersections, and h is
  // half that chord. With these ratios a is about 0.54 s and h about 0.78 s, so the circles do
  // cross.
  const double a = (R * R - r * r + d * d) / (2 * d), h = std::sqrt(R * R - a * a);
  const double mx = ox + a * dx / d, my = oy + a * dy / d;
  const double p1x = mx + h * dy / d, p1y = my - h * dx / d;
  const double p2x = mx - h * dy / d, p2y = my + h * dx / d;
  double o1 = std::atan2(p1y - oy, p1x - ox), o2 = std::atan2(p2y - oy, p2x - ox);
  double i1 = std::atan2(p1y - iy, p1x - ix), i2 = std::atan2(p2y - iy, p2x - ix);
  cairo_new_sub_path(cr);
  // outer arc from p2 round the far side to p1
  cairo_arc(cr, ox, oy, R, o2, o1 < o2 ? o1 + 2 * M_PI : o1);
  // inner arc back from p1 to p2 along the near side (negative direction)
  cairo_arc_negative(cr, ix, iy, r, i1, i2 > i1 ? i2 - 2 * M_PI : i2);
  cairo_close_path(cr);
}

void diamondPath(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - 0.5 * s, cy - 0.62 * s);
  cairo_line_to(cr, cx + 0.5 * s, cy - 0.62 * s);
  cairo_line_to(cr, cx + 0.98 * s, cy - 0.14 * s);
  cairo_line_to(cr, cx, cy + 0.92 * s);
  cairo_line_to(cr, cx - 0.98 * s, cy - 0.14 * s);
  cairo_close_path(cr);
}

void cloverPath(cairo_t* cr, double cx, double cy, double s) {
  const double lr = 0.43 * s, ld = 0.47 * s, top = cy - 0.14 * s;
  // One lobe points up and the others lie 56.25 degrees either side of straight down. Their
  // centres are 0.47 s out but their radius is 0.43 s, so the lobes miss the middle and the small
  // disc below fills it.
  for (double a : {-M_PI / 2, M_PI / 2 + M_PI / 3.2, M_PI / 2 - M_PI / 3.2}) {
    circle(cr, cx + ld * std::cos(a), top + ld * std::sin(a), lr);
  }
  circle(cr, cx, top, 0.3 * s);
  // stem, clockwise on screen like the arcs so the union fills
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - 0.12 * s, top + 0.2 * s);
  cairo_line_to(cr, cx + 0.12 * s, top + 0.2 * s);
  cairo_curve_to(cr, cx + 0.14 * s, cy + 0.55 * s, cx + 0.24 * s, cy + 0.78 * s, cx + 0.38 * s, cy + 0.98 * s);
  cairo_line_to(cr, cx + 0.1 * s, cy + 0.98 * s);
  cairo_curve_to(cr, cx + 0.0 * s, cy + 0.8 * s, cx - 0.09 * s, cy + 0.55 * s, cx - 0.12 * s, top + 0.2 * s);
  cairo_close_path(cr);
}

}  // namespace

void symbolPath(cairo_t* cr, Symbol sym, double cx, double cy, double s) {
  switch (sym) {
    // A five-pointed star reaches further up than down (its lowest tips are at 0.81 of the outer
    // radius), so it is moved down a little to look centred.
    case Symbol::Star: roundStar(cr, cx, cy + 0.06 * s, s * 1.02, s * 0.47, 5); break;
    case Symbol::Heart: heartPath(cr, cx, cy, s); break;
    case Symbol::Drop: dropPath(cr, cx, cy, s); break;
    case Symbol::Leaf: leafPath(cr, cx, cy, s); break;
    case Symbol::Moon: moonPath(cr, cx, cy, s); break;
    case Symbol::Diamond: diamondPath(cr, cx, cy, s); break;
    case Symbol::Clover: cloverPath(cr, cx, cy, s); break;
  }
}

void blur(cairo_surface_t* s, int radius) {
  if (radius <= 0) return;
  // Cairo must finish pending drawing before the pixels are touched directly, and must be told of
  // the change by the mark_dirty call at the end.
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s) / 4;
  auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
  std::vector<std::uint32_t> line(std::max(w, h));
  const int win = 2 * radius + 1;
  auto pass = [&](std::uint32_t* base, int n, int step) {
    // Works from a copy, because the window still needs original values that the loop has already
    // overwritten in place. The buffer fits the longer side and serves rows and columns alike.
    for (int i = 0; i < n; ++i) line[i] = base[i * step];
    std::uint32_t sum[4] = {0, 0, 0, 0};
    auto at = [&](int i) { return line[std::clamp(i, 0, n - 1)]; };
    // Edges are extended, which keeps borders from darkening.
    for (int i = -radius; i <= radius; ++i) {
      std::uint32_t v = at(i);
      for (int c = 0; c < 4; ++c) sum[c] += (v >> (8 * c)) & 255;
    }
    for (int i = 0; i < n; ++i) {
      std::uint32_t out = 0;
      // Adding win / 2 rounds to nearest: with radius 2 a sum of 13 gives (13 + 2) / 5 = 3. All
      // four channels are averaged alike, so premultiplied colour does not exceed its alpha.
      for (int c = 0; c < 4; ++c) out |= ((sum[c] + win / 2) / win) << (8 * c);
      base[i * step] = out;
      std::uint32_t add = at(i + radius + 1), sub = at(i - radius);
      // Slides the window by one pixel, so the cost per pixel does not grow with the radius. The
      // unsigned difference may wrap, but the sum comes out right.
      for (int c = 0; c < 4; ++c) sum[c] += ((add >> (8 * c)) & 255) - ((sub >> (8 * c)) & 255);
    }
  };
  for (int k = 0; k < 3; ++k) {
    for (int y = 0; y < h; ++y) pass(px + y * stride, w, 1);
    for (int x = 0; x < w; ++x) pass(px + x, h, stride);
  }
  cairo_surface_mark_dirty(s);
}

void ballBody(cairo_t* cr, double cx, double cy, double r, Rgb base) {
  cairo_save(cr);
  circle(cr, cx, cy, r);
  // The current path should be empty on entry, as anything left in it would be filled too. The
  // gradient's outer circle encloses the whole ball (0.14 r offset + r < 1.18 r), so its last stop
  // is not reached inside.
  fillWith(cr, radial(cx - 0.32 * r, cy - 0.38 * r, 0, cx - 0.1 * r, cy - 0.1 * r, 1.18 * r,
                      {{0, lighten(base, 0.62)}, {0.3, lighten(base, 0.12)}, {0.72, base},
                       {0.93, darken(base, 0.28)}, {1, darken(base, 0.42)}}),
           true);
  cairo_clip(cr);
  // Light bouncing back from below makes the ball read as a sphere rather than a disc.
  circle(cr, cx, cy, r);
  fillWith(cr, radial(cx + 0.18 * r, cy + 0.62 * r, 0, cx + 0.18 * r, cy + 0.62 * r, 0.62 * r,
                      {{0, lighten(base, 0.55), 0.55}, {1, lighten(base, 0.55), 0}}));
  // Also lifts any clip the caller had set, until the restore at the end brings it back.
  cairo_reset_clip(cr);
  // soft outline
  circle(cr, cx, cy, r - 0.7);
  setRgb(cr, darken(base, 0.5), 0.85);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  circle(cr, cx, cy, r - 2.0);
  setRgb(cr, lighten(base, 0.35), 0.22);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void ballShine(cairo_t* cr, double cx, double cy, double r, double strength) {
  cairo_save(cr);
  const double hx = cx - 0.3 * r, hy = cy - 0.5 * r;
  ellipse(cr, hx, hy, 0.46 * r, 0.25 * r, -0.5);
  fillWith(cr, linear(hx, hy - 0.28 * r, hx + 0.05 * r, hy + 0.3 * r,
                      {{0, {1, 1, 1}, 0.92 * strength}, {1, {1, 1, 1}, 0.08 * strength}}));
  circle(cr, cx - 0.62 * r, cy - 0.08 * r, 0.07 * r);
  setRgb(cr, {1, 1, 1}, 0.55 * strength);
  cairo_fill(cr);
  // a faint rim light on the lower right
  cairo_new_path(cr);
  // With y pointing down, this sweeps from 27 to 99 degrees, from the lower right to just past the
  // bottom.
  cairo_arc(cr, cx, cy, r - 3.2, 0.15 * M_PI, 0.55 * M_PI);
  setRgb(cr, {1, 1, 1}, 0.28 * strength);
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace assetgen::paint
