/*
 * Draws toy-style game art with cairo. Path builders such as rrect, star and heart only append a
 * shape to the current path, gradient helpers only set the source, and the composite drawers
 * combine both, layering from back to front: shadow, outline, coloured fill, highlights. Where a
 * Path callback is used, it is replayed for the shadow mask and again for the layers, so it must
 * give the same shape each time and draw on the context it is handed. All drawers share the canvas
 * context, and several never clear its current path, so no path should be left pending before a
 * call.
 */
#include "ui_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen::ui {

Tone tone(Rgb base) { return tone(base, darken(base, 0.62)); }

// The initialiser fills Tone by position, so light, base, dark and outline must keep this order in
// the struct. The one-argument overload passes a strongly darkened base as the outline.
Tone tone(Rgb base, Rgb outline) {
  return {lighten(base, 0.42), base, darken(base, 0.28), outline};
}

void save(const Canvas& c, const Context& ctx, const std::string& rel) { c.savePng(prepare(ctx, rel)); }

// --- paths ------------------------------------------------------------------------------------------

void rrect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius above half the shorter side would make the corner arcs overlap: w 40, h 10, r 8 gives
  // r 5, a pill. The outer max keeps a negative size from producing a negative radius.
  r = std::max(0.0, std::min({r, w / 2, h / 2}));
  // Starting a new sub-path stops cairo from joining an earlier current point to the first arc.
  // The straight sides need no calls, because cairo_arc draws a line from the current point to its
  // own start.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

// Draws a unit circle under a scaled matrix. The matrix is restored before anyone strokes, so the
// pen keeps an even width, while the path survives because cairo_save and cairo_restore do not
// cover it. Both radii must be non-zero, or the matrix cannot be inverted and the context goes
// into an error state.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double ro, double ri, int n, double rot, double round) {
  // Corners are rounded with short curves so that tips read soft and toy-like.
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < 2 * n; ++i) {
    // With y pointing down, -M_PI / 2 is straight up and growing angles run clockwise. For n = 5
    // the step is 36 degrees, from tip to valley to tip.
    double a = rot - M_PI / 2 + i * M_PI / n;
    double r = (i % 2 == 0) ? ro : ri;
    pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  const size_t m = pts.size();
  auto lerp = [](std::pair<double, double> a, std::pair<double, double> b, double t) {
    return std::pair<double, double>{a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t};
  };
  cairo_new_sub_path(cr);
  for (size_t i = 0; i < m; ++i) {
    // Adding m before subtracting 1 keeps the unsigned index from wrapping below zero at i = 0.
    auto prev = pts[(i + m - 1) % m], cur = pts[i], next = pts[(i + 1) % m];
    auto a = lerp(cur, prev, round), b = lerp(cur, next, round);
    if (i == 0) cairo_move_to(cr, a.first, a.second);
    else cairo_line_to(cr, a.first, a.second);
    // Both control points sit on the true corner, so the curve bends towards it without reaching
    // it.
    cairo_curve_to(cr, cur.first, cur.second, cur.first, cur.second, b.first, b.second);
  }
  cairo_close_path(cr);
}

// Runs from the notch over the left lobe to the bottom tip and back up the mirrored right side.
// The control points rise above the box, but the curve does not: halfway along the lobe its y is
// (0.26 - 0.12 + 0.06 + 0.36) / 8 = 0.07 of h below the top.
void heart(cairo_t* cr, double cx, double cy, double w, double h) {
  double x0 = cx - w / 2, y0 = cy - h / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, y0 + h * 0.26);
  cairo_curve_to(cr, cx - w * 0.08, y0 - h * 0.04, x0 - w * 0.02, y0 + h * 0.02, x0 + w * 0.01, y0 + h * 0.36);
  cairo_curve_to(cr, x0 + w * 0.04, y0 + h * 0.62, cx - w * 0.22, y0 + h * 0.8, cx, y0 + h);
  cairo_curve_to(cr, cx + w * 0.22, y0 + h * 0.8, x0 + w * 0.96, y0 + h * 0.62, x0 + w * 0.99, y0 + h * 0.36);
  cairo_curve_to(cr, x0 + w * 1.02, y0 + h * 0.02, cx + w * 0.08, y0 - h * 0.04, cx, y0 + h * 0.26);
  cairo_close_path(cr);
}

// Point-up hexagon with corners rounded as in star; `round` has the same meaning and the same
// useful limit of 0.5.
void hexagon(cairo_t* cr, double cx, double cy, double r, double round) {
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < 6; ++i) {
    double a = -M_PI / 2 + i * M_PI / 3;
    pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_new_sub_path(cr);
  for (int i = 0; i < 6; ++i) {
    auto prev = pts[(i + 5) % 6], cur = pts[i], next = pts[(i + 1) % 6];
    double ax = cur.first + (prev.first - cur.first) * round, ay = cur.second + (prev.second - cur.second) * round;
    double bx = cur.first + (next.first - cur.first) * round, by = cur.second + (next.second - cur.second) * round;
    if (i == 0) cairo_move_to(cr, ax, ay);
    else cairo_line_to(cr, ax, ay);
    cairo_curve_to(cr, cur.first, cur.second, cur.first, cur.second, bx, by);
  }
  cairo_close_path(cr);
}

// --- paint helpers ------------------------------------------------------------------------------------

void vgrad(cairo_t* cr, double y0, double y1, Rgb a, Rgb b, double alphaA, double alphaB) {
  // The coordinates are in user space, and cairo fixes a pattern to the matrix in force when it is
  // set as source. Callers must therefore set the gradient under the matrix they mean it for.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, alphaA);
  cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, alphaB);
  cairo_set_source(cr, g);
  // The context holds its own reference to the pattern, so ours can be dropped at once.
  cairo_pattern_destroy(g);
}

// `mid` is the position of colour b as a fraction from 0 at y0 to 1 at y1.
void vgrad3(cairo_t* cr, double y0, double y1, Rgb a, Rgb b, Rgb c, double mid) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, mid, b.r, b.g, b.b);
  cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
}

// Both circles share one centre. Beyond r the outer colour and alpha simply continue, since
// gradients pad by default.
void rgrad(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double aIn, double aOut) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, inner.r, inner.g, inner.b, aIn);
  cairo_pattern_add_color_stop_rgba(g, 1, outer.r, outer.g, outer.b, aOut);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
}

namespace {

// Three box passes each way approximate a gaussian; integer sums keep the result exact and repeatable.
void boxPass(std::vector<uint8_t>& px, int w, int h, int stride, int r, bool horizontal) {
  // The pass writes back into px, yet the sliding window still needs the old values behind it, so
  // each row or column is copied here first. One buffer serves both directions, hence the larger
  // dimension.
  std::vector<uint8_t> line(static_cast<size_t>(std::max(w, h)));
  const int n = horizontal ? h : w, len = horizontal ? w : h;
  const int div = 2 * r + 1;
  for (int k = 0; k < n; ++k) {
    auto at = [&](int i) -> uint8_t& {
      return horizontal ? px[static_cast<size_t>(k) * stride + i] : px[static_cast<size_t>(i) * stride + k];
    };
    for (int i = 0; i < len; ++i) line[i] = at(i);
    int sum = 0;
    // Samples beyond the edge count as zero while the divisor stays the same, so coverage fades
    // towards the border of the surface.
    for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < len) ? line[i] : 0;
    for (int i = 0; i < len; ++i) {
      // Adding half the divisor rounds to nearest: with r 2 and a sum of 13, (13 + 2) / 5 gives 3
      // rather than 2. The sum is at most 255 * div, so the result fits a byte.
      at(i) = static_cast<uint8_t>((sum + div / 2) / div);
      // Moves the window one step without re-adding it. With r 2, after writing i = 3 (samples 1
      // to 5), sample 1 leaves and sample 6 enters.
      int out = i - r, in = i + r + 1;
      if (out >= 0) sum -= line[out];
      if (in < len) sum += line[in];
    }
  }
}

void blurA8(cairo_surface_t* s, double radius) {
  // A radius this small leaves the mask crisp; without the early return, the minimum box radius
  // below would still blur it.
  if (radius < 0.5) return;
  // Cairo requires a flush before its pixels are touched directly, and the mark_dirty at the end
  // so that it notices the change.
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<uint8_t> px(data, data + static_cast<size_t>(stride) * h);
  // Converts the requested softness to the radius of a single box, as three passes in each
  // direction add up. A radius of 6 gives 3.53, rounded to 4, which is a window of 9 pixels.
  int r = std::max(1, static_cast<int>(std::lround(radius / 1.7)));
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(px, w, h, stride, r, true);
    boxPass(px, w, h, stride, r, false);
  }
  std::copy(px.begin(), px.end(), data);
  cairo_surface_mark_dirty(s);
}

// Renders the shape as coverage on a canvas-sized A8 surface, which the caller must destroy.
// Copying the canvas matrix makes the shape land on the same pixels as when it is drawn directly.
cairo_surface_t* maskOf(Canvas& c, const Path& p, double grow) {
  cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_A8, c.width(), c.height());
  cairo_t* mc = cairo_create(m);
  cairo_matrix_t mat;
  cairo_get_matrix(c.cr(), &mat);
  cairo_set_matrix(mc, &mat);
  p(mc);
  cairo_set_source_rgba(mc, 0, 0, 0, 1);
  if (grow > 0) {
    // A stroke is centred on the path, so the shape grows by half this width on each side. That is
    // why callers pass twice the outline width.
    cairo_set_line_width(mc, grow);
    cairo_set_line_join(mc, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(mc);
  }
  cairo_fill(mc);
  cairo_destroy(mc);
  return m;
}

void paintMask(Canvas& c, cairo_surface_t* m, double dx, double dy, Rgb col, double alpha) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  // The mask is already in device pixels, so applying the canvas matrix again would transform it
  // twice. It follows that dx and dy are device pixels too, unlike `grow`, which is scaled by the
  // matrix.
  cairo_identity_matrix(cr);
  cairo_set_source_rgba(cr, col.r, col.g, col.b, alpha);
  cairo_mask_surface(cr, m, dx, dy);
  cairo_restore(cr);
}

}  // namespace

// Goes through mask, blur and tinted paint, then frees the mask. The shape is only built on the
// mask's own context, so the canvas's current path stays as it was. Call it before drawing the
// object, because it paints over whatever is there.
void shadow(Canvas& c, const Path& p, double dx, double dy, double blur, double alpha, Rgb col, double grow) {
  cairo_surface_t* m = maskOf(c, p, grow);
  blurA8(m, blur);
  paintMask(c, m, dx, dy, col, alpha);
  cairo_surface_destroy(m);
}

void glowFill(Canvas& c, const Path& p, double blur, Rgb col, double alpha) {
  shadow(c, p, 0, 0, blur, alpha, col, 0);
}

void body(Canvas& c, const Path& p, const Tone& t, const BodyOpts& o) {
  cairo_t* cr = c.cr();
  // Clears leftovers that would otherwise enlarge the measured extents. The extents cover the bare
  // path without its outline, and they anchor the gradients and gloss below.
  cairo_new_path(cr);
  p(cr);
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_new_path(cr);
  const double w = x1 - x0, h = y1 - y0;

  if (o.shadowDy > 0 || o.shadowBlur > 0)
    shadow(c, p, 0, o.shadowDy, o.shadowBlur, o.shadowAlpha, {0, 0, 0}, 2 * o.ow);

  // Outline: a wide stroke plus a fill so no seam shows between outline and body.
  cairo_save(cr);
  // Only the outer half of the stroke, o.ow wide, stays visible as the outline; the layers painted
  // inside the shape cover the rest.
  p(cr);
  c.setColor(t.outline);
  cairo_set_line_width(cr, 2 * o.ow);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_restore(cr);

  cairo_save(cr);
  p(cr);
  // Keeps the lip, face, rim and gloss inside the shape. Without it the lifted face would run over
  // the outline at the top.
  cairo_clip(cr);
  // The lip: the whole shape in the dark shade; the body is the same shape lifted by `lip`.
  vgrad(cr, y0, y1, t.dark, darken(t.dark, 0.18));
  cairo_paint(cr);
  cairo_save(cr);
  // The path keeps the lifted position after the restore, but the gradient is set in unshifted
  // space, so it subtracts o.lip itself. For a shape from 0 to 100 with a lip of 8, the face spans
  // -8 to 92: the top 8 are clipped and 92 to 100 stays dark.
  cairo_translate(cr, 0, -o.lip);
  p(cr);
  cairo_restore(cr);
  vgrad3(cr, y0 - o.lip, y1 - o.lip, t.light, t.base, mix(t.base, t.dark, 0.45), 0.5);
  cairo_fill(cr);

  if (o.innerRim) {
    cairo_save(cr);
    cairo_translate(cr, 0, -o.lip);
    p(cr);
    cairo_restore(cr);
    // The white rim has a floor of 2 units and fades to nothing towards the bottom.
    cairo_set_line_width(cr, std::max(2.0, o.ow * 0.7));
    vgrad(cr, y0, y1, pal::white, pal::white, 0.55, 0.0);
    cairo_stroke(cr);
  }

  if (o.gloss > 0) {
    cairo_save(cr);
    cairo_translate(cr, 0, -o.lip);
    p(cr);
    cairo_restore(cr);
    // Intersects with the earlier clip, so the gloss touches the face but not the lip. The final
    // restore drops both clips.
    cairo_clip(cr);
    // The highlight is centred with 7% margins at the sides and covers 46% of the face height. Its
    // top inset is capped at 6: a height of 50 gives 3.5, a height of 200 gives 6.
    double gx = x0 + w * 0.07, gy = y0 + std::min(h * 0.07, 6.0), gw = w * 0.86, gh = (h - o.lip) * 0.46;
    rrect(cr, gx, gy, gw, gh, std::min(gh, gw) * 0.5);
    vgrad(cr, gy, gy + gh, pal::white, pal::white, o.gloss, o.gloss * 0.08);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// --- words ------------------------------------------------------------------------------------------

namespace {

// Builds the path of s with its baseline starting at (x, y).
void textPath(cairo_t* cr, const std::string& s, double x, double y, double size, double tracking) {
  cairo_set_font_face(cr, gameFontFace());
  cairo_set_font_size(cr, size);
  // Without tracking the whole string goes to cairo in one call, which also handles UTF-8.
  if (tracking == 0) {
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    return;
  }
  // Walks the string byte by byte, so tracked text must be ASCII; a multi-byte character would be
  // split into invalid pieces.
  for (char ch : s) {
    char buf[2] = {ch, 0};
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, buf);
    cairo_text_extents_t e;
    cairo_text_extents(cr, buf, &e);
    x += e.x_advance + tracking;
  }
}

// Bounds of the glyph outlines relative to the baseline start. Since y points down, ink above the
// baseline has negative y.
struct Ink {
  double x0, y0, x1, y1;
};

// Lays the text out at the origin and reads its path extents. It discards the context's current
// path, which the save and restore do not protect, so call it before building one.
Ink measure(cairo_t* cr, const std::string& s, double size, double tracking) {
  cairo_save(cr);
  cairo_new_path(cr);
  textPath(cr, s, 0, 0, size, tracking);
  Ink k{};
  cairo_path_extents(cr, &k.x0, &k.y0, &k.x1, &k.y1);
  cairo_new_path(cr);
  cairo_restore(cr);
  return k;
}

}  // namespace

// Shrinks the size by the tighter of the two limits and never enlarges it. At size 60 with ink of
// 300 by 50 and limits of 240 by 45, the factors are 0.8 and 0.9, so the result is 48. Tracking
// and outline width are not counted, so leave room for them in the limits.
double fitSize(const std::string& s, double size, double maxW, double maxH) {
  // The tiny surface exists only to obtain a context; path extents do not depend on its size.
  cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
  cairo_t* cr = cairo_create(tmp);
  Ink k = measure(cr, s, size, 0);
  cairo_destroy(cr);
  cairo_surface_destroy(tmp);
  double w = k.x1 - k.x0, h = k.y1 - k.y0;
  double f = 1;
  if (w > maxW) f = std::min(f, maxW / w);
  if (h > maxH) f = std::min(f, maxH / h);
  return size * f;
}

void word(Canvas& c, const std::string& s, double cx, double cy, double size, const WordStyle& st) {
  cairo_t* cr = c.cr();
  Ink k = measure(cr, s, size, st.tracking);
  // Centres the visible ink rather than the advance box. With ink from -40 to 2 and cy 100, the
  // baseline falls at 119 and the ink spans 79 to 121.
  const double x = cx - (k.x0 + k.x1) / 2, y = cy - (k.y0 + k.y1) / 2;
  const double top = cy - (k.y1 - k.y0) / 2, bottom = cy + (k.y1 - k.y0) / 2;
  Path p = [&](cairo_t* t) { textPath(t, s, x, y, size, st.tracking); };
  // The rim is stroked first at the full combined width, then the outline covers its inner part.
  // With ow 4 and rimW 3 the strokes are 14 and 8 wide, leaving 3 units of rim showing.
  const double outer = st.ow + st.rimW;

  if (st.shadowDy > 0) shadow(c, p, 0, st.shadowDy, std::max(1.5, size * 0.04), st.shadowAlpha, {0, 0, 0}, 2 * outer);

  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (st.rimW > 0) {
    cairo_new_path(cr);
    p(cr);
    cairo_set_line_width(cr, 2 * outer);
    c.setColor(st.rim);
    cairo_stroke(cr);
  }
  if (st.ow > 0) {
    cairo_new_path(cr);
    p(cr);
    cairo_set_line_width(cr, 2 * st.ow);
    c.setColor(st.outline);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  p(cr);
  vgrad(cr, top, bottom, st.top, st.bottom);
  // The path is preserved because the gloss uses the same glyphs as its clip.
  cairo_fill_preserve(cr);
  if (st.gloss > 0) {
    cairo_clip(cr);
    double mid = top + (bottom - top) * 0.48;
    // The rectangle is deliberately far wider than a word, as the glyph clip trims it; its lower
    // edge falls exactly on mid.
    cairo_rectangle(cr, cx - 4000, top - 10, 8000, mid - top + 10);
    vgrad(cr, top, mid, pal::white, pal::white, st.gloss, st.gloss * 0.25);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_restore(cr);
}

// Derives the style from the text size, with minimums that keep small labels readable: size 20
// gets an outline of 2.5 instead of 2.2, size 40 gets 4.4.
void buttonWord(Canvas& c, const std::string& s, double cx, double cy, double size, Rgb outline) {
  WordStyle st;
  st.top = pal::white;
  st.bottom = rgb(0xfff3c8);
  st.outline = outline;
  st.ow = std::max(2.5, size * 0.11);
  st.shadowDy = std::max(2.0, size * 0.07);
  st.shadowAlpha = 0.35;
  st.gloss = 0;
  word(c, s, cx, cy, size, st);
}

// --- icons ------------------------------------------------------------------------------------------

void coin(Canvas& c, double cx, double cy, double r, bool shadowed) {
  cairo_t* cr = c.cr();
  const double ow = std::max(1.5, r * 0.09);
  if (shadowed) shadow(c, [&](cairo_t* t) { circle(t, cx, cy, r); }, 0, r * 0.1, r * 0.12, 0.35);
  cairo_save(cr);
  // Edge (the coin's thickness shows as a darker band at the bottom).
  circle(cr, cx, cy, r);
  c.setColor(rgb(0x7a3d00));
  cairo_fill(cr);
  // This disc sits lower and the face above it sits higher, so the edge shows below. For r = 100
  // the discs end at 96 and 83.4 under the centre, a band of about 12.6.
  circle(cr, cx, cy + r * 0.05, r - ow);
  vgrad(cr, cy - r, cy + r, rgb(0xffb300), rgb(0xc46a00));
  cairo_fill(cr);
  circle(cr, cx, cy - r * 0.04, r - ow * 1.4);
  rgrad(cr, cx - r * 0.3, cy - r * 0.4, r * 1.3, rgb(0xfff3a0), rgb(0xf5a500));
  cairo_fill(cr);
  // Inner ring and an embossed star.
  circle(cr, cx, cy - r * 0.04, r * 0.7);
  cairo_set_line_width(cr, std::max(1.0, r * 0.07));
  c.setColor(rgb(0xd98a00), 0.9);
  cairo_stroke(cr);
  // The pale star is drawn first and slightly to the lower right; the golden star then covers all
  // but a thin light edge, which gives the embossing.
  star(cr, cx + r * 0.03, cy - r * 0.01, r * 0.46, r * 0.2, 5, 0, 0.15);
  c.setColor(rgb(0xffffff), 0.35);
  cairo_fill(cr);
  star(cr, cx, cy - r * 0.05, r * 0.46, r * 0.2, 5, 0, 0.15);
  vgrad(cr, cy - r * 0.5, cy + r * 0.4, rgb(0xffb000), rgb(0xd97c00));
  cairo_fill(cr);
  // Shine.
  ellipse(cr, cx - r * 0.38, cy - r * 0.45, r * 0.22, r * 0.12);
  c.setColor(pal::white, 0.75);
  cairo_fill(cr);
  cairo_restore(cr);
}

void ball(Canvas& c, double cx, double cy, double r, Rgb col, bool shadowed) {
  cairo_t* cr = c.cr();
  if (shadowed) shadow(c, [&](cairo_t* t) { circle(t, cx, cy, r); }, 0, r * 0.12, r * 0.15, 0.3);
  cairo_save(cr);
  circle(cr, cx, cy, r);
  c.setColor(darken(col, 0.55));
  cairo_fill(cr);
  // The darker disc beneath remains visible as a rim at least 1 unit wide.
  circle(cr, cx, cy, r - std::max(1.0, r * 0.07));
  // The small start circle is shifted to the upper left, putting the brightest spot there. It lies
  // wholly inside the outer circle, so the gradient covers the entire ball.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
  Rgb a = lighten(col, 0.55), b = col, d = darken(col, 0.3);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 0.55, b.r, b.g, b.b);
  cairo_pattern_add_color_stop_rgb(g, 1, d.r, d.g, d.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  ellipse(cr, cx - r * 0.3, cy - r * 0.42, r * 0.36, r * 0.2);
  vgrad(cr, cy - r * 0.62, cy - r * 0.22, pal::white, pal::white, 0.9, 0.15);
  cairo_fill(cr);
  circle(cr, cx + r * 0.42, cy + r * 0.38, r * 0.1);
  c.setColor(pal::white, 0.35);
  cairo_fill(cr);
  cairo_restore(cr);
}

void glossyStar(Canvas& c, double cx, double cy, double r, const Tone& t, double ow, double rot, bool shadowed) {
  cairo_t* cr = c.cr();
  // The inner radius is fixed at half the outer one. The callback is shared by shadow, outline and
  // face, so the three stay aligned.
  Path p = [&](cairo_t* q) { star(q, cx, cy, r, r * 0.5, 5, rot, 0.16); };
  if (shadowed) shadow(c, p, 0, r * 0.08, r * 0.1, 0.35, {0, 0, 0}, 2 * ow);
  cairo_save(cr);
  p(cr);
  cairo_set_line_width(cr, 2 * ow);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  c.setColor(t.outline);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  p(cr);
  vgrad3(cr, cy - r, cy + r * 0.85, t.light, t.base, t.dark, 0.45);
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  // Facets: the lower-right halves of the arms a touch darker, like a pressed toy star.
  for (int i = 0; i < 5; ++i) {
    // Each triangle joins the centre, a tip and the next valley 36 degrees clockwise, shading one
    // half of an arm. It reaches past the tip (1.1 r) and the valley (0.6 r against 0.5 r) so no
    // gap is left, and the clip trims the excess.
    double a = rot - M_PI / 2 + i * 2 * M_PI / 5;
    double a2 = a + M_PI / 5;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 1.1 * std::cos(a), cy + r * 1.1 * std::sin(a));
    cairo_line_to(cr, cx + r * 0.6 * std::cos(a2), cy + r * 0.6 * std::sin(a2));
    cairo_close_path(cr);
  }
  c.setColor(t.dark, 0.28);
  cairo_fill(cr);
  ellipse(cr, cx - r * 0.12, cy - r * 0.38, r * 0.42, r * 0.22);
  c.setColor(pal::white, 0.5);
  cairo_fill(cr);
  cairo_restore(cr);
}

void glossyHeart(Canvas& c, double cx, double cy, double w, double h, double ow) {
  cairo_t* cr = c.cr();
  Path p = [&](cairo_t* q) { heart(q, cx, cy, w, h); };
  shadow(c, p, 0, h * 0.06, h * 0.08, 0.35, {0, 0, 0}, 2 * ow);
  cairo_save(cr);
  p(cr);
  cairo_set_line_width(cr, 2 * ow);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  c.setColor(rgb(0x7a0c1e));
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  p(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - w * 0.15, cy - h * 0.2, h * 0.05, cx, cy, h * 0.75);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.55, 0.62);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.95, 0.16, 0.3);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.68, 0.04, 0.16);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  // Confines the highlights to the heart, and also consumes the path that the preceding fill
  // preserved.
  cairo_clip(cr);
  ellipse(cr, cx - w * 0.24, cy - h * 0.22, w * 0.14, h * 0.11);
  c.setColor(pal::white, 0.85);
  cairo_fill(cr);
  circle(cr, cx - w * 0.08, cy - h * 0.3, w * 0.04);
  c.setColor(pal::white, 0.7);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The triangle reaches further right than left so that it looks centred: its centroid lies only
// 0.05 r left of cx.
void playTriangle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - r * 0.5, cy - r * 0.8);
  cairo_line_to(cr, cx + r * 0.85, cy);
  cairo_line_to(cr, cx - r * 0.5, cy + r * 0.8);
  cairo_close_path(cr);
}

void videoIcon(Canvas& c, double cx, double cy, double w, Rgb fill, Rgb outline, double ow) {
  // A film camera: a rounded body with a play mark and a lens cone to the right.
  const double h = w * 0.62, bw = w * 0.7;
  const double x0 = cx - w / 2, y0 = cy - h / 2;
  Path p = [=](cairo_t* q) {
    rrect(q, x0, y0, bw, h, h * 0.22);
    cairo_new_sub_path(q);
    // The cone starts 1 unit inside the body so no gap opens between them. Both sub-paths run
    // clockwise, so the overlap stays filled under cairo's default winding rule.
    cairo_move_to(q, x0 + bw - 1, cy - h * 0.12);
    cairo_line_to(q, x0 + w, y0 + h * 0.05);
    cairo_line_to(q, x0 + w, y0 + h * 0.95);
    cairo_line_to(q, x0 + bw - 1, cy + h * 0.12);
    cairo_close_path(q);
  };
  iconStroke(c, p, fill, outline, ow, std::max(1.5, w * 0.04));
  cairo_t* cr = c.cr();
  cairo_save(cr);
  playTriangle(cr, x0 + bw * 0.5, cy, h * 0.26);
  c.setColor(outline);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Lays a soft round halo under a four-pointed star whose sides curve in close to the centre.
// `alpha` scales both parts.
void sparkle(Canvas& c, double cx, double cy, double r, double alpha) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  rgrad(cr, cx, cy, r, pal::white, pal::white, 0.7 * alpha, 0);
  circle(cr, cx, cy, r);
  cairo_fill(cr);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy - r);
  cairo_curve_to(cr, cx + r * 0.1, cy - r * 0.1, cx + r * 0.1, cy - r * 0.1, cx + r, cy);
  cairo_curve_to(cr, cx + r * 0.1, cy + r * 0.1, cx + r * 0.1, cy + r * 0.1, cx, cy + r);
  cairo_curve_to(cr, cx - r * 0.1, cy + r * 0.1, cx - r * 0.1, cy + r * 0.1, cx - r, cy);
  cairo_curve_to(cr, cx - r * 0.1, cy - r * 0.1, cx - r * 0.1, cy - r * 0.1, cx, cy - r);
  cairo_close_path(cr);
  c.setColor(pal::white, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

void iconStroke(Canvas& c, const Path& p, Rgb fill, Rgb outline, double ow, double shadowDy) {
  cairo_t* cr = c.cr();
  if (shadowDy > 0) shadow(c, p, 0, shadowDy, shadowDy * 0.8, 0.35, {0, 0, 0}, 2 * ow);
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  p(cr);
  cairo_set_line_width(cr, 2 * ow);
  c.setColor(outline);
  cairo_stroke_preserve(cr);
  // Filling after the stroke hides its inner half, along with outline segments inside overlapping
  // sub-paths, so ow is the visible width outside the shape.
  c.setColor(fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Scales the depth and shadow with the radius: r 50 gives a lip of 6, a shadow offset of 4 and a
// blur of 5. The other options keep their BodyOpts defaults.
void roundButton(Canvas& c, double cx, double cy, double r, const Tone& t, double ow) {
  BodyOpts o;
  o.ow = ow;
  o.lip = r * 0.12;
  o.shadowDy = r * 0.08;
  o.shadowBlur = r * 0.1;
  body(c, [=](cairo_t* q) { circle(q, cx, cy, r); }, t, o);
}

void eyes(Canvas& c, double cx, double cy, double gap, double r, double lookX, double lookY) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  for (int s = -1; s <= 1; s += 2) {
    double ex = cx + s * gap / 2;
    ellipse(cr, ex, cy, r * 0.82, r);
    c.setColor(pal::white);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(1.0, r * 0.14));
    c.setColor(rgb(0x2a1606));
    cairo_stroke(cr);
    // Look values are meant to stay within about -1 to 1. At lookX 1 the pupil reaches 0.25 r +
    // 0.56 r = 0.81 r, just inside the 0.82 r white; nothing clips it, so larger values would push
    // it out.
    ellipse(cr, ex + lookX * r * 0.25, cy + lookY * r * 0.25 + r * 0.1, r * 0.56, r * 0.66);
    c.setColor(rgb(0x1e1208));
    cairo_fill(cr);
    circle(cr, ex + lookX * r * 0.25 - r * 0.2, cy + lookY * r * 0.25 - r * 0.18, r * 0.22);
    c.setColor(pal::white);
    cairo_fill(cr);
    circle(cr, ex + lookX * r * 0.25 + r * 0.18, cy + lookY * r * 0.25 + r * 0.3, r * 0.1);
    c.setColor(pal::white, 0.8);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void smile(Canvas& c, double cx, double cy, double w, double lw, Rgb col) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, lw);
  cairo_move_to(cr, cx - w / 2, cy);
  // The curve dips to three quarters of its control depth, so a width of 40 gives a smile 13.5
  // deep.
  cairo_curve_to(cr, cx - w / 4, cy + w * 0.45, cx + w / 4, cy + w * 0.45, cx + w / 2, cy);
  c.setColor(col);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace assetgen::ui
