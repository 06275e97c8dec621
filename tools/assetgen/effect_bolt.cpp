// The lightning that crosses a whole row: a jagged main bolt with forks, an electric glow and sparks
// where it strikes. Three frames with different shapes flicker when played in a loop.
#include <cmath>
#include <vector>

#include "bubble_paint.h"
#include "effect_frames.h"

namespace assetgen::effect {

using namespace paint;

namespace {

struct Pt {
  double x, y;
};

// Midpoint displacement between two points: natural-looking jags at every scale.
void jag(std::vector<Pt>& out, Pt a, Pt b, double amp, int depth, Rng& rng) {
  // Each level splits a segment in two, so depth d appends 2^d points. b is pushed but a is not:
  // the caller seeds the list with the start, and joints are not doubled.
  if (depth == 0) {
    out.push_back(b);
    return;
  }
  // The shift is mostly vertical, with x moving by at most a quarter of amp. On the main bolt amp
  // starts at 26 and falls to 14.3 one level down, so deeper jags get finer.
  Pt m{(a.x + b.x) / 2 + rng.range(-amp, amp) * 0.25, (a.y + b.y) / 2 + rng.range(-amp, amp)};
  jag(out, a, m, amp * 0.55, depth - 1, rng);
  jag(out, m, b, amp * 0.55, depth - 1, rng);
}

void polyline(cairo_t* cr, const std::vector<Pt>& pts) {
  cairo_new_path(cr);
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i == 0) cairo_move_to(cr, pts[i].x, pts[i].y);
    else cairo_line_to(cr, pts[i].x, pts[i].y);
  }
}

}  // namespace

void drawBolt(cairo_t* cr, int frame) {
  const double W = kBoltW, H = kBoltH, mid = H / 2;
  // The seed depends on the frame number alone, which is what gives the frames different shapes.
  Rng rng(0x1A11 + static_cast<std::uint64_t>(frame) * 977);
  std::vector<Pt> main{{-4, mid + rng.range(-6, 6)}};
  // Both ends lie 4 units outside the frame, so the bolt runs off the picture. Depth 6 makes 65
  // points, counting the start.
  jag(main, main[0], {W + 4, mid + rng.range(-6, 6)}, 26, 6, rng);
  // Staying 12 units from the top and bottom leaves room for the 20-wide glow stroke, which
  // reaches 10 to either side.
  for (Pt& p : main) p.y = std::fmin(std::fmax(p.y, 12.0), H - 12);

  std::vector<std::vector<Pt>> forks;
  const int forkCount = 5 + frame % 2;
  for (int i = 0; i < forkCount; ++i) {
    // Skips the points next to both ends, so forks grow from the inner part of the bolt.
    const Pt& from = main[static_cast<size_t>(rng.integer(4, static_cast<int>(main.size()) - 5))];
    double dir = rng.chance(0.5) ? -1 : 1, len = rng.range(30, 70);
    std::vector<Pt> f{from};
    Pt to{from.x + len * (rng.chance(0.5) ? 1 : -1) * 0.8, from.y + dir * rng.range(14, 26)};
    to.y = std::fmin(std::fmax(to.y, 5.0), H - 5);
    jag(f, from, to, 10, 3, rng);
    forks.push_back(f);
  }

  const double intensity = frame == 1 ? 1.0 : frame == 2 ? 0.85 : 0.7;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // wide electric glow
  softLayer(cr, kBoltW, kBoltH, 5, 0.9 * intensity, [&](cairo_t* s) {
    polyline(s, main);
    setRgb(s, hex(0x4AA8FF));
    cairo_set_line_width(s, 20);
    cairo_stroke(s);
    for (auto& f : forks) {
      polyline(s, f);
      cairo_set_line_width(s, 7);
      cairo_stroke(s);
    }
  });
  // coloured body then the white-hot core
  for (auto& f : forks) {
    polyline(cr, f);
    setRgb(cr, hex(0x9AE0FF), 0.9 * intensity);
    cairo_set_line_width(cr, 2.6);
    // The path is preserved so the narrower white stroke can run along the same line.
    cairo_stroke_preserve(cr);
    setRgb(cr, {1, 1, 1}, intensity);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
  }
  polyline(cr, main);
  setRgb(cr, hex(0x7ACBFF), intensity);
  cairo_set_line_width(cr, 8 * (0.8 + 0.2 * intensity));
  cairo_stroke_preserve(cr);
  setRgb(cr, hex(0xE0F8FF));
  cairo_set_line_width(cr, 4.0);
  cairo_stroke_preserve(cr);
  setRgb(cr, {1, 1, 1});
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  // sparks along the bolt
  for (int i = 0; i < 10; ++i) {
    const Pt& p = main[static_cast<size_t>(rng.integer(1, static_cast<int>(main.size()) - 2))];
    double r = rng.range(3, 6);
    star(cr, p.x, p.y, r, r * 0.25, 4, rng.range(0, 1));
    setRgb(cr, {1, 1, 1}, 0.9 * intensity);
    cairo_fill(cr);
  }
}

}  // namespace assetgen::effect
