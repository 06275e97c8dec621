// The bomb blast: flash, fireball with a shock ring and sparks, then rolling smoke that thins away.
// Every element is a function of the frame's time t in 0..1, so the eleven frames flow into each other.
#include <algorithm>
#include <cmath>

#include "bubble_paint.h"
#include "effect_frames.h"

namespace assetgen::effect {

using namespace paint;

namespace {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double easeOut(double v) { v = clamp01(v); return 1 - (1 - v) * (1 - v); }
// 0 before a, rising to 1 at b.
double ramp(double t, double a, double b) { return clamp01((t - a) / (b - a)); }

struct Lobe {
  double angle, dist, size;
};

}  // namespace

void drawBlast(cairo_t* cr, int frame) {
  const double S = kBlastSize, c = S / 2;
  const double t = (frame - 1) / static_cast<double>(kBlastFrames - 1);
  Rng rng(0xB0B);
  Lobe fire[14], smoke[18];
  for (int i = 0; i < 14; ++i) fire[i] = {i * 2 * M_PI / 14 + rng.range(-0.2, 0.2), rng.range(0.35, 0.55), rng.range(0.45, 0.62)};
  for (int i = 0; i < 18; ++i) smoke[i] = {i * 2 * M_PI / 18 + rng.range(-0.15, 0.15), rng.range(0.55, 1.0), rng.range(0.7, 1.1)};

  // --- smoke, behind the fire; appears as the fireball peaks and drifts slightly upwards
  const double smokeA = ramp(t, 0.25, 0.45) * (1 - ramp(t, 0.6, 1.0));
  if (smokeA > 0) {
    const double spread = 28 + 38 * easeOut((t - 0.25) / 0.75);
    const double size = 15 + 11 * easeOut((t - 0.25) / 0.75);
    softLayer(cr, kBlastSize, kBlastSize, 2, smokeA, [&](cairo_t* s) {
      for (const Lobe& l : smoke) {
        double x = c + spread * l.dist * std::cos(l.angle), y = c + spread * l.dist * std::sin(l.angle) - 8 * t;
        double r = size * l.size;
        circle(s, x, y, r);
        fillWith(s, radial(x - r * 0.35, y - r * 0.4, 0, x, y, r,
                           {{0, hex(0xB8AEA6)}, {0.55, hex(0x776A64)}, {1, hex(0x4A403C), 0.0}}));
      }
    });
  }

  // --- glow under the fireball
  const double fireGrow = easeOut(t / 0.4);
  const double fireR = 18 + 42 * fireGrow;
  const double fireA = 1 - ramp(t, 0.45, 0.8);
  if (fireA > 0) {
    circle(cr, c, c, fireR * 1.5);
    fillWith(cr, radial(c, c, 0, c, c, fireR * 1.5,
                        {{0, hex(0xFFB030), 0.75 * fireA}, {0.6, hex(0xFF6A10), 0.35 * fireA}, {1, hex(0xFF3000), 0}}));
  }

  // --- rays of the first instant
  const double rayA = 1 - ramp(t, 0.05, 0.4);
  if (rayA > 0) {
    for (int i = 0; i < 16; ++i) {
      double a = i * 2 * M_PI / 16 + (i % 2) * 0.1;
      double len = (i % 2 ? 55 : 85) * (0.6 + 0.4 * easeOut(t / 0.3));
      double w = 0.09;
      cairo_move_to(cr, c + 6 * std::cos(a - w * 3), c + 6 * std::sin(a - w * 3));
      cairo_line_to(cr, c + len * std::cos(a), c + len * std::sin(a));
      cairo_line_to(cr, c + 6 * std::cos(a + w * 3), c + 6 * std::sin(a + w * 3));
      cairo_close_path(cr);
    }
    fillWith(cr, radial(c, c, 0, c, c, 88, {{0, hex(0xFFFFFF), rayA}, {0.5, hex(0xFFE66A), 0.8 * rayA}, {1, hex(0xFFA020), 0}}));
  }

  // --- fireball: overlapping lobes shaded from a white-hot core to a red edge, cooling over time
  if (fireA > 0) {
    const double cool = ramp(t, 0.2, 0.7);
    const Rgb core = mix(hex(0xFFFBE0), hex(0xFFC040), cool);
    const Rgb mid = mix(hex(0xFFC028), hex(0xFF6A14), cool);
    const Rgb edge = mix(hex(0xFF5A10), hex(0xB0200A), cool);
    softLayer(cr, kBlastSize, kBlastSize, 1, fireA, [&](cairo_t* s) {
      // the silhouette first, shaded as one ball of fire
      for (const Lobe& l : fire) {
        double d = fireR * l.dist, r = fireR * l.size;
        circle(s, c + d * std::cos(l.angle), c + d * std::sin(l.angle), r);
      }
      circle(s, c, c, fireR * 0.7);
      fillWith(s, radial(c, c - fireR * 0.1, 0, c, c, fireR * 1.08,
                         {{0, core}, {0.35, core}, {0.62, mid}, {0.9, edge}, {1, darken(edge, 0.2)}}));
      // billows: each lobe lit on its outer side, so the fire looks lumpy and churning
      for (const Lobe& l : fire) {
        double d = fireR * l.dist * 0.92, r = fireR * l.size * 0.8;
        double x = c + d * std::cos(l.angle), y = c + d * std::sin(l.angle);
        double lx = x + r * 0.3 * std::cos(l.angle) - r * 0.2, ly = y + r * 0.3 * std::sin(l.angle) - r * 0.3;
        circle(s, x, y, r);
        fillWith(s, radial(lx, ly, 0, x, y, r, {{0, lighten(mid, 0.45), 0.75}, {0.6, mid, 0.25}, {1, mid, 0}}));
      }
      // hot flicker inside
      for (int i = 0; i < 6; ++i) {
        double a = fire[i * 2].angle, d = fireR * 0.3;
        circle(s, c + d * std::cos(a), c + d * std::sin(a), fireR * 0.24);
        setRgb(s, hex(0xFFFDE8), 0.5 * (1 - cool));
        cairo_fill(s);
      }
    });
  }

  // --- white flash at the very start
  const double flashA = 1 - ramp(t, 0.0, 0.22);
  if (flashA > 0) {
    const double fr = 26 + 40 * t / 0.22;
    circle(cr, c, c, fr);
    fillWith(cr, radial(c, c, 0, c, c, fr, {{0, {1, 1, 1}, flashA}, {0.5, {1, 1, 0.85}, 0.85 * flashA}, {1, {1, 1, 0.6}, 0}}));
  }

  // --- shock ring
  const double ringP = ramp(t, 0.08, 0.55);
  if (ringP > 0 && ringP < 1) {
    const double rr = 30 + 62 * easeOut(ringP);
    const double a = (1 - ringP) * (1 - ringP) * 0.8;
    softLayer(cr, kBlastSize, kBlastSize, 2, a, [&](cairo_t* s) {
      circle(s, c, c, rr);
      setRgb(s, hex(0xFFF8E0));
      cairo_set_line_width(s, 2 + 5 * (1 - ringP));
      cairo_stroke(s);
    });
    circle(cr, c, c, rr);
    setRgb(cr, {1, 1, 1}, a * 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }

  // --- sparks flung out, streaking along their path
  Rng sr(0x5EA);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 26; ++i) {
    double a = sr.range(0, 2 * M_PI), v = sr.range(0.6, 1.0), delay = sr.range(0, 0.12);
    double p = ramp(t, 0.04 + delay, 0.9);
    if (p <= 0 || p >= 1) continue;
    double d = 16 + 76 * v * easeOut(p);
    double len = 4 + 10 * (1 - p);
    double x1 = c + d * std::cos(a), y1 = c + d * std::sin(a) + 10 * p * p;
    double x0 = c + (d - len) * std::cos(a), y0 = c + (d - len) * std::sin(a) + 10 * p * p;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setRgb(cr, mix(hex(0xFFF4B0), hex(0xFF7A20), p), 1 - p * p);
    cairo_set_line_width(cr, 2.6 * (1 - 0.5 * p));
    cairo_stroke(cr);
  }

  // --- embers glowing in the smoke at the end
  const double emberA = ramp(t, 0.5, 0.65) * (1 - ramp(t, 0.8, 1.0));
  if (emberA > 0) {
    Rng er(0xE3B);
    for (int i = 0; i < 14; ++i) {
      double a = er.range(0, 2 * M_PI), d = er.range(15, 62) * (0.8 + 0.3 * t);
      double x = c + d * std::cos(a), y = c + d * std::sin(a) - 10 * t;
      double r = er.range(1.2, 2.6);
      circle(cr, x, y, r * 2.2);
      fillWith(cr, radial(x, y, 0, x, y, r * 2.2, {{0, hex(0xFFE080), emberA}, {0.4, hex(0xFF8020), 0.7 * emberA}, {1, hex(0xFF4000), 0}}));
    }
  }
}

}  // namespace assetgen::effect
