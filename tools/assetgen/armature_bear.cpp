// The bear who keeps the player company beside the cannon: a round brown bear in a red polka-dot
// scarf. "Idle" (4 s, loops): he breathes, blinks twice and waves with his left paw.
#include <cmath>

#include "armature_characters.h"
#include "armature_paint.h"

namespace assetgen::rig {
namespace {

using namespace ui;
using paint::Fur;

const Rgb kFur = rgb(0xb8743c), kLine = rgb(0x4a230b), kCream = rgb(0xf6dcb0), kBelly = rgb(0xf1c88e),
          kNose = rgb(0x3a1a0e), kEar = rgb(0xf59a9a);
// Shared by ears, head, body, arms and legs, so they match where they overlap.
const Fur kFurPart{kFur, kLine, 4, 0.35};

void paintHead(Canvas& c) {
  cairo_t* cr = c.cr();
  // The ears, at x 24 and 100, come first so that the head covers their lower part. Each pink
  // patch sits 1.5 closer to the middle than its ear.
  for (int s = -1; s <= 1; s += 2) {
    double ex = 62 + s * 38;
    paint::part(c, [&](cairo_t* q) { circle(q, ex, 24, 17); }, kFurPart);
    paint::patch(c, [&](cairo_t* q) { circle(q, ex - s * 1.5, 26, 9.5); }, kEar);
  }
  paint::part(c, [](cairo_t* q) { ellipse(q, 62, 60, 48, 42); }, kFurPart);
  paint::patch(c, [](cairo_t* q) { ellipse(q, 62, 79, 24, 17); }, kCream, 0.08);
  paint::cheeks(c, 62, 80, 54, 9, 6);
  // Nose, then the mouth hanging from it.
  ellipse(cr, 62, 70, 9.5, 6.5);
  c.setColor(kNose);
  cairo_fill(cr);
  paint::shine(c, 59.5, 68, 3.5, 1.8, 0.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.6);
  c.setColor(kNose);
  // Starts at 76, just inside the nose, whose lower edge is at 70 + 6.5 = 76.5, and ends at 81
  // where the smile begins, so the three join without a gap.
  cairo_move_to(cr, 62, 76);
  cairo_line_to(cr, 62, 81);
  cairo_stroke(cr);
  smile(c, 62, 81, 18, 2.6, kNose);
  // A little tongue in the smile.
  ellipse(cr, 62, 86.5, 3.5, 2.2);
  c.setColor(rgb(0xe8505e));
  cairo_fill(cr);
}

void paintEyes(Canvas& c) { eyes(c, 32, 14, 32, 10, 0.15, 0); }
void paintBlink(Canvas& c) { paint::closedEyes(c, 32, 17, 32, 16, 3.2, kNose); }

void paintBody(Canvas& c) {
  cairo_t* cr = c.cr();
  paint::part(c, [](cairo_t* q) { ellipse(q, 54, 56, 44, 42); }, kFurPart);
  paint::patch(c, [](cairo_t* q) { ellipse(q, 54, 64, 28, 26); }, kBelly, 0.1);
  // The scarf: a band round the neck and a knot with one tail.
  const Fur scarf{pal::red, pal::redDark, 3.5, 0.45};
  paint::part(c, [](cairo_t* q) {
    cairo_move_to(q, 70, 30);
    cairo_line_to(q, 88, 56);
    cairo_line_to(q, 68, 52);
    cairo_close_path(q);
  }, scarf);
  paint::part(c, [](cairo_t* q) {
    cairo_move_to(q, 14, 24);
    cairo_curve_to(q, 40, 34, 68, 34, 94, 24);
    cairo_line_to(q, 94, 36);
    cairo_curve_to(q, 68, 46, 40, 46, 14, 36);
    cairo_close_path(q);
  }, scarf);
  paint::part(c, [](cairo_t* q) { circle(q, 70, 36, 7.5); }, scarf);
  // The dots follow the band's sag: in the middle it runs from y 31.5 to 43.5, so the dots there
  // sit at 38. The last one is on the tail.
  const double dots[][2] = {{26, 33}, {42, 38}, {56, 38}, {86, 30}, {79, 47}};
  for (const auto& d : dots) {
    circle(cr, d[0], d[1], 2.4);
    c.setColor(pal::white, 0.9);
    cairo_fill(cr);
  }
}

void paintArm(Canvas& c) {
  paint::part(c, [](cairo_t* q) {
    cairo_move_to(q, 6, 15);
    cairo_line_to(q, 6, 48);
    // Both arcs run by falling angle, this one round the bottom and the next round the top, which
    // makes a bar with round ends. cairo_arc would go the other way and bite into it.
    cairo_arc_negative(q, 18, 48, 12, M_PI, 0);
    cairo_line_to(q, 30, 15);
    cairo_arc_negative(q, 18, 15, 12, 0, M_PI);
    cairo_close_path(q);
  }, kFurPart);
  paint::patch(c, [](cairo_t* q) { ellipse(q, 18, 51, 7.5, 6); }, kCream, 0.06);
}

void paintLeg(Canvas& c) {
  paint::part(c, [](cairo_t* q) { rrect(q, 6, 4, 28, 34, 12); }, kFurPart);
  paint::patch(c, [](cairo_t* q) { ellipse(q, 20, 32, 9.5, 5.5); }, kCream, 0.06);
}

void paintShadow(Canvas& c) {
  shadow(c, [](cairo_t* q) { ellipse(q, 75, 15, 58, 8); }, 0, 0, 5, 0.3);
}

}  // namespace

Rig bearRig() {
  Rig r;
  r.name = "bear2";
  r.parts = {{"bear_head", 124, 112, paintHead}, {"bear_eyes", 64, 28, paintEyes},
             {"bear_blink", 64, 28, paintBlink}, {"bear_body", 108, 104, paintBody},
             {"bear_arm", 36, 64, paintArm},     {"bear_leg", 40, 42, paintLeg},
             {"bear_shadow", 150, 30, paintShadow}};
  // The origin is between his feet; he is about 185 units tall.
  r.bones = {{"root", "", {}},
             {"body", "root", {0, -26}},
             {"head", "body", {0, -74}},
             {"arm_l", "body", {-36, -60, 12}},
             {"arm_r", "body", {36, -60, -12}},
             {"leg_l", "root", {-22, -26}},
             {"leg_r", "root", {22, -26}}};
  // Offsets run from the bone to the picture's middle. The arm picture is 64 high, so 17 puts the
  // bone at 32 - 17 = 15, the centre of its round top, and the arm turns about the shoulder. The
  // legs end on the ground: -26 + 9 + (38 - 21) = 0. The -1 mirrors a picture for the right side.
  r.slots = {{"shadow", "root", {{"bear_shadow", {0, -2}}}},
             {"leg_l", "leg_l", {{"bear_leg", {0, 9}}}},
             {"leg_r", "leg_r", {{"bear_leg", {0, 9, 0, -1, 1}}}},
             {"body", "body", {{"bear_body", {0, -40}}}},
             {"arm_r", "arm_r", {{"bear_arm", {0, 17, 0, -1, 1}}}},
             {"arm_l", "arm_l", {{"bear_arm", {0, 17}}}},
             {"head", "head", {{"bear_head", {0, -40}}}},
             {"eyes", "head", {{"bear_eyes", {0, -42}}, {"bear_blink", {0, -42}}}}};

  // 120 frames make the four seconds. The frame counts in each track must add up to 120, and the
  // closing key of length 0 repeats the first pose so that the loop has no jump.
  Animation idle{"Idle", 120, 0, {}, {}};
  idle.bone("body").scale = {key(30, 1, 1, 2), key(30, 0.985, 1.035, 2), key(30, 1, 1, 2), key(30, 0.985, 1.035, 2),
                             key(0, 1, 1)};
  // The head tilts from frame 48 to 60, holds at -7 until 88 and is back at 104, leaning towards
  // the paw while it waves.
  idle.bone("head").turn = {key(48, 0), key(12, 0, 0, 2), key(28, -7), key(16, -7, 0, 2), key(16, 0), key(0, 0)};
  // The wave: up in a third of a second, three flaps, and down again.
  idle.bone("arm_l").turn = {key(50, 0), key(10, 0, 0, 1), key(6, 140, 0, 2), key(6, 112, 0, 2), key(6, 140, 0, 2),
                             key(6, 112, 0, 2), key(6, 140), key(12, 140, 0, 2), key(18, 0), key(0, 0)};
  idle.bone("arm_r").turn = cycle({0, -5, 0, -5}, 30);
  // Display 1 is the blink picture, shown for 4 frames from frame 44 and again from 44 + 4 + 52 =
  // 100. It has the size and offset of the open eyes, so it takes their place exactly.
  idle.slot("eyes").display = {{44, 0}, {4, 1}, {52, 0}, {4, 1}, {16, 0}};
  r.animations = {idle};
  return r;
}

}  // namespace assetgen::rig
