// The tutorial's guide light: a bright ring of radius 50 units at scale 1 (the guide scales it by
// its hole's radius ÷ 50) in a soft halo, with four sparks running round it. "newAnimation" (1.33 s,
// loops): the ring breathes, the halo pulses and the sparks make one turn.
#include <cmath>
#include <string>

#include "armature_characters.h"
#include "armature_paint.h"

namespace assetgen::rig {
namespace {

using namespace ui;

constexpr double kRadius = 50;
const Rgb kGold = rgb(0xffd23a), kWarm = rgb(0xffb31a);

void paintRing(Canvas& c) {
  cairo_t* cr = c.cr();
  const double cx = 70, cy = 70;
  // Soft light either side of the line, then the line: warm edge, white-hot core.
  for (int i = 12; i >= 1; --i) {
    circle(cr, cx, cy, kRadius);
    cairo_set_line_width(cr, 7 + i * 2.2);
    c.setColor(kGold, 0.05);
    cairo_stroke(cr);
  }
  circle(cr, cx, cy, kRadius);
  cairo_set_line_width(cr, 9);
  c.setColor(kWarm);
  cairo_stroke(cr);
  circle(cr, cx, cy, kRadius);
  cairo_set_line_width(cr, 5);
  c.setColor(rgb(0xfff3b0));
  cairo_stroke(cr);
  circle(cr, cx, cy, kRadius);
  cairo_set_line_width(cr, 2);
  c.setColor(pal::white);
  cairo_stroke(cr);
}

void paintHalo(Canvas& c) {
  cairo_t* cr = c.cr();
  // A ring of light, not a disc: the hole it surrounds stays clear.
  cairo_pattern_t* g = cairo_pattern_create_radial(90, 90, kRadius * 0.6, 90, 90, 88);
  cairo_pattern_add_color_stop_rgba(g, 0, kGold.r, kGold.g, kGold.b, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.45, kGold.r, kGold.g, kGold.b, 0.55);
  cairo_pattern_add_color_stop_rgba(g, 1, kGold.r, kGold.g, kGold.b, 0);
  cairo_set_source(cr, g);
  circle(cr, 90, 90, 88);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void paintSpark(Canvas& c) { paint::twinkle(c, 14, 14, 13, kGold); }

}  // namespace

Rig guideLightRig() {
  Rig r;
  r.name = "FTUElight";
  r.armature = "FTUElight";
  r.parts = {{"light_ring", 140, 140, paintRing}, {"light_halo", 180, 180, paintHalo}, {"light_spark", 28, 28, paintSpark}};
  r.bones = {{"root", "", {}}, {"halo", "root", {}}, {"ring", "root", {}}, {"orbit", "root", {}}};
  r.slots = {{"halo", "halo", {{"light_halo", {}}}, 0, 0.8, true}, {"ring", "ring", {{"light_ring", {}}}}};
  Animation a{"newAnimation", 40, 0, {}, {}};
  a.bone("ring").scale = cycle({1, 1.08}, 20);
  a.bone("halo").scale = cycle({0.95, 1.15}, 20);
  a.slot("halo").alpha = cycle({0.55, 1}, 20);
  a.bone("orbit").turn = {key(13, 0), key(13, 120), key(14, 240), key(0, 360)};
  for (int k = 0; k < 4; ++k) {
    std::string n = "spark" + std::to_string(k);
    double ang = k * M_PI / 2;
    r.bones.push_back({n, "orbit", {kRadius * std::cos(ang), kRadius * std::sin(ang)}});
    r.slots.push_back({n, n, {{"light_spark", {}}}, 0, 1, true});
    a.slot(n).alpha = k % 2 ? cycle({0.35, 1}, 20) : cycle({1, 0.35}, 20);
    a.bone(n).turn = {key(20, 0), key(20, 45), key(0, 90)};
  }
  r.animations = {a};
  return r;
}

}  // namespace assetgen::rig
