// The ice shell cracking and bursting off the ball it covered: cracks spread, the shell splits into
// shards that fly out spinning and melt into glitter.
#include <algorithm>
#include <cmath>
#include <vector>

#include "bubble_paint.h"
#include "effect_frames.h"

namespace assetgen::effect {

using namespace paint;

namespace {

struct Shard {
  std::vector<std::pair<double, double>> pts;  // relative to the shell centre
  double cx, cy;                               // centroid
  double spin, speed;
};

constexpr double kShell = 23.5;  // 70 units at scale 1.5

// Wedges from an off-centre point, each cut once across: an inner and an outer piece per wedge.
std::vector<Shard> makeShards() {
  Rng rng(0x1CE);
  const int n = 9;
  std::vector<double> ang;
  for (int i = 0; i < n; ++i) ang.push_back(i * 2 * M_PI / n + rng.range(-0.18, 0.18));
  const double ox = 2, oy = -1;
  std::vector<Shard> out;
  for (int i = 0; i < n; ++i) {
    // The last wedge ends at the first angle, so a full turn is added to keep a1 above a0; without
    // it the rim points would run backwards almost all the way round.
    double a0 = ang[static_cast<size_t>(i)], a1 = ang[static_cast<size_t>((i + 1) % n)] + (i + 1 == n ? 2 * M_PI : 0);
    double cut0 = rng.range(0.4, 0.62), cut1 = rng.range(0.4, 0.62);
    auto rimPt = [&](double a) { return std::pair{kShell * std::cos(a), kShell * std::sin(a)}; };
    auto cutPt = [&](double a, double k) {
      auto [rx, ry] = rimPt(a);
      // k goes from the off-centre point at 0 to the rim at 1, so cuts of 0.4 to 0.62 fall around
      // the middle of each spoke.
      return std::pair{ox + (rx - ox) * k, oy + (ry - oy) * k};
    };
    Shard inner, outer;
    inner.pts = {{ox, oy}, cutPt(a0, cut0), cutPt(a1, cut1)};
    // The outer piece starts and ends on the same two cut points as the inner one, so the pair
    // fits together without a gap. Seven rim points stand in for the arc.
    outer.pts.push_back(cutPt(a0, cut0));
    for (int k = 0; k <= 6; ++k) outer.pts.push_back(rimPt(a0 + (a1 - a0) * k / 6));
    outer.pts.push_back(cutPt(a1, cut1));
    for (Shard* s : {&inner, &outer}) {
      double sx = 0, sy = 0;
      for (auto [x, y] : s->pts) sx += x, sy += y;
      s->cx = sx / s->pts.size();
      s->cy = sy / s->pts.size();
      s->spin = rng.range(-2.2, 2.2);
      s->speed = rng.range(0.8, 1.1);
      out.push_back(*s);
    }
  }
  return out;
}

void shardPath(cairo_t* cr, const Shard& s) {
  cairo_new_path(cr);
  // With no current point, the first cairo_line_to acts as a move. Subtracting the centroid puts
  // it at the origin, so rotation and scaling happen about the shard itself.
  for (auto [x, y] : s.pts) cairo_line_to(cr, x - s.cx, y - s.cy);
  cairo_close_path(cr);
}

}  // namespace

void drawIce(cairo_t* cr, int frame) {
  // Built once and shared by all frames, so a shard keeps its shape, spin and speed through the
  // burst.
  static const std::vector<Shard> shards = makeShards();
  static const double kMove[kIceFrames] = {0, 1.2, 4.5, 9, 12.5, 15};
  static const double kAlpha[kIceFrames] = {1, 1, 1, 0.92, 0.7, 0.4};
  static const double kShrink[kIceFrames] = {1, 1, 0.97, 0.88, 0.76, 0.62};
  const int f = frame - 1;
  const double c = kIceSize / 2.0;

  // cold glow behind, strongest as it breaks
  const double glow = f == 0 ? 0.35 : f <= 2 ? 0.7 : 0.7 * (1 - (f - 2) / 4.0);
  circle(cr, c, c, 40);
  fillWith(cr, radial(c, c, 10, c, c, 40, {{0, hex(0xCFF6FF), glow}, {1, hex(0x8AD8FF), 0}}));

  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const Shard& s : shards) {
    // The small term keeps the divisions below defined for a centroid exactly at the centre.
    double d = std::hypot(s.cx, s.cy) + 0.001;
    // Outer pieces travel further: in the last frame, at speed 1, a shard with d = 23.5 moves 24
    // units and one near the centre about 9.
    double move = kMove[f] * s.speed * (0.6 + d / kShell);
    double x = c + s.cx + s.cx / d * move, y = c + s.cy + s.cy / d * move + 0.05 * move * move / 4;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The turn follows kMove, so it is zero in the first frame, where the shell is whole, and
    // reaches the full spin at 15.
    cairo_rotate(cr, s.spin * kMove[f] / 15.0);
    cairo_scale(cr, kShrink[f], kShrink[f]);
    shardPath(cr, s);
    fillWith(cr, linear(-8, -8, 8, 8, {{0, hex(0xFFFFFF), 0.95 * kAlpha[f]}, {0.45, hex(0xCDEFFF), 0.9 * kAlpha[f]},
                                      {1, hex(0x7CC6EE), 0.9 * kAlpha[f]}}),
             true);
    setRgb(cr, f <= 1 ? hex(0x4A9AD0) : hex(0xFFFFFF), (f <= 1 ? 0.9 : 0.85) * kAlpha[f]);
    cairo_set_line_width(cr, f == 0 ? 0.9 : 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  // an outline and shine while the shell is still whole
  if (f <= 1) {
    circle(cr, c, c, kShell - 0.6);
    setRgb(cr, hex(0x2A6FA8), f == 0 ? 0.9 : 0.5);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    ellipse(cr, c - 7, c - 11, 10, 5, -0.5);
    setRgb(cr, {1, 1, 1}, 0.75);
    cairo_fill(cr);
  }
  // crack flashes when it bursts, glitter afterwards
  Rng rng(0x61177 + static_cast<std::uint64_t>(frame));
  if (f >= 1) {
    const int n = f == 1 ? 4 : 9;
    for (int i = 0; i < n; ++i) {
      // The limit grows with the burst, up to 44 in the last frame, which is still inside the
      // 48-unit half frame.
      double a = rng.range(0, 2 * M_PI), d = rng.range(4, 10 + kMove[f] * 1.6 + 10);
      double r = rng.range(2.0, 4.5) * (f >= 4 ? 0.8 : 1.0);
      star(cr, c + d * std::cos(a), c + d * std::sin(a), r, r * 0.22, 4, 0.0);
      // Glitter fades later than the shards: at kAlpha 0.7 it is drawn at 0.91, and the cap holds
      // it at 1 before that.
      setRgb(cr, {1, 1, 1}, std::min(1.0, 1.3 * kAlpha[f]));
      cairo_fill(cr);
    }
  }
  if (f >= 3) {
    for (int i = 0; i < 18; ++i) {
      double a = rng.range(0, 2 * M_PI), d = rng.range(12, 30 + kMove[f]);
      circle(cr, c + d * std::cos(a), c + d * std::sin(a), rng.range(0.7, 1.6));
      setRgb(cr, hex(0xE8FAFF), kAlpha[f]);
      cairo_fill(cr);
    }
  }
}

}  // namespace assetgen::effect
