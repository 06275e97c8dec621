/*
 * Paints single pieces of scenery with cairo, from trees and rocks to clouds and a cottage. Plants
 * and buildings take the point where they meet the ground and a size s; offsets are fractions of s
 * and outlines have a minimum width, so one painter serves very different sizes. Parts go on from
 * back to front: shadow, stem, body, details. Tree and bush crowns are lists of circles that
 * blobCluster turns into one shape. Painters that take an Rng advance the caller's stream, so a
 * changed number of draws alters whatever is painted after them.
 */
#include "map_scenery.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace assetgen::scenery {

using namespace paint;

namespace {

// A circle by centre and radius. Circles are listed before any drawing because the outline and the
// shading need the whole cluster.
struct Blob {
  double x, y, r;
};

// With preserve the path survives, which lets a caller stroke first and then fill the same shape.
void strokeRgb(cairo_t* cr, Rgb c, double a, double w, bool preserve = false) {
  setRgb(cr, c, a);
  cairo_set_line_width(cr, w);
  if (preserve) cairo_stroke_preserve(cr);
  else cairo_stroke(cr);
}

// A cluster of circles drawn as one shape: a dark outline round the union, a body shaded from the
// light (upper left) to the dark side, and lit caps on the upper blobs.
void blobCluster(cairo_t* cr, const std::vector<Blob>& blobs, const Foliage& f, double line) {
  // Bounding box of the circles, used for the gradient and for telling upper from lower blobs. The
  // start values make sense only if there is at least one blob; both callers pass several.
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const Blob& b : blobs) {
    minX = std::min(minX, b.x - b.r);
    maxX = std::max(maxX, b.x + b.r);
    minY = std::min(minY, b.y - b.r);
    maxY = std::max(maxY, b.y + b.r);
  }
  for (const Blob& b : blobs) circle(cr, b.x, b.y, b.r);
  // Stroked at double width before the fill. The fill then hides the inner half and the lines
  // where circles cross, so a line of 2 leaves a rim of 2 round the outside only. Filling first
  // would show each circle's outline.
  strokeRgb(cr, f.line, 1.0, line * 2, true);
  // The axis runs down and only 30% of the width to the right, so the shading is mostly vertical.
  // The middle tone stays flat for the first 55%.
  fillWith(cr, linear(minX, minY, maxX * 0.3 + minX * 0.7, maxY, {{0, f.mid}, {0.55, f.mid}, {1, f.dark}}));
  // lit caps: each blob's upper-left part, clipped to the blob
  for (const Blob& b : blobs) {
    // Skips blobs centred in the lowest 35% of the box: if it spans 0 to 100, those beyond 65 get
    // no cap.
    if (b.y > (minY + maxY) / 2 + (maxY - minY) * 0.15) continue;
    cairo_save(cr);
    circle(cr, b.x, b.y, b.r);
    cairo_clip(cr);
    // The cap's centre is moved 0.39 r up and left, so with radius 0.78 r it crosses the blob's
    // edge there, where the clip trims it. On the opposite side it stops at 0.39 r, which leaves a
    // crescent of body colour.
    circle(cr, b.x - b.r * 0.25, b.y - b.r * 0.3, b.r * 0.78);
    setRgb(cr, f.light, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // shade where the blobs overlap at the bottom, so the cluster has depth
  cairo_save(cr);
  for (const Blob& b : blobs) circle(cr, b.x, b.y, b.r);
  cairo_clip(cr);
  for (const Blob& b : blobs) {
    if (b.y < (minY + maxY) / 2) continue;
    cairo_new_path(cr);
    // With y pointing down, 0.1π to 0.9π is the bottom of the circle. The strokes are thin in
    // alpha, so they add up where blobs overlap, and the clip keeps them inside the cluster.
    cairo_arc(cr, b.x, b.y - b.r * 0.15, b.r * 0.95, 0.1 * M_PI, 0.9 * M_PI);
    strokeRgb(cr, f.dark, 0.22, b.r * 0.18);
  }
  cairo_restore(cr);
}

}  // namespace

// The palettes are filled by position, so changing the order of Foliage's fields would swap their
// tones without a compile error.
Foliage leafy() { return {hex(0x3E9A2E), hex(0x62C23E), hex(0x9BE05A), hex(0x1F5A1A)}; }
Foliage deep() { return {hex(0x2A7A2E), hex(0x43A040), hex(0x74CC55), hex(0x144A1A)}; }
Foliage autumn() { return {hex(0xC98A1A), hex(0xF2B42E), hex(0xFFDA6A), hex(0x7A4A0A)}; }
Foliage blossom() { return {hex(0xD8609A), hex(0xF48AC0), hex(0xFFC4E2), hex(0x8A2A5A)}; }
Foliage pineGreen() { return {hex(0x1E6A4A), hex(0x2E8A5A), hex(0x52B070), hex(0x0E3A2A)}; }

// The scale turns a unit circle into an ellipse and is undone before filling. The gradient is
// therefore round with radius rx: it fades out towards the left and right ends but hardly at all
// across the narrow height.
void groundShadow(cairo_t* cr, double x, double y, double rx, double ry, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  circle(cr, 0, 0, 1);
  cairo_restore(cr);
  fillWith(cr, radial(x, y, 0, x, y, rx, {{0, hex(0x10300A), alpha}, {0.6, hex(0x10300A), alpha * 0.7}, {1, hex(0x10300A), 0}}));
}

// s is close to the full height: the crown's centre is 0.62 s up and its highest blob can reach
// about 1.0 s. The tree takes 48 random numbers, 21 for the blobs and 27 for the leaf marks, and
// 12 more with fruit.
void roundTree(cairo_t* cr, double x, double y, double s, const Foliage& f, Rng& rng, bool fruit) {
  groundShadow(cr, x + 0.06 * s, y, 0.36 * s, 0.1 * s);
  // trunk with a little fork
  cairo_move_to(cr, x - 0.07 * s, y);
  // The trunk goes up to 0.45 s, while the central blob comes down to 0.32 s, so the crown painted
  // later hides the trunk's top.
  cairo_curve_to(cr, x - 0.05 * s, y - 0.2 * s, x - 0.05 * s, y - 0.3 * s, x - 0.1 * s, y - 0.45 * s);
  cairo_line_to(cr, x + 0.1 * s, y - 0.45 * s);
  cairo_curve_to(cr, x + 0.05 * s, y - 0.3 * s, x + 0.05 * s, y - 0.2 * s, x + 0.08 * s, y);
  cairo_close_path(cr);
  fillWith(cr, linear(x - 0.08 * s, 0, x + 0.08 * s, 0, {{0, hex(0xA0683A)}, {0.5, hex(0x8A5530)}, {1, hex(0x5E3A1E)}}), true);
  strokeRgb(cr, hex(0x3A220E), 1.0, std::max(1.0, s * 0.012));
  // canopy
  const double cy = y - 0.62 * s, R = 0.3 * s;
  std::vector<Blob> blobs;
  blobs.push_back({x, cy, R * 1.0});
  const int n = 7;
  for (int i = 0; i < n; ++i) {
    // Seven blobs circle the central one from the top, about 0.9 radians apart with 0.2 of play.
    // The least distance and radius add up to 1.05 R, so they bulge past the centre blob before
    // the slight flattening.
    double a = -M_PI / 2 + i * 2 * M_PI / n + rng.range(-0.2, 0.2);
    double d = R * rng.range(0.55, 0.72);
    blobs.push_back({x + d * std::cos(a) * 1.1, cy + d * std::sin(a) * 0.9, R * rng.range(0.5, 0.62)});
  }
  blobCluster(cr, blobs, f, std::max(1.0, s * 0.012));
  // leaf texture: little lit clump tops scattered over the crown
  for (int i = 0; i < 9; ++i) {
    // The square root spreads the marks evenly over the area: a value of 0.25 lands at half the
    // reach, which encloses a quarter of the disc. Without it they would crowd in the middle.
    double a = rng.range(0, 2 * M_PI), d = R * std::sqrt(rng.uniform()) * 0.8;
    double px = x + d * std::cos(a), py = cy + d * std::sin(a), r = s * rng.range(0.035, 0.05);
    cairo_new_path(cr);
    cairo_arc(cr, px - r, py, r, M_PI * 1.1, M_PI * 1.9);
    // Starts a separate piece, as cairo_arc would otherwise draw a line from the end of the first
    // arc to the second.
    cairo_new_sub_path(cr);
    cairo_arc(cr, px + r * 0.9, py + r * 0.2, r * 0.9, M_PI * 1.1, M_PI * 1.9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeRgb(cr, py < cy ? lighten(f.light, 0.25) : f.dark, 0.7, std::max(0.8, s * 0.011));
  }
  if (fruit) {
    // Comes last, so switching fruit on leaves the crown unchanged and affects only what the
    // caller draws from rng later.
    for (int i = 0; i < 6; ++i) {
      double a = rng.range(0, 2 * M_PI), d = R * std::sqrt(rng.uniform()) * 0.8;
      double px = x + d * std::cos(a), py = cy + d * std::sin(a), r = s * 0.03;
      circle(cr, px, py, r);
      setRgb(cr, hex(0xE8323A));
      cairo_fill_preserve(cr);
      strokeRgb(cr, hex(0x7A0A10), 1.0, std::max(0.6, s * 0.006));
      circle(cr, px - r * 0.35, py - r * 0.35, r * 0.35);
      setRgb(cr, {1, 1, 1}, 0.7);
      cairo_fill(cr);
    }
  }
}

// Uses no random numbers, so the same arguments give the same tree and the caller's streams are
// untouched.
void pine(cairo_t* cr, double x, double y, double s, const Foliage& f) {
  groundShadow(cr, x + 0.05 * s, y, 0.26 * s, 0.07 * s);
  cairo_rectangle(cr, x - 0.045 * s, y - 0.16 * s, 0.09 * s, 0.16 * s);
  setRgb(cr, hex(0x7A4A26));
  cairo_fill_preserve(cr);
  strokeRgb(cr, hex(0x3A220E), 1.0, std::max(1.0, s * 0.01));
  const int tiers = 4;
  // Tiers go from the bottom up. Their bases are 0.18 s apart but each is 0.36 s high, so every
  // upper tier covers the top half of the one below. Half widths shrink from 0.3 s to 0.135 s, and
  // the last tip ends at 1.02 s.
  for (int i = 0; i < tiers; ++i) {
    double t = static_cast<double>(i) / tiers;
    double base = y - 0.12 * s - t * 0.72 * s;
    double w = (0.3 - 0.055 * i) * s, h = 0.36 * s;
    auto tier = [&]() {
      cairo_new_path(cr);
      cairo_move_to(cr, x, base - h);
      cairo_curve_to(cr, x + w * 0.3, base - h * 0.6, x + w * 0.8, base - h * 0.2, x + w, base);
      cairo_curve_to(cr, x + w * 0.5, base + 0.05 * s, x - w * 0.5, base + 0.05 * s, x - w, base);
      cairo_curve_to(cr, x - w * 0.8, base - h * 0.2, x - w * 0.3, base - h * 0.6, x, base - h);
      cairo_close_path(cr);
    };
    tier();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroke first, then fill, as in blobCluster: the inner half of the line vanishes under the
    // tier and the outer half remains as its rim.
    strokeRgb(cr, f.line, 1.0, std::max(1.6, s * 0.02), true);
    fillWith(cr, linear(x - w, 0, x + w, 0, {{0, f.light}, {0.45, f.mid}, {1, f.dark}}));
    // snow-free lit edge on the left
    cairo_move_to(cr, x - 0.02 * s, base - h * 0.95);
    cairo_curve_to(cr, x - w * 0.3, base - h * 0.55, x - w * 0.7, base - h * 0.2, x - w * 0.85, base - 0.01 * s);
    strokeRgb(cr, lighten(f.light, 0.3), 0.6, std::max(1.0, s * 0.014));
  }
}

void bush(cairo_t* cr, double x, double y, double s, const Foliage& f, Rng& rng, Rgb flowers, bool withFlowers) {
  groundShadow(cr, x, y, 0.62 * s, 0.16 * s);
  std::vector<Blob> blobs;
  const int n = 5;
  for (int i = 0; i < n; ++i) {
    double t = (i + 0.5) / n;
    // The middle puff has radius 0.4 s and the outer ones about 0.32 s before 10% of variation,
    // which gives a domed outline. Centres sit 0.85 r above y, so the bottoms dip slightly below
    // the ground line.
    double bx = x + (t - 0.5) * 1.0 * s, r = s * (0.28 + 0.12 * std::sin(t * M_PI)) * rng.range(0.9, 1.1);
    blobs.push_back({bx, y - r * 0.85, r});
  }
  blobs.push_back({x, y - s * 0.55, s * 0.3});
  blobCluster(cr, blobs, f, std::max(1.0, s * 0.02));
  // Without flowers the colour is ignored and 14 fewer numbers are taken from rng, which changes
  // what the same stream gives later.
  if (withFlowers) {
    for (int i = 0; i < 7; ++i) {
      double fx = x + rng.range(-0.45, 0.45) * s, fy = y - rng.range(0.2, 0.7) * s;
      double r = s * 0.05;
      for (int p = 0; p < 5; ++p) {
        double a = p * 2 * M_PI / 5;
        circle(cr, fx + r * std::cos(a), fy + r * std::sin(a), r * 0.75);
      }
      setRgb(cr, flowers);
      cairo_fill(cr);
      circle(cr, fx, fy, r * 0.5);
      setRgb(cr, hex(0xFFE04A));
      cairo_fill(cr);
    }
  }
}

void rock(cairo_t* cr, double x, double y, double s, Rng& rng, bool moss) {
  groundShadow(cr, x + 0.05 * s, y, 0.62 * s, 0.14 * s, 0.32);
  std::vector<std::pair<double, double>> pts;
  const int n = 9;
  // Nine points from π to 2π trace the upper half from left to right, as y points down. The radius
  // varies by a few percent for a rough edge, and the factors 0.6 and 0.75 set width and height.
  for (int i = 0; i < n; ++i) {
    double a = M_PI + i * M_PI / (n - 1);
    double r = s * rng.range(0.85, 1.05);
    pts.push_back({x + 0.6 * r * std::cos(a), y - 0.02 * s + 0.75 * r * std::sin(a)});
  }
  cairo_new_path(cr);
  for (auto [px, py] : pts) cairo_line_to(cr, px, py);
  // A shallow curve just below the ground line leads back to the first point, so the underside is
  // smooth however the top came out.
  cairo_curve_to(cr, x + 0.4 * s, y + 0.06 * s, x - 0.4 * s, y + 0.06 * s, pts[0].first, pts[0].second);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  fillWith(cr, linear(x - 0.5 * s, y - 0.7 * s, x + 0.4 * s, y, {{0, hex(0xD6DADF)}, {0.45, hex(0xA2A8B0)}, {1, hex(0x6A707A)}}), true);
  strokeRgb(cr, hex(0x3A3E46), 1.0, std::max(1.0, s * 0.03));
  // a flat lit facet and a crack
  cairo_move_to(cr, x - 0.35 * s, y - 0.45 * s);
  cairo_line_to(cr, x - 0.05 * s, y - 0.68 * s);
  cairo_line_to(cr, x + 0.12 * s, y - 0.4 * s);
  cairo_line_to(cr, x - 0.2 * s, y - 0.28 * s);
  cairo_close_path(cr);
  setRgb(cr, {1, 1, 1}, 0.3);
  cairo_fill(cr);
  cairo_move_to(cr, x + 0.15 * s, y - 0.55 * s);
  cairo_line_to(cr, x + 0.22 * s, y - 0.3 * s);
  cairo_line_to(cr, x + 0.35 * s, y - 0.2 * s);
  strokeRgb(cr, hex(0x4A4E56), 0.8, std::max(0.8, s * 0.02));
  if (moss) {
    // Moss takes nothing from rng, so switching it off keeps the outlines of later rocks. It is
    // painted over the dark outline to soften the foot.
    for (int i = 0; i < 5; ++i) {
      circle(cr, x - 0.4 * s + i * 0.13 * s, y - 0.04 * s - 0.05 * s * std::sin(i * 1.3), s * 0.09);
      // Dividing by 4.0 gives the shares 0, 0.25, 0.5, 0.75 and 1; an integer 4 would leave the
      // first four patches in one colour.
      setRgb(cr, mix(hex(0x4E9A2E), hex(0x82C84A), i / 4.0));
      cairo_fill(cr);
    }
  }
}

void daisy(cairo_t* cr, double x, double y, double s, Rgb petals) {
  cairo_move_to(cr, x, y);
  cairo_curve_to(cr, x - 0.05 * s, y - 0.4 * s, x + 0.05 * s, y - 0.6 * s, x, y - 0.8 * s);
  strokeRgb(cr, hex(0x3A8A2A), 1.0, std::max(1.0, s * 0.08));
  // The head's centre is 0.05 s above the stem's end, so petals and disc cover the tip. The disc
  // also has to follow the petals, since it hides their crossing outlines in the middle.
  const double fx = x, fy = y - 0.85 * s, r = 0.2 * s;
  for (int p = 0; p < 6; ++p) {
    double a = p * M_PI / 3;
    ellipse(cr, fx + r * std::cos(a), fy + r * std::sin(a) * 0.8, r * 0.75, r * 0.5, a);
  }
  setRgb(cr, petals);
  cairo_fill_preserve(cr);
  strokeRgb(cr, darken(petals, 0.45), 0.8, std::max(0.6, s * 0.03));
  circle(cr, fx, fy, r * 0.55);
  setRgb(cr, hex(0xFFC81E));
  cairo_fill_preserve(cr);
  strokeRgb(cr, hex(0xA06A0A), 0.8, std::max(0.5, s * 0.025));
}

void tulip(cairo_t* cr, double x, double y, double s, Rgb petals) {
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x, y - 0.65 * s);
  strokeRgb(cr, hex(0x3A8A2A), 1.0, std::max(1.0, s * 0.08));
  ellipse(cr, x - 0.15 * s, y - 0.25 * s, 0.08 * s, 0.22 * s, -0.5);
  setRgb(cr, hex(0x4EA83A));
  cairo_fill(cr);
  // The flower reaches from s down to 0.58 s above the ground. The stem ends at 0.65 s, inside the
  // cup, which is painted over it.
  const double top = y - 1.0 * s, w = 0.22 * s;
  cairo_move_to(cr, x - w, top + 0.12 * s);
  cairo_line_to(cr, x - w * 0.5, top + 0.02 * s);
  cairo_line_to(cr, x, top + 0.12 * s);
  cairo_line_to(cr, x + w * 0.5, top);
  cairo_line_to(cr, x + w, top + 0.12 * s);
  cairo_curve_to(cr, x + w * 1.1, top + 0.35 * s, x + w * 0.6, top + 0.42 * s, x, top + 0.42 * s);
  cairo_curve_to(cr, x - w * 0.6, top + 0.42 * s, x - w * 1.1, top + 0.35 * s, x - w, top + 0.12 * s);
  cairo_close_path(cr);
  fillWith(cr, linear(x - w, 0, x + w, 0, {{0, lighten(petals, 0.3)}, {0.5, petals}, {1, darken(petals, 0.25)}}), true);
  strokeRgb(cr, darken(petals, 0.5), 0.9, std::max(0.6, s * 0.035));
}

void tuft(cairo_t* cr, double x, double y, double s, Rgb grass) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double lean[5] = {-0.45, -0.2, 0.02, 0.22, 0.42};
  for (int i = 0; i < 5; ++i) {
    // The middle blade has the full height, its neighbours 0.8 and the outermost 0.7. Each blade
    // is stroked on its own because the tint alternates.
    double h = s * (i == 2 ? 1.0 : 0.7 + 0.1 * (i % 2));
    cairo_move_to(cr, x + (i - 2) * 0.12 * s, y);
    cairo_curve_to(cr, x + (i - 2) * 0.12 * s, y - h * 0.5, x + lean[i] * s * 0.9, y - h * 0.8, x + lean[i] * s * 1.2, y - h);
    strokeRgb(cr, i % 2 ? darken(grass, 0.2) : lighten(grass, 0.1), 1.0, std::max(1.0, s * 0.12));
  }
}

void mushroom(cairo_t* cr, double x, double y, double s) {
  groundShadow(cr, x, y, 0.45 * s, 0.1 * s);
  cairo_move_to(cr, x - 0.14 * s, y);
  // The stalk rises to 0.5 s and the cap's rim comes down to about 0.42 s or lower, so the cap
  // painted next covers the join.
  cairo_curve_to(cr, x - 0.16 * s, y - 0.25 * s, x - 0.12 * s, y - 0.45 * s, x - 0.1 * s, y - 0.5 * s);
  cairo_line_to(cr, x + 0.1 * s, y - 0.5 * s);
  cairo_curve_to(cr, x + 0.12 * s, y - 0.45 * s, x + 0.16 * s, y - 0.25 * s, x + 0.14 * s, y);
  cairo_close_path(cr);
  fillWith(cr, linear(x - 0.15 * s, 0, x + 0.15 * s, 0, {{0, hex(0xFFF8E8)}, {1, hex(0xD8C8A8)}}), true);
  strokeRgb(cr, hex(0x6A5030), 1.0, std::max(0.8, s * 0.03));
  cairo_move_to(cr, x - 0.42 * s, y - 0.42 * s);
  cairo_curve_to(cr, x - 0.4 * s, y - 0.95 * s, x + 0.4 * s, y - 0.95 * s, x + 0.42 * s, y - 0.42 * s);
  cairo_curve_to(cr, x + 0.2 * s, y - 0.36 * s, x - 0.2 * s, y - 0.36 * s, x - 0.42 * s, y - 0.42 * s);
  cairo_close_path(cr);
  fillWith(cr, linear(x, y - 0.9 * s, x, y - 0.4 * s, {{0, hex(0xFF5A4A)}, {1, hex(0xC8202A)}}), true);
  strokeRgb(cr, hex(0x6A0A10), 1.0, std::max(0.8, s * 0.03));
  for (auto [dx, dy, r] : {std::tuple{-0.2, -0.6, 0.07}, std::tuple{0.12, -0.72, 0.08}, std::tuple{0.26, -0.52, 0.05},
                           std::tuple{-0.02, -0.5, 0.045}}) {
    ellipse(cr, x + dx * s, y + dy * s, r * s, r * s * 0.8);
    setRgb(cr, {1, 1, 1}, 0.95);
    cairo_fill(cr);
  }
}

void cloud(cairo_t* cr, double x, double y, double w, double alpha, Rng& rng) {
  // y is the flat-ish bottom; puffs pile up above it
  std::vector<Blob> blobs;
  const int n = 5;
  for (int i = 0; i < n; ++i) {
    double t = (i + 0.5) / n;
    // Outer puffs get a radius near 0.2 w and the middle one 0.28 w, before 15% of variation
    // either way. With the extra puff on top, a cloud takes six random numbers.
    double r = w * (0.16 + 0.12 * std::sin(t * M_PI)) * rng.range(0.85, 1.15);
    blobs.push_back({x + (t - 0.5) * w * 0.8, y - r * 0.8, r});
  }
  blobs.push_back({x + w * rng.range(-0.1, 0.1), y - w * 0.3, w * 0.22});
  // The cloud is built opaque in a group and faded once as a whole. If alpha were applied to each
  // part, the overlaps and the outline underneath would show through.
  cairo_push_group(cr);
  for (const Blob& b : blobs) circle(cr, b.x, b.y, b.r);
  strokeRgb(cr, hex(0x9ABCE0), 1.0, std::max(2.0, w * 0.025), true);
  fillWith(cr, linear(x, y - w * 0.5, x, y + w * 0.02, {{0, {1, 1, 1}}, {0.5, hex(0xF2F8FF)}, {1, hex(0xBCD6F0)}}));
  // lit tops on the upper puffs
  cairo_save(cr);
  // Here the clip is the union of the puffs and not each puff alone, so a highlight may run on
  // into its neighbour and the cloud looks like one mass.
  for (const Blob& b : blobs) circle(cr, b.x, b.y, b.r);
  cairo_clip(cr);
  for (const Blob& b : blobs) {
    circle(cr, b.x - b.r * 0.2, b.y - b.r * 0.25, b.r * 0.7);
    setRgb(cr, {1, 1, 1}, 0.7);
    cairo_fill(cr);
  }
  // Must come before the pop, since cairo requires saves and restores to balance within a group.
  cairo_restore(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void cottage(cairo_t* cr, double x, double y, double s) {
  groundShadow(cr, x + 0.05 * s, y, 0.7 * s, 0.14 * s, 0.3);
  const double w = 0.9 * s, wh = 0.5 * s;
  // walls
  cairo_rectangle(cr, x - w / 2, y - wh, w, wh);
  fillWith(cr, linear(x - w / 2, 0, x + w / 2, 0, {{0, hex(0xFFF4DA)}, {1, hex(0xE8D2A8)}}), true);
  strokeRgb(cr, hex(0x5A3A1A), 1.0, std::max(1.0, s * 0.02));
  // chimney
  cairo_rectangle(cr, x + 0.18 * s, y - wh - 0.5 * s, 0.12 * s, 0.3 * s);
  // The chimney is painted before the roof so that the slope cuts across its foot.
  setRgb(cr, hex(0xB0604A));
  cairo_fill_preserve(cr);
  strokeRgb(cr, hex(0x4A1A10), 1.0, std::max(1.0, s * 0.02));
  // roof
  cairo_move_to(cr, x - w / 2 - 0.1 * s, y - wh + 0.02 * s);
  cairo_line_to(cr, x, y - wh - 0.45 * s);
  cairo_line_to(cr, x + w / 2 + 0.1 * s, y - wh + 0.02 * s);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  fillWith(cr, linear(x, y - wh - 0.45 * s, x, y - wh, {{0, hex(0xFF6A50)}, {1, hex(0xC83A2A)}}), true);
  strokeRgb(cr, hex(0x5A140A), 1.0, std::max(1.0, s * 0.025));
  for (int i = 1; i <= 3; ++i) {
    double t = i / 4.0;
    // Each line spans the roof at a share t of the way from ridge to eaves. At t = 0.5 it reaches
    // 0.275 s to either side, half of the eaves' 0.55 s, so its ends lie exactly on the slopes.
    cairo_move_to(cr, x - (w / 2 + 0.1 * s) * t, y - wh - 0.45 * s * (1 - t) + 0.02 * s * t);
    cairo_line_to(cr, x + (w / 2 + 0.1 * s) * t, y - wh - 0.45 * s * (1 - t) + 0.02 * s * t);
  }
  strokeRgb(cr, hex(0x8A2A1A), 0.5, std::max(0.8, s * 0.012));
  // door and window
  roundRect(cr, x - 0.3 * s, y - 0.32 * s, 0.16 * s, 0.32 * s, 0.06 * s);
  setRgb(cr, hex(0x8A5530));
  cairo_fill_preserve(cr);
  strokeRgb(cr, hex(0x4A2A10), 1.0, std::max(0.8, s * 0.015));
  cairo_rectangle(cr, x + 0.02 * s, y - 0.38 * s, 0.22 * s, 0.18 * s);
  setRgb(cr, hex(0x8ADCF8));
  cairo_fill_preserve(cr);
  strokeRgb(cr, hex(0x4A2A10), 1.0, std::max(0.8, s * 0.02));
  cairo_move_to(cr, x + 0.13 * s, y - 0.38 * s);
  cairo_line_to(cr, x + 0.13 * s, y - 0.2 * s);
  cairo_move_to(cr, x + 0.02 * s, y - 0.29 * s);
  cairo_line_to(cr, x + 0.24 * s, y - 0.29 * s);
  strokeRgb(cr, hex(0x4A2A10), 1.0, std::max(0.6, s * 0.012));
}

void fence(cairo_t* cr, double x0, double x1, double y, double h) {
  // At least two posts, which also keeps posts - 1 from being zero in the division below. A fence
  // 200 long and 40 high gives 200 / 36 = 5.55, so 5 + 1 = 6 posts, 40 apart. The height must not
  // be zero.
  const int posts = std::max(2, static_cast<int>((x1 - x0) / (h * 0.9)) + 1);
  for (int rail = 0; rail < 2; ++rail) {
    double ry = y - h * (0.35 + 0.35 * rail);
    cairo_rectangle(cr, x0, ry - h * 0.07, x1 - x0, h * 0.14);
    setRgb(cr, hex(0xC89A5A));
    cairo_fill_preserve(cr);
    strokeRgb(cr, hex(0x5A3A1A), 1.0, std::max(0.8, h * 0.06));
  }
  for (int i = 0; i < posts; ++i) {
    double px = x0 + (x1 - x0) * i / (posts - 1);
    cairo_move_to(cr, px - h * 0.08, y);
    cairo_line_to(cr, px - h * 0.08, y - h * 0.9);
    cairo_line_to(cr, px, y - h);
    cairo_line_to(cr, px + h * 0.08, y - h * 0.9);
    cairo_line_to(cr, px + h * 0.08, y);
    cairo_close_path(cr);
    setRgb(cr, hex(0xE0B878));
    cairo_fill_preserve(cr);
    strokeRgb(cr, hex(0x5A3A1A), 1.0, std::max(0.8, h * 0.06));
  }
}

void lilyPad(cairo_t* cr, double x, double y, double s, bool flower) {
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, 1, 0.55);
  cairo_move_to(cr, 0, 0);
  // Leaves out half a radian, about 29 degrees, towards the upper right. Together with the start
  // at the centre this makes the pad's notch.
  cairo_arc(cr, 0, 0, s * 0.5, -0.2 * M_PI + 0.25, -0.2 * M_PI + 2 * M_PI - 0.25);
  cairo_close_path(cr);
  // Undone before the stroke, or the outline would be squeezed to 0.55 of its width along the top
  // and bottom.
  cairo_restore(cr);
  fillWith(cr, linear(x, y - s * 0.3, x, y + s * 0.3, {{0, hex(0x7AD04A)}, {1, hex(0x3A9A2A)}}), true);
  strokeRgb(cr, hex(0x1E5A1A), 1.0, std::max(0.8, s * 0.04));
  if (flower) {
    for (int p = 0; p < 6; ++p) {
      double a = p * M_PI / 3 + 0.3;
      ellipse(cr, x + s * 0.1 * std::cos(a), y - s * 0.08 + s * 0.06 * std::sin(a), s * 0.1, s * 0.06, a);
    }
    setRgb(cr, hex(0xFF9AC8));
    cairo_fill_preserve(cr);
    strokeRgb(cr, hex(0xA03A6A), 0.9, std::max(0.5, s * 0.02));
    circle(cr, x, y - s * 0.08, s * 0.04);
    setRgb(cr, hex(0xFFE04A));
    cairo_fill(cr);
  }
}

void butterfly(cairo_t* cr, double x, double y, double s, Rgb wings) {
  // side mirrors both the offset and the tilt, so the halves match. The four wings form one path,
  // and the body is painted last to cover where they meet.
  for (double side : {-1.0, 1.0}) {
    ellipse(cr, x + side * s * 0.28, y - s * 0.12, s * 0.3, s * 0.22, side * 0.5);
    ellipse(cr, x + side * s * 0.22, y + s * 0.15, s * 0.2, s * 0.15, -side * 0.4);
  }
  setRgb(cr, wings);
  cairo_fill_preserve(cr);
  strokeRgb(cr, darken(wings, 0.5), 1.0, std::max(0.6, s * 0.06));
  ellipse(cr, x, y, s * 0.06, s * 0.28);
  setRgb(cr, hex(0x3A2A20));
  cairo_fill(cr);
}

void bird(cairo_t* cr, double x, double y, double s) {
  // s is half the wingspan: the tips lie s to either side and 0.3 s above the point (x, y) where
  // the two curves meet.
  cairo_move_to(cr, x - s, y - s * 0.3);
  cairo_curve_to(cr, x - s * 0.6, y - s * 0.6, x - s * 0.2, y - s * 0.4, x, y);
  cairo_curve_to(cr, x + s * 0.2, y - s * 0.4, x + s * 0.6, y - s * 0.6, x + s, y - s * 0.3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  strokeRgb(cr, hex(0x3A4A6A), 0.8, std::max(1.0, s * 0.18));
}

}  // namespace assetgen::scenery
