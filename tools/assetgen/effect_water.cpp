// The water dragon: a twisting column of water that shoots up six rows with a dragon's head on its
// crest, then bursts into spray. The game stretches the frames 1.5 x 2, so round shapes are drawn
// flattened by 0.75 to come out round on screen.
#include <algorithm>
#include <cmath>

#include "bubble_paint.h"
#include "effect_frames.h"

namespace assetgen::effect {

using namespace paint;

namespace {

constexpr double kSquash = 0.75;  // 1.5 / 2

// Smoothstep: 0 up to e0, 1 from e1 on, and level at both ends. e0 and e1 must differ; smooth(174,
// 201, 187.5) is 0.5.
double smooth(double e0, double e1, double x) {
  double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Shape of the column in one frame. top is the y of the crest, and y grows downwards, so a smaller
// top means a taller column. The body, mist, streaks, rings, droplets and spray all take their
// positions from centre and half, so they sway together.
struct Column {
  int frame;
  double top;
  double centre(double y) const { return kWaterW / 2.0 + 3.0 * std::sin(y * 0.045 + frame * 0.9); }
  double thin = 1;
  double half(double y) const {
    // thin scales just the 14.5 base and leaves the ripple, flare and neck at full size. In the
    // last frame it is about 0.67, which still keeps half above 3.8 at the neck.
    double h = thin * 14.5 + 2.8 * std::sin(y * 0.11 + frame * 1.7);
    h += 15 * smooth(kWaterH - 34, kWaterH - 7, y);  // flares into the splash at the base
    h -= 3 * (1 - smooth(top, top + 24, y));          // narrows into the neck
    return h;
  }
};

void columnPath(cairo_t* cr, const Column& col, double inset) {
  cairo_new_path(cr);
  // stops short of the frame's bottom edge: the splash covers the foot, and nothing is cut flat
  const double foot = kWaterH - 7;
  // Goes down the left edge and back up the right one to make a single outline. A positive inset
  // narrows it and a negative one widens it, as the mist does with -5.
  for (double y = col.top; y <= foot; y += 2) cairo_line_to(cr, col.centre(y) - col.half(y) + inset, y);
  for (double y = foot; y >= col.top; y -= 2) cairo_line_to(cr, col.centre(y) + col.half(y) - inset, y);
  cairo_close_path(cr);
}

void drawHead(cairo_t* cr, double x, double y, double alpha) {
  cairo_save(cr);
  // Everything up to the pop is drawn into a group, so the fade applies to the finished head;
  // fading each part on its own would let the overlaps show through.
  cairo_push_group(cr);
  cairo_translate(cr, x, y);
  // A 20 by 20 shape becomes 20 by 15 here, and 30 by 30 once the game stretches it.
  cairo_scale(cr, 1, kSquash);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const Rgb ink = hex(0x0B4A8A);
  // flowing water horns
  for (double s : {-1.0, 1.0}) {
    // Multiplying x by s mirrors the shape. Horns and fins come before the head so that its
    // ellipse covers their roots.
    cairo_move_to(cr, s * 10, -12);
    cairo_curve_to(cr, s * 14, -24, s * 22, -30, s * 30, -30);
    cairo_curve_to(cr, s * 24, -25, s * 21, -19, s * 19, -8);
    cairo_close_path(cr);
    fillWith(cr, linear(0, -30, 0, -8, {{0, hex(0xF0FEFF)}, {1, hex(0x5ACCF0)}}), true);
    setRgb(cr, ink, 0.9);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    // fin behind the jaw
    cairo_move_to(cr, s * 17, 2);
    cairo_curve_to(cr, s * 26, 0, s * 31, 6, s * 32, 13);
    cairo_curve_to(cr, s * 27, 10, s * 23, 11, s * 17, 12);
    cairo_close_path(cr);
    fillWith(cr, linear(s * 17, 0, s * 32, 0, {{0, hex(0x8AE8FA)}, {1, hex(0x2AA8E0)}}), true);
    setRgb(cr, ink, 0.9);
    cairo_stroke(cr);
  }
  // head
  ellipse(cr, 0, 0, 19.5, 18);
  fillWith(cr, radial(-6, -7, 0, 0, 0, 21, {{0, hex(0x9AEEFF)}, {0.55, hex(0x2AA6EA)}, {1, hex(0x1470C8)}}), true);
  setRgb(cr, ink);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  // roaring jaw
  ellipse(cr, 0, 9, 12, 8.5);
  fillWith(cr, linear(0, 1, 0, 17, {{0, hex(0xD8FCFF)}, {1, hex(0x86DEEE)}}), true);
  setRgb(cr, ink, 0.9);
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  ellipse(cr, 0, 12, 6.5, 4);
  setRgb(cr, hex(0x0A2A5A));
  cairo_fill(cr);
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, s * 5.5, 9);
    cairo_line_to(cr, s * 3.6, 13.5);
    cairo_line_to(cr, s * 2.2, 9.4);
    cairo_close_path(cr);
    setRgb(cr, {1, 1, 1});
    cairo_fill(cr);
    circle(cr, s * 4, 4.5, 1.2);
    setRgb(cr, ink);
    cairo_fill(cr);
  }
  // eyes with golden irises and fierce brows
  for (double s : {-1.0, 1.0}) {
    ellipse(cr, s * 8, -6, 5, 5.2);
    setRgb(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    setRgb(cr, ink);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    circle(cr, s * 7.5, -5.5, 3.2);
    fillWith(cr, radial(s * 7.5, -5.5, 0, s * 7.5, -5.5, 3.2, {{0, hex(0xFFE86A)}, {1, hex(0xE89A10)}}));
    ellipse(cr, s * 7.5, -5.5, 1.2, 2.6);
    setRgb(cr, hex(0x0A1A3A));
    cairo_fill(cr);
    circle(cr, s * 7.5 - 1.2, -7, 1.0);
    setRgb(cr, {1, 1, 1});
    cairo_fill(cr);
    cairo_move_to(cr, s * 3, -11.5);
    cairo_line_to(cr, s * 13, -13.5);
    setRgb(cr, ink);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
  }
  ellipse(cr, -7, -12, 6, 2.6, -0.3);
  setRgb(cr, {1, 1, 1}, 0.45);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

}  // namespace

void drawWater(cairo_t* cr, int frame) {
  static const double kRise[kWaterFrames] = {0.3, 0.62, 0.92, 1.0, 1.0, 1.0, 1.0};
  static const double kBreak[kWaterFrames] = {0, 0, 0, 0, 0.2, 0.6, 0.95};
  static const double kAlpha[kWaterFrames] = {1, 1, 1, 1, 0.95, 0.7, 0.38};
  // frame runs from 1 to kWaterFrames; other values would index outside the tables.
  const int f = frame - 1;
  const double headSpace = 30;
  // Frame 1 puts the crest at 208 - 0.3 * 178 = 154.6. At full rise it is at 30, which leaves room
  // for the horns, 22.5 units above the head's centre.
  Column col{frame, kWaterH - kRise[f] * (kWaterH - headSpace)};
  const double brk = kBreak[f];
  col.thin = 1 - 0.35 * brk;
  Rng rng(0x5A1 + static_cast<std::uint64_t>(frame) * 31);

  // The frame is built on its own layer so that kAlpha fades the finished picture evenly.
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWaterW, kWaterH);
  cairo_t* w = cairo_create(layer);
  cairo_set_antialias(w, CAIRO_ANTIALIAS_BEST);
  cairo_set_line_cap(w, CAIRO_LINE_CAP_ROUND);

  // mist around the column
  softLayer(w, kWaterW, kWaterH, 4, 0.55, [&](cairo_t* s) {
    columnPath(s, col, -5);
    setRgb(s, hex(0x9ADCFF));
    cairo_fill(s);
  });
  // body
  columnPath(w, col, 0);
  fillWith(w, linear(kWaterW / 2.0 - 22, 0, kWaterW / 2.0 + 22, 0,
                     {{0, hex(0x125CB8)}, {0.22, hex(0x2A9AEA)}, {0.45, hex(0xA8EEFF)}, {0.6, hex(0x6ACCF8)},
                      {0.85, hex(0x2488DE)}, {1, hex(0x0E4EA8)}}),
           true);
  setRgb(w, hex(0x0B4A9A), 0.8);
  cairo_set_line_width(w, 1.2);
  cairo_stroke(w);
  // streaks rushing upwards
  for (int k = 0; k < 5; ++k) {
    double off = -10 + k * 5;
    cairo_new_path(w);
    for (double y = col.top + 8; y <= kWaterH - 6; y += 3) {
      // off is scaled by the local half-width, so streaks spread with the flare and close in at
      // the neck: off 10 sits 10 units from the axis where half is 15, before the small wobble.
      double x = col.centre(y) + off * col.half(y) / 15 + 1.5 * std::sin(y * 0.2 + k);
      cairo_line_to(w, x, y);
    }
    // Dash and gap grow from 14 and 9 to 26 and 17 across the streaks, so they do not repeat in
    // step.
    double dashes[2] = {14.0 + k * 3, 9.0 + k * 2};
    cairo_set_dash(w, dashes, 2, -frame * 9.0 - k * 7);
    setRgb(w, {1, 1, 1}, k == 1 || k == 2 ? 0.75 : 0.45);
    cairo_set_line_width(w, k == 2 ? 2.2 : 1.4);
    cairo_stroke(w);
  }
  // The dash pattern stays set in the context, so without this the rings and spray would be broken
  // lines too.
  cairo_set_dash(w, nullptr, 0, 0);
  // twisting rings climbing the column
  for (double y = kWaterH - 20 - std::fmod(frame * 13.0, 30.0); y > col.top + 14; y -= 30) {
    // Rings sit 30 apart and climb 13 a frame, wrapped by fmod: the lowest is at 175 in frame 1,
    // 162 in frame 2 and 179 in frame 3, where the ring above it carries on at 149.
    double hw = col.half(y) + 1.5, cx = col.centre(y);
    cairo_new_path(w);
    cairo_save(w);
    cairo_translate(w, cx, y);
    cairo_scale(w, hw, 5.5 * kSquash);
    cairo_arc(w, 0, 0, 1, 0.15 * M_PI, 0.95 * M_PI);
    // The scale is undone before the stroke, so the line keeps an even width.
    cairo_restore(w);
    setRgb(w, {1, 1, 1}, 0.7);
    cairo_set_line_width(w, 1.8);
    cairo_stroke(w);
  }
  // splash at the base
  for (int k = 0; k < 3; ++k) {
    double rx = 40 - k * 9, ry = (9 - k * 2) * kSquash, y = kWaterH - 8 + k * 1.0;
    ellipse(w, kWaterW / 2.0, y, rx, ry);
    setRgb(w, k == 0 ? hex(0x5ABCF0) : k == 1 ? hex(0xBDF2FF) : hex(0xFFFFFF), k == 0 ? 0.8 : 0.9);
    cairo_fill(w);
  }
  // droplets
  const int drops = 16 + static_cast<int>(brk * 26);
  for (int i = 0; i < drops; ++i) {
    double y = rng.range(col.top - 6, kWaterH - 4);
    double side = rng.chance(0.5) ? -1 : 1;
    double x = col.centre(y) + side * (col.half(y) + rng.range(1, 9 + brk * 10));
    double r = rng.range(1.0, 2.6);
    x = std::clamp(x, r + 1, kWaterW - r - 1);
    ellipse(w, x, y, r, r * 1.5);
    setRgb(w, rng.chance(0.5) ? hex(0xFFFFFF) : hex(0x8ADCFF), 0.9);
    cairo_fill(w);
  }
  // the dragon's head rides the crest, fading as the column bursts
  drawHead(w, kWaterW / 2.0 + 3.0 * std::sin(col.top * 0.045 + frame * 0.9), col.top, 1 - std::min(1.0, brk * 1.15));

  // bursting: spray flung sideways off the thinning column
  if (brk > 0) {
    // A separate generator keeps the spray independent of how many numbers the droplets drew.
    Rng spray(0x6A9 + static_cast<std::uint64_t>(frame));
    const int n = static_cast<int>(10 + 30 * brk);
    for (int i = 0; i < n; ++i) {
      double y = spray.range(col.top, kWaterH - 16);
      double side = spray.chance(0.5) ? -1 : 1;
      double x0 = col.centre(y) + side * (col.half(y) - 2);
      double len = spray.range(8, 14 + 16 * brk);
      double x1 = std::clamp(x0 + side * len, 2.0, kWaterW - 2.0);
      cairo_move_to(w, x0, y);
      const double y1 = y + 3 + 5 * brk;
      cairo_curve_to(w, x0 + side * len * 0.5, y - 4, x1 - side * 2, y - 1, x1, y1);
      setRgb(w, {1, 1, 1}, 0.6);
      cairo_set_line_width(w, 1.3);
      cairo_stroke(w);
      ellipse(w, x1, y1 + 1.5, 1.8, 2.6);
      setRgb(w, {1, 1, 1}, 0.95);
      cairo_fill(w);
    }
  }
  cairo_destroy(w);
  cairo_set_source_surface(cr, layer, 0, 0);
  cairo_paint_with_alpha(cr, kAlpha[f]);
  // cr keeps its own reference to the layer as its source, so this releases just the one held
  // here.
  cairo_surface_destroy(layer);
}

}  // namespace assetgen::effect
