// The treasure chest of the level entry popup: a wooden chest with gold bands and a domed lid. Its
// origin is the middle of its bottom; the lid's seam, where the game pins the lock or video badge,
// is 80 units above it. "Idle" (2 s, loops): it breathes, and now and then the lid rattles and a
// glint runs over it. "Open" (1 s, once): it crouches, the lid flips up and back, and golden light
// pours out of the open chest and stays.
#include <cmath>

#include "armature_characters.h"
#include "armature_paint.h"

namespace assetgen::rig {
namespace {

using namespace ui;
using paint::Fur;

const Rgb kWood = rgb(0xc8742c), kLine = rgb(0x43200a), kGold = pal::gold, kGoldLine = rgb(0x7a4300),
          kInside = rgb(0x4a2414);
const Fur kGoldPart{kGold, kGoldLine, 3, 0.55};

void planks(Canvas& c, double x0, double x1, double y0, double y1, double step) {
  cairo_t* cr = c.cr();
  cairo_set_line_width(cr, 2);
  c.setColor(darken(kWood, 0.45), 0.5);
  for (double y = y0 + step; y < y1 - 2; y += step) {
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
    cairo_stroke(cr);
  }
}

void paintBase(Canvas& c) {
  auto shape = [](cairo_t* q) { rrect(q, 8, 6, 160, 80, 10); };
  paint::part(c, shape, {kWood, kLine, 4.5, 0.2});
  cairo_t* cr = c.cr();
  cairo_save(cr);
  shape(cr);
  cairo_clip(cr);
  planks(c, 8, 168, 14, 86, 24);
  cairo_restore(cr);
  // Gold bands: the rim along the top and two straps.
  paint::part(c, [](cairo_t* q) { rrect(q, 6, 4, 164, 13, 5); }, kGoldPart);
  for (double x : {30.0, 146.0}) paint::part(c, [x](cairo_t* q) { rrect(q, x - 8, 16, 16, 70, 4); }, kGoldPart);
  for (double x : {30.0, 146.0})
    for (double y : {30.0, 70.0}) {
      circle(cr, x, y, 2.6);
      c.setColor(kGoldLine);
      cairo_fill(cr);
    }
}

// The dome of the lid, shared by its outside and its inside.
void domePath(cairo_t* q) {
  cairo_move_to(q, 8, 64);
  cairo_line_to(q, 8, 38);
  cairo_curve_to(q, 8, 4, 176, 4, 176, 38);
  cairo_line_to(q, 176, 64);
  cairo_close_path(q);
}

void paintLid(Canvas& c) {
  paint::part(c, domePath, {kWood, kLine, 4.5, 0.45});
  cairo_t* cr = c.cr();
  cairo_save(cr);
  domePath(cr);
  cairo_clip(cr);
  planks(c, 8, 176, 10, 64, 18);
  cairo_restore(cr);
  for (double x : {34.0, 150.0})
    paint::part(c, [x](cairo_t* q) {
      cairo_move_to(q, x - 8, 64);
      cairo_line_to(q, x - 8, 24);
      cairo_curve_to(q, x - 8, 14, x + 8, 12, x + 8, 20);
      cairo_line_to(q, x + 8, 64);
      cairo_close_path(q);
    }, kGoldPart);
  paint::part(c, [](cairo_t* q) { rrect(q, 4, 56, 176, 12, 5); }, kGoldPart);
  // The latch plate the badge sits on.
  paint::part(c, [](cairo_t* q) { rrect(q, 76, 44, 32, 24, 7); }, kGoldPart);
}

void paintLidInside(Canvas& c) {
  paint::part(c, domePath, {kInside, kLine, 4.5, 0.15});
  cairo_t* cr = c.cr();
  cairo_save(cr);
  domePath(cr);
  cairo_clip(cr);
  paint::glow(c, 92, 70, 90, kGold, 0.45);
  cairo_restore(cr);
  paint::part(c, [](cairo_t* q) { rrect(q, 4, 56, 176, 12, 5); }, kGoldPart);
}

void paintMouth(Canvas& c) {
  cairo_t* cr = c.cr();
  ellipse(cr, 80, 16, 74, 12);
  c.setColor(kInside);
  cairo_fill(cr);
  // A heap of coins and gems catching the light.
  struct Coin {
    double x, y;
  };
  const Coin coins[] = {{40, 14}, {58, 10}, {78, 12}, {98, 9}, {118, 13}, {66, 17}, {90, 17}, {110, 18}};
  for (const auto& k : coins) coin(c, k.x, k.y, 7.5, false);
  paint::part(c, [](cairo_t* q) { hexagon(q, 50, 8, 6); }, {pal::red, pal::redDark, 1.5, 0.6});
  paint::part(c, [](cairo_t* q) { hexagon(q, 104, 6, 6); }, {pal::teal, darken(pal::teal, 0.6), 1.5, 0.6});
}

void paintLight(Canvas& c) {
  // A fan of rays opening upwards from the chest's mouth at the bottom middle, inside the picture.
  const double spread = 1.05;
  paint::rays(c, 120, 250, 8, 236, 9, 0.075, -M_PI / 2 - spread / 2, kGold, 0.85, spread);
  paint::rays(c, 120, 250, 8, 170, 8, 0.05, -M_PI / 2 - spread / 2 + spread / 16, pal::white, 0.6, spread);
  paint::glow(c, 120, 244, 100, kGold, 0.75);
}

void paintGlint(Canvas& c) { paint::twinkle(c, 20, 20, 19, pal::yellow); }

void paintShadow(Canvas& c) {
  shadow(c, [](cairo_t* q) { ellipse(q, 100, 17, 84, 9); }, 0, 0, 5, 0.32);
}

}  // namespace

Rig chestRig() {
  Rig r;
  r.name = "BubbleBOX";
  r.parts = {{"box_base", 176, 92, paintBase},       {"box_lid", 184, 72, paintLid},
             {"box_lid_open", 184, 72, paintLidInside}, {"box_mouth", 160, 30, paintMouth},
             {"box_light", 240, 260, paintLight},   {"box_glint", 40, 40, paintGlint},
             {"box_shadow", 200, 34, paintShadow}};
  r.bones = {{"root", "", {}},           {"base", "root", {}},         {"lid", "base", {0, -80}},
             {"mouth", "base", {0, -84}}, {"light", "base", {0, -84}}, {"glint", "base", {-48, -58}}};
  r.slots = {{"shadow", "root", {{"box_shadow", {0, -3}}}},
             {"base", "base", {{"box_base", {0, -45}}}},
             {"mouth", "mouth", {{"box_mouth", {0, 0}}}, -1},
             {"lid", "lid", {{"box_lid", {0, -32}}, {"box_lid_open", {0, -32}}}},
             {"light", "light", {{"box_light", {0, -122}}}, 0, 0, false},
             {"glint", "glint", {{"box_glint", {}}}, 0, 0, true}};

  Animation idle{"Idle", 60, 0, {}, {}};
  idle.bone("base").scale = {key(15, 1, 1, 2), key(15, 1.02, 0.975, 2), key(15, 1, 1, 2), key(15, 1.02, 0.975, 2),
                             key(0, 1, 1)};
  idle.bone("lid").turn = {key(36, 0), key(3, 0, 0, 2), key(3, -3, 0, 2), key(3, 2, 0, 2), key(3, -1.5, 0, 2),
                           key(12, 0), key(0, 0)};
  idle.bone("lid").move = {key(36, 0, 0), key(3, 0, 0, 1), key(3, 0, -5, 2), key(3, 0, 0, 2), key(3, 0, -2, 2),
                           key(12, 0, 0), key(0, 0, 0)};
  idle.slot("glint").alpha = {hold(20, 0), key(6, 0, 0, 1), key(6, 1, 0, -1), key(0, 0)};
  idle.bone("glint").scale = {hold(20, 0.3, 0.3), key(6, 0.3, 0.3, 1), key(6, 1, 1, -1), key(0, 0.3, 0.3)};
  idle.bone("glint").turn = {key(20, 0), key(12, 0), key(0, 60)};

  Animation open{"Open", 30, 1, {}, {}};
  open.bone("base").scale = {key(5, 1, 1, 1), key(5, 1.1, 0.88, 1), key(6, 0.94, 1.08, 2), key(6, 1.03, 0.98, 2),
                             key(8, 1, 1), key(0, 1, 1)};
  // The lid folds flat towards us, then its inside unfolds upwards: a flip seen from the front.
  open.bone("lid").scale = {key(6, 1, 1), key(4, 1, 1, -1), key(6, 1, 0.08, 1), key(4, 1, 1.05, 2), key(10, 1, 1),
                            key(0, 1, 1)};
  open.bone("lid").move = {key(6, 0, 0, 1), key(4, 0, -10, -1), key(20, 0, -6, 2), key(0, 0, -4)};
  open.bone("lid").turn = {key(10, 0), key(8, 0, 0, 1), key(12, -6, 0, 2), key(0, -4)};
  open.slot("lid").display = {{10, 0}, {20, 1}};
  open.slot("mouth").display = {{10, -1}, {20, 0}};
  open.slot("light").alpha = {hold(9, 0), key(9, 0, 0, 1), key(12, 1), key(0, 1)};
  open.bone("light").scale = {hold(9, 0.3, 0.2), key(9, 0.3, 0.2, 1), key(12, 1, 1), key(0, 1, 1)};
  open.slot("glint").alpha = {hold(18, 0), key(5, 0, 0, 1), key(5, 1, 0, -1), key(0, 0)};
  open.bone("glint").scale = {hold(18, 0.3, 0.3), key(5, 0.3, 0.3, 1), key(5, 1.3, 1.3, -1), key(0, 0.3, 0.3)};
  r.animations = {idle, open};
  return r;
}

}  // namespace assetgen::rig
