// The pet the player rescues (a round little hamster), the same pet peeking out of its cage, and the
// pointing glove of the tutorial in its two tapping poses.
#include <algorithm>
#include <cmath>
#include <string>

#include "ui_kit.h"
#include "ui_parts.h"

namespace assetgen {
namespace {
using namespace ui;

const Rgb kFur = rgb(0xf2a446), kFurDark = rgb(0xc46a1c), kFurLine = rgb(0x5a2a08), kBelly = rgb(0xfff0d2);

// The pet's head: ears, face, eyes, cheeks and mouth, centred on (cx, cy) with head radius r.
void petHead(Canvas& c, double cx, double cy, double r, bool happy) {
  cairo_t* cr = c.cr();
  const double lw = std::max(1.5, r * 0.09);
  // Ears.
  for (int s = -1; s <= 1; s += 2) {
    double ex = cx + s * r * 0.68, ey = cy - r * 0.68;
    circle(cr, ex, ey, r * 0.34);
    c.setColor(kFurLine);
    cairo_fill(cr);
    circle(cr, ex, ey, r * 0.34 - lw);
    c.setColor(kFur);
    cairo_fill(cr);
    circle(cr, ex + s * r * 0.02, ey + r * 0.03, r * 0.18);
    c.setColor(rgb(0xff9fb0));
    cairo_fill(cr);
  }
  // Head.
  ellipse(cr, cx, cy, r, r * 0.9);
  c.setColor(kFurLine);
  cairo_fill(cr);
  ellipse(cr, cx, cy, r - lw, r * 0.9 - lw);
  rgrad(cr, cx - r * 0.3, cy - r * 0.4, r * 1.4, lighten(kFur, 0.35), kFurDark);
  cairo_fill(cr);
  // Face patch.
  ellipse(cr, cx, cy + r * 0.25, r * 0.62, r * 0.5);
  c.setColor(kBelly);
  cairo_fill(cr);
  // Eyes, cheeks, nose, mouth.
  eyes(c, cx, cy - r * 0.08, r * 0.72, r * 0.22, 0, happy ? 0 : -0.3);
  for (int s = -1; s <= 1; s += 2) {
    ellipse(cr, cx + s * r * 0.6, cy + r * 0.28, r * 0.16, r * 0.1);
    c.setColor(rgb(0xff7f9a), 0.75);
    cairo_fill(cr);
  }
  ellipse(cr, cx, cy + r * 0.18, r * 0.1, r * 0.07);
  c.setColor(rgb(0x5a2030));
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, std::max(1.2, r * 0.06));
  c.setColor(rgb(0x5a2030));
  cairo_move_to(cr, cx - r * 0.16, cy + r * 0.3);
  cairo_curve_to(cr, cx - r * 0.08, cy + (happy ? 0.44 : 0.38) * r, cx, cy + r * 0.36, cx, cy + r * 0.26);
  cairo_curve_to(cr, cx, cy + r * 0.36, cx + r * 0.08, cy + (happy ? 0.44 : 0.38) * r, cx + r * 0.16, cy + r * 0.3);
  cairo_stroke(cr);
}

// The freed pet, cheering with both paws up.
void pet(const Context& ctx) {
  Canvas c(60, 66);
  cairo_t* cr = c.cr();
  shadow(c, [](cairo_t* q) { ellipse(q, 30, 46, 21, 17); }, 0, 2, 2, 0.3);
  // Body.
  ellipse(cr, 30, 47, 20, 16.5);
  c.setColor(kFurLine);
  cairo_fill(cr);
  ellipse(cr, 30, 47, 18.5, 15);
  vgrad(cr, 32, 62, kFur, kFurDark);
  cairo_fill(cr);
  ellipse(cr, 30, 50, 11, 10);
  c.setColor(kBelly);
  cairo_fill(cr);
  // Feet.
  for (int s = -1; s <= 1; s += 2) {
    ellipse(cr, 30 + s * 10, 61.5, 6, 3.6);
    c.setColor(kFurLine);
    cairo_fill(cr);
    ellipse(cr, 30 + s * 10, 61.2, 4.8, 2.6);
    c.setColor(rgb(0xffc7b0));
    cairo_fill(cr);
  }
  // Raised paws.
  for (int s = -1; s <= 1; s += 2) {
    circle(cr, 30 + s * 21, 38, 5.2);
    c.setColor(kFurLine);
    cairo_fill(cr);
    circle(cr, 30 + s * 21, 38, 4);
    c.setColor(kFur);
    cairo_fill(cr);
  }
  petHead(c, 30, 25, 19, true);
  sparkle(c, 7, 8, 6);
  save(c, ctx, "ui/jiejiu1.png");
}

// The cage drawn over a pet ball: the pet peeks out between golden bars, and the ball's colour stays
// visible round it so the ball can still be matched.
void cage(const Context& ctx) {
  Canvas c(70, 70);
  cairo_t* cr = c.cr();
  const double cx = 35, cy = 37, r = 31;
  petHead(c, cx, cy + 3, 16, false);
  const Rgb barLine = rgb(0x5a3000);
  auto stroke2 = [&](double w) {
    cairo_set_line_width(cr, w + 2.6);
    c.setColor(barLine);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, w);
    vgrad(cr, cy - r, cy + r, rgb(0xfff2a8), rgb(0xd99200));
    cairo_stroke(cr);
  };
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Bars: meridians of the round cage.
  for (double f : {-0.86, -0.58, 0.58, 0.86}) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::fabs(f), 1.0);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r, f < 0 ? M_PI / 2 : -M_PI / 2, f < 0 ? 3 * M_PI / 2 : M_PI / 2);
    cairo_restore(cr);
    stroke2(1.8);
  }
  // Rim and base ring.
  circle(cr, cx, cy, r);
  stroke2(3.2);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_translate(cr, cx, cy + r * 0.62);
  cairo_scale(cr, r * 0.78, r * 0.2);
  cairo_arc(cr, 0, 0, 1, 0, M_PI);
  cairo_restore(cr);
  stroke2(3.2);
  // Hook on top.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy - r - 3.5, 3.5, M_PI * 0.9, M_PI * 2.1);
  stroke2(2.2);
  circle(cr, cx, cy - r, 3.6);
  c.setColor(barLine);
  cairo_fill(cr);
  circle(cr, cx, cy - r, 2.4);
  c.setColor(rgb(0xffe070));
  cairo_fill(cr);
  // Glint.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r - 4, M_PI * 1.1, M_PI * 1.4);
  cairo_set_line_width(cr, 2.5);
  c.setColor(pal::white, 0.6);
  cairo_stroke(cr);
  save(c, ctx, "ui/jiejiu2.png");
}

// A white cartoon glove pointing up-left. The picture's anchor is (0, 0.8) in the game's y-up space,
// so the fingertip sits at its left edge, a fifth of the way down.
void glove(Canvas& c, double tipX, double tipY, double angle, bool pressed) {
  cairo_t* cr = c.cr();
  const Rgb line = rgb(0x2a1a10), fill = pal::white, shade = rgb(0xd6dde8);
  cairo_save(cr);
  cairo_translate(cr, tipX, tipY);
  cairo_rotate(cr, angle);
  // Local frame: fingertip at (0, 0), the hand below it (+y).
  const double fw = 15;   // finger width
  Path finger = [=](cairo_t* q) { rrect(q, -fw / 2, 0, fw, 50, fw / 2); };
  Path fist = [=](cairo_t* q) { rrect(q, -fw / 2 - 4, 34, 46, 42, 16); };
  Path thumb = [=](cairo_t* q) {
    cairo_save(q);
    cairo_translate(q, -fw / 2 - 2, 52);
    cairo_rotate(q, -0.6);
    rrect(q, -8, -18, 14, 30, 7);
    cairo_restore(q);
  };
  Path cuff = [=](cairo_t* q) { rrect(q, -fw / 2 - 1, 72, 42, 16, 6); };
  Path all = [&](cairo_t* q) {
    finger(q);
    fist(q);
    thumb(q);
    cuff(q);
  };
  shadow(c, all, 3, 4, 4, 0.35, {0, 0, 0}, 5);
  auto part = [&](const Path& p, Rgb f) {
    cairo_new_path(cr);
    p(cr);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    c.setColor(line);
    cairo_stroke_preserve(cr);
    vgrad(cr, 0, 90, f, mix(f, shade, 0.7));
    cairo_fill(cr);
  };
  part(cuff, rgb(0xffd23a));
  part(fist, fill);
  part(thumb, fill);
  part(finger, fill);
  // Knuckle creases of the curled fingers.
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  c.setColor(line, 0.8);
  for (int k = 0; k < 3; ++k) {
    double y = 44 + k * 9;
    cairo_move_to(cr, fw / 2 + 2, y);
    cairo_line_to(cr, fw / 2 + 14, y + 1);
  }
  cairo_stroke(cr);
  // Nail-side shine.
  rrect(cr, -fw / 2 + 3, 5, 4, 20, 2);
  c.setColor(pal::white, 0.9);
  cairo_fill(cr);
  cairo_restore(cr);
  if (pressed) {
    // Little tap marks round the fingertip.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3);
    c.setColor(rgb(0xffd23a));
    for (double a : {-2.0, -1.3, -0.6}) {
      double x0 = tipX + 12 * std::cos(a) + 4, y0 = tipY + 12 * std::sin(a) + 2;
      cairo_move_to(cr, x0, y0);
      cairo_line_to(cr, x0 + 7 * std::cos(a), y0 + 7 * std::sin(a));
    }
    cairo_stroke(cr);
  }
}

void hands(const Context& ctx) {
  const double angle = -0.62;   // finger leans to the upper left
  {
    Canvas c(96, 112);
    glove(c, 10, 24, angle, false);
    save(c, ctx, "ui/hands1.png");
  }
  {
    Canvas c(96, 112);
    glove(c, 6, 26, angle, true);
    save(c, ctx, "ui/hands2.png");
  }
}

}  // namespace

void writeUiCritters(const Context& ctx) {
  pet(ctx);
  cage(ctx);
  hands(ctx);
}

}  // namespace assetgen
