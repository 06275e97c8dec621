// The cookie who swaps the player's balls: a round chocolate-chip cookie with skinny arms, red shoes
// and a chef's hat. "Idle" (2 s, loops): a gentle bounce, swinging arms, a blink. "jiaohuan" (0.87 s,
// once): he crouches, leaps, throws both arms up and rolls over once in the air towards the cannon,
// then lands with a squash.
#include <cmath>

#include "armature_characters.h"
#include "armature_paint.h"

namespace assetgen::rig {
namespace {

using namespace ui;
using paint::Fur;

const Rgb kDough = rgb(0xe2a65a), kLine = rgb(0x5a2e0c), kChip = rgb(0x4a2412), kShoe = pal::red;

// Drawn round (52, 52), the middle of the 104 by 104 picture. The slot adds no offset, so the body
// bone is at the cookie's centre and the roll does not wobble.
void paintBody(Canvas& c) {
  cairo_t* cr = c.cr();
  // A baked edge: the rim bulges a little eighteen times round.
  paint::part(c, [](cairo_t* q) {
    // Four points to a bulge: the angle a * n grows by a quarter turn each step, so the radius
    // goes 45.6, 44, 42.4, 44 and round again. With one point to a bulge the cosine would be 1
    // each time and the edge a plain polygon.
    const int n = 18;
    for (int i = 0; i <= n * 4; ++i) {
      double a = i * 2 * M_PI / (n * 4);
      double r = 44 + 1.6 * std::cos(a * n);
      double x = 52 + r * std::cos(a), y = 52 + r * std::sin(a);
      if (i == 0) cairo_move_to(q, x, y);
      else cairo_line_to(q, x, y);
    }
    cairo_close_path(q);
  }, {kDough, kLine, 4, 0.4});
  // Toasted ring just inside the rim.
  circle(cr, 52, 52, 40);
  cairo_set_line_width(cr, 5);
  c.setColor(darken(kDough, 0.18), 0.35);
  cairo_stroke(cr);
  // Chips away from the face.
  struct Chip {
    double x, y, r, a;
  };
  const Chip chips[] = {{24, 30, 5.5, 0.3}, {76, 26, 6, 1.2}, {30, 78, 5, 2.0}, {78, 76, 6, 0.8},
                        {52, 16, 4.5, 2.6}, {15, 55, 4, 1.7},  {89, 52, 4.5, 0.1}, {54, 90, 4.5, 1.1}};
  for (const auto& ch : chips) {
    // Without the save and restore, each chip's shift and turn would add to those of the chips
    // before it. The highlight is drawn inside the same turn, so it rotates with its chip.
    cairo_save(cr);
    cairo_translate(cr, ch.x, ch.y);
    cairo_rotate(cr, ch.a);
    ellipse(cr, 0, 0, ch.r, ch.r * 0.78);
    c.setColor(kChip);
    cairo_fill(cr);
    ellipse(cr, -ch.r * 0.3, -ch.r * 0.3, ch.r * 0.35, ch.r * 0.22);
    c.setColor(pal::white, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  paint::cheeks(c, 52, 60, 50, 8, 5.5);
  // An open, happy mouth.
  cairo_move_to(cr, 41, 59);
  cairo_curve_to(cr, 44, 72, 60, 72, 63, 59);
  cairo_close_path(cr);
  c.setColor(rgb(0x6a1c1c));
  // Keeps the path so that the outline below can stroke the same mouth.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  c.setColor(kLine);
  cairo_stroke(cr);
  // The mouth's lower edge dips to y 68.75 and the tongue reaches 69.8, so the tongue is painted
  // last, over the outline.
  ellipse(cr, 52, 67, 5.5, 2.8);
  c.setColor(rgb(0xf0707a));
  cairo_fill(cr);
}

void paintEyes(Canvas& c) { eyes(c, 28, 13, 28, 9.5, 0, 0.1); }
// Serves as the blink in "Idle" and as the happy face during the leap in "jiaohuan".
void paintHappy(Canvas& c) { paint::closedEyes(c, 28, 17, 28, 14, 3, kLine); }

void paintArm(Canvas& c) {
  cairo_t* cr = c.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 11, 6);
  cairo_curve_to(cr, 8, 16, 14, 24, 11, 32);
  cairo_set_line_width(cr, 12);
  c.setColor(kLine);
  // One path stroked twice: 12 wide in the line colour, then 6.5 wide in dough, which leaves an
  // outline of 2.75 on each side. The leg does the same with 10 and 5.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 6.5);
  c.setColor(kDough);
  cairo_stroke(cr);
  paint::part(c, [](cairo_t* q) { circle(q, 11, 34, 8); }, {pal::white, kLine, 2.5, 0.2});
}

void paintLeg(Canvas& c) {
  cairo_t* cr = c.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 12, 4);
  cairo_line_to(cr, 12, 18);
  cairo_set_line_width(cr, 10);
  c.setColor(kLine);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 5);
  c.setColor(kDough);
  cairo_stroke(cr);
  paint::part(c, [](cairo_t* q) { ellipse(q, 12, 22, 9.5, 5.5); }, {kShoe, pal::redDark, 2.5, 0.5});
}

void paintHat(Canvas& c) {
  const Fur cloth{rgb(0xfbfbf6), rgb(0x6b5a4a), 3, 0.25};
  paint::part(c, [](cairo_t* q) {
    // Three puffs over a band.
    cairo_new_sub_path(q);
    // The arcs go clockwise, left puff, top, right puff, and cairo joins each to the next with a
    // straight line. The band painted afterwards covers the bottom of the shape.
    cairo_arc(q, 14, 20, 10, M_PI * 0.5, M_PI * 1.6);
    cairo_arc(q, 25, 12, 11, M_PI * 1.1, M_PI * 1.9);
    cairo_arc(q, 36, 20, 10, M_PI * 1.4, M_PI * 2.5);
    cairo_line_to(q, 36, 34);
    cairo_line_to(q, 14, 34);
    cairo_close_path(q);
  }, cloth);
  paint::part(c, [](cairo_t* q) { rrect(q, 12, 28, 26, 8, 3); }, cloth);
}

void paintShadow(Canvas& c) {
  shadow(c, [](cairo_t* q) { ellipse(q, 55, 12, 42, 6); }, 0, 0, 4, 0.3);
}

}  // namespace

Rig cookiesRig() {
  Rig r;
  r.name = "cookies";
  r.parts = {{"cookie_body", 104, 104, paintBody}, {"cookie_eyes", 56, 26, paintEyes},
             {"cookie_happy", 56, 26, paintHappy}, {"cookie_arm", 22, 44, paintArm},
             {"cookie_leg", 24, 30, paintLeg},     {"cookie_hat", 50, 40, paintHat},
             {"cookie_shadow", 110, 24, paintShadow}};
  // The origin is between his feet: "base" squashes from there, "body" (the cookie's centre) spins.
  r.bones = {{"root", "", {}},
             {"shadow", "root", {}},
             {"base", "root", {}},
             {"body", "base", {0, -62}},
             {"hat", "body", {0, -40, -8}},
             {"arm_l", "body", {-40, 6, 35}},
             {"arm_r", "body", {40, 6, -35}},
             {"leg_l", "body", {-15, 38}},
             {"leg_r", "body", {15, 38}}};
  // The limbs turn about the start of their strokes: the arm picture's middle is at 22, and 22 -
  // 16 = 6; for the leg, 15 - 11 = 4. The shoes come down to the origin: -62 + 38 + 11 + (22 - 15)
  // + 5.5 = -0.5.
  r.slots = {{"shadow", "shadow", {{"cookie_shadow", {0, -2}}}},
             {"leg_l", "leg_l", {{"cookie_leg", {0, 11}}}},
             {"leg_r", "leg_r", {{"cookie_leg", {0, 11, 0, -1, 1}}}},
             {"body", "body", {{"cookie_body", {}}}},
             {"arm_l", "arm_l", {{"cookie_arm", {0, 16}}}},
             {"arm_r", "arm_r", {{"cookie_arm", {0, 16, 0, -1, 1}}}},
             {"eyes", "body", {{"cookie_eyes", {0, -9}}, {"cookie_happy", {0, -9}}}},
             {"hat", "hat", {{"cookie_hat", {0, -14}}}}};

  Animation idle{"Idle", 60, 0, {}, {}};
  idle.bone("base").scale = {key(15, 1, 1, 2), key(15, 1.035, 0.965, 2), key(15, 1, 1, 2), key(15, 1.035, 0.965, 2),
                             key(0, 1, 1)};
  // The arms rest at 35 and -35, so opposite signs swing both outwards together. One swing takes
  // 60 frames, as long as two bounces of the base.
  idle.bone("arm_l").turn = cycle({-6, 10}, 30);
  idle.bone("arm_r").turn = cycle({6, -10}, 30);
  idle.bone("hat").turn = cycle({-3, 4}, 30);
  idle.slot("eyes").display = {{40, 0}, {4, 1}, {16, 0}};

  Animation swap{"jiaohuan", 26, 1, {}, {}};
  // The crouch is deepest at frame 4 and the stretch longest at frame 8. The landing squash peaks
  // at 4 + 4 + 6 + 6 + 2 = 22, the frame in which the move below reaches the ground.
  swap.bone("base").scale = {key(4, 1, 1, 1), key(4, 1.14, 0.84, 1), key(6, 0.9, 1.12, 2), key(6, 1, 1),
                             key(2, 1, 1, -1), key(4, 1.15, 0.85, 1), key(0, 1, 1)};
  swap.bone("base").move = {key(6, 0, 0), key(6, 0, 0, 1), key(10, 0, -46, -1), key(4, 0, 0), key(0, 0, 0)};
  // One roll over towards the cannon (counter-clockwise), a quarter turn at a time.
  swap.bone("body").turn = {key(8, 0), key(3, 0), key(3, -90), key(3, -180), key(3, -270), key(6, -360), key(0, -360)};
  // The arms dip inwards by 30 in the crouch, then fly up: the rest angle of 35 plus 150 is 185,
  // almost straight up. They stay there from frame 8 to 20, the length of the roll.
  swap.bone("arm_l").turn = {key(4, 0, 0, 2), key(4, -30, 0, 1), key(12, 150), key(6, 150, 0, 2), key(0, 0)};
  swap.bone("arm_r").turn = {key(4, 0, 0, 2), key(4, 30, 0, 1), key(12, -150), key(6, -150, 0, 2), key(0, 0)};
  swap.bone("hat").turn = {key(8, 0), key(6, 0, 0, 2), key(6, 18, 0, 2), key(6, -10, 0, 2), key(0, 0)};
  // The hat hangs from the body, so this lift is along the cookie's own upward direction. At its
  // peak, frame 14, he is upside down and the hat moves away from his head towards the ground.
  swap.bone("hat").move = {key(8, 0, 0), key(6, 0, 0, 1), key(8, 0, -14, 2), key(4, 0, 0), key(0, 0, 0)};
  // The shadow has its own bone under the root, so it stays on the ground. Its keys have the
  // lengths of the base's move: smallest at frame 12, the top of the leap, and full size at 22.
  // Change the two together.
  swap.bone("shadow").scale = {key(6, 1, 1), key(6, 1, 1, 1), key(10, 0.6, 0.6, -1), key(4, 1, 1), key(0, 1, 1)};
  swap.slot("eyes").display = {{6, 0}, {16, 1}, {4, 0}};
  r.animations = {idle, swap};
  return r;
}

}  // namespace assetgen::rig
