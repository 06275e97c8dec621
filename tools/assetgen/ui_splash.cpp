// The splash (its backdrop, the mascot picture and our studio mark) and the title logo.
#include <cmath>
#include <string>
#include <vector>

#include "ui_kit.h"
#include "ui_parts.h"

namespace assetgen {
namespace {
using namespace ui;

// All three drawings that use this table rely on it having exactly six entries: backdrop and
// mascot wrap their index with % 6, while titleLogo indexes it directly, one colour per letter of
// HEXPOP. Reordering it recolours the bubbles, the mascot's friends, and the logo together.
const Rgb kBallColours[] = {rgb(0xff4a4a), rgb(0xff9a1f), rgb(0xffd21f), rgb(0x3ccf4e), rgb(0x2fa6ee), rgb(0xa45cff)};

// Splash backdrop (stretched to the screen): a sunny sky with soft rays and a few drifting bubbles
// near the edges.
void backdrop(const Context& ctx) {
  Canvas c(720, 1280);
  cairo_t* cr = c.cr();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 1280);
  cairo_pattern_add_color_stop_rgb(g, 0.0, 0.36, 0.76, 1.0);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0.72, 0.92, 1.0);
  cairo_pattern_add_color_stop_rgb(g, 1.0, 1.0, 0.95, 0.8);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // Rays from a sun above the middle.
  const double sx = 360, sy = 520;
  // Eighteen wedges 20 degrees apart, each 0.18 rad (about 10 degrees) wide, so light and gap are
  // nearly equal. The 1600 reach passes the farthest corner, about 841 from the sun, so no wedge
  // end shows. They collect in one path and are filled once after the loop.
  for (int i = 0; i < 18; ++i) {
    double a = i * 2 * M_PI / 18, w = 0.09;
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, sx + 1600 * std::cos(a - w), sy + 1600 * std::sin(a - w));
    cairo_line_to(cr, sx + 1600 * std::cos(a + w), sy + 1600 * std::sin(a + w));
    cairo_close_path(cr);
  }
  rgrad(cr, sx, sy, 900, pal::white, pal::white, 0.22, 0.0);
  cairo_fill(cr);
  // Painted over the whole canvas rather than filled, which works because the glow's opacity has
  // dropped to 0 at radius 420.
  rgrad(cr, sx, sy, 420, pal::white, pal::white, 0.5, 0.0);
  cairo_paint(cr);
  // Bubbles.
  Lcg rnd{42u};
  // Even bubbles go to the top and odd ones to the bottom. As i % 6 keeps the parity of i, the top
  // ones are red, yellow or blue and the bottom ones orange, green or purple.
  for (int i = 0; i < 16; ++i) {
    bool top = i % 2 == 0;
    // Each bubble takes three numbers from the generator in a fixed order: x, y, then radius. An
    // added, dropped or swapped draw moves the bubbles after it too. Centres land at y 20 to 280
    // or 980 to 1260, leaving the middle free.
    double x = rnd.next() * 720, y = top ? rnd.next() * 260 + 20 : 1280 - rnd.next() * 280 - 20;
    double r = 10 + rnd.next() * 26;
    cairo_save(cr);
    circle(cr, x, y, r);
    rgrad(cr, x - r * 0.3, y - r * 0.3, r * 1.2, pal::white, lighten(kBallColours[i % 6], 0.3), 0.15, 0.35);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    c.setColor(pal::white, 0.55);
    cairo_stroke(cr);
    ellipse(cr, x - r * 0.35, y - r * 0.4, r * 0.28, r * 0.16);
    c.setColor(pal::white, 0.7);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  save(c, ctx, "ui/bqbg.png");
}

// The mascot: a big smiling blue ball inside a golden hexagon, with friends bubbling round it.
void mascot(const Context& ctx) {
  Canvas c(440, 440);
  cairo_t* cr = c.cr();
  const double cx = 220, cy = 214;
  Path hex = [=](cairo_t* q) { hexagon(q, cx, cy, 196, 0.16); };
  shadow(c, hex, 0, 8, 8, 0.35);
  hex(cr);
  c.setColor(rgb(0x6b3a00));
  cairo_fill(cr);
  hexagon(cr, cx, cy, 188, 0.16);
  vgrad3(cr, cy - 190, cy + 190, rgb(0xfff0a0), rgb(0xffc531), rgb(0xd98a00), 0.45);
  cairo_fill(cr);
  hexagon(cr, cx, cy, 166, 0.16);
  c.setColor(rgb(0x6b3a00));
  cairo_fill(cr);
  hexagon(cr, cx, cy, 162, 0.16);
  vgrad(cr, cy - 162, cy + 162, rgb(0x8fdcff), rgb(0x2f9ee8));
  cairo_fill_preserve(cr);
  // The clip holds the sun and hills inside the window. It is lifted before the friends and hero
  // are drawn, so the window's edge cannot cut them.
  cairo_save(cr);
  cairo_clip(cr);
  // Little hills and a sun in the window.
  rgrad(cr, cx + 70, cy - 70, 80, rgb(0xfffbe0), rgb(0xfff0a0), 0.9, 0.0);
  cairo_paint(cr);
  ellipse(cr, cx - 90, cy + 170, 160, 80);
  c.setColor(rgb(0x5cc23a));
  cairo_fill(cr);
  ellipse(cr, cx + 110, cy + 180, 170, 86);
  c.setColor(rgb(0x3fa52a));
  cairo_fill(cr);
  cairo_restore(cr);
  // Friends.
  const double friends[][3] = {{100, 150, 26}, {338, 140, 22}, {90, 290, 20}, {350, 286, 28}, {150, 96, 14}};
  // Stepping the colours by two gives red, yellow, blue, red, yellow.
  for (int i = 0; i < 5; ++i) ball(c, friends[i][0], friends[i][1], friends[i][2], kBallColours[(i * 2) % 6]);
  // The hero.
  const double hx = cx, hy = cy + 14, r = 92;
  ball(c, hx, hy, r, rgb(0x2f8fee));
  eyes(c, hx, hy - 10, 66, 21, 0.2, -0.1);
  for (int s = -1; s <= 1; s += 2) {
    ellipse(cr, hx + s * 54, hy + 22, 15, 9);
    c.setColor(rgb(0xff7f9a), 0.7);
    cairo_fill(cr);
  }
  // Open smile.
  cairo_move_to(cr, hx - 32, hy + 28);
  cairo_curve_to(cr, hx - 20, hy + 70, hx + 20, hy + 70, hx + 32, hy + 28);
  cairo_close_path(cr);
  c.setColor(rgb(0x5a1020));
  cairo_fill_preserve(cr);
  // The mouth curve bottoms out at about hy + 59.5 (28 plus three quarters of 42), while the
  // tongue is centred at hy + 60. The clip therefore leaves only the tongue's upper part showing.
  cairo_save(cr);
  cairo_clip(cr);
  ellipse(cr, hx, hy + 60, 20, 12);
  c.setColor(rgb(0xff6f8a));
  cairo_fill(cr);
  cairo_restore(cr);
  // cairo_clip consumed the mouth path, so the same curve is built again for the outline. Change
  // both copies together. Stroking last covers the edges of the mouth and tongue.
  cairo_move_to(cr, hx - 32, hy + 28);
  cairo_curve_to(cr, hx - 20, hy + 70, hx + 20, hy + 70, hx + 32, hy + 28);
  cairo_close_path(cr);
  cairo_set_line_width(cr, 4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  c.setColor(rgb(0x0b2e5a));
  cairo_stroke(cr);
  sparkle(c, 300, 90, 18);
  sparkle(c, 70, 220, 12);
  sparkle(c, 370, 210, 10);
  save(c, ctx, "ui/beginPage.png");
}

// Our studio mark: a hexagon of three bubbles beside the name.
void studioMark(const Context& ctx) {
  Canvas c(470, 140);
  cairo_t* cr = c.cr();
  const double hx = 70, hy = 70;
  shadow(c, [=](cairo_t* q) { hexagon(q, hx, hy, 58, 0.18); }, 0, 4, 4, 0.35);
  hexagon(cr, hx, hy, 58, 0.18);
  c.setColor(rgb(0x123a6b));
  cairo_fill(cr);
  hexagon(cr, hx, hy, 52, 0.18);
  vgrad(cr, hy - 52, hy + 52, rgb(0x5fc8ff), rgb(0x1f78d0));
  cairo_fill(cr);
  // With radius 16 the balls almost touch: the lower centres are 34 apart and the upper one is
  // about 32.8 from each.
  ball(c, hx - 17, hy + 12, 16, rgb(0xff4a4a), false);
  ball(c, hx + 17, hy + 12, 16, rgb(0xffd21f), false);
  ball(c, hx, hy - 16, 16, rgb(0x3ccf4e), false);
  WordStyle name;
  name.top = pal::white;
  name.bottom = rgb(0xd8f0ff);
  name.outline = rgb(0x123a6b);
  name.ow = 5;
  name.shadowDy = 4;
  name.gloss = 0.25;
  word(c, "Hexpop", 290, 52, fitSize("Hexpop", 78, 320, 70), name);
  // Copied after name is filled in, so the outline colour and gloss carry over and only the
  // differences are set below.
  WordStyle sub = name;
  sub.ow = 3.5;
  sub.shadowDy = 3;
  sub.tracking = 10;
  sub.top = rgb(0xfff3a0);
  sub.bottom = rgb(0xffc21a);
  word(c, "GAMES", 290, 110, 34, sub);
  save(c, ctx, "ui/velmora.png");
}

// The title logo: HEXPOP in bubbly letters of the ball colours along a gentle arc, over a ribbon.
void titleLogo(const Context& ctx) {
  Canvas c(660, 340);
  cairo_t* cr = c.cr();
  // Ribbon first, so the letters overlap it.
  {
    Tone t = tone(rgb(0xf0463a));
    BodyOpts o;
    o.ow = 5;
    o.lip = 7;
    o.shadowDy = 5;
    o.shadowBlur = 5;
    o.gloss = 0.4;
    // Tails go first so the middle band, spanning x 120 to 540, hides their inner ends at 150 and
    // 510. The sign s mirrors the shape, and the notch at x1 - s * 26 always points inwards.
    for (int s = -1; s <= 1; s += 2) {
      body(c, [=](cairo_t* q) {
        const double x0 = 330 + s * 180, x1 = 330 + s * 262;
        cairo_new_sub_path(q);
        cairo_move_to(q, x0, 250);
        cairo_line_to(q, x1, 250);
        cairo_line_to(q, x1 - s * 26, 278);
        cairo_line_to(q, x1, 306);
        cairo_line_to(q, x0, 306);
        cairo_close_path(q);
      }, tone(rgb(0xb82a22)), o);
    }
    body(c, [](cairo_t* q) {
      cairo_new_sub_path(q);
      cairo_move_to(q, 120, 236);
      cairo_curve_to(q, 250, 256, 410, 256, 540, 236);
      cairo_line_to(q, 540, 292);
      cairo_curve_to(q, 410, 312, 250, 312, 120, 292);
      cairo_close_path(q);
    }, t, o);
    WordStyle st;
    st.top = pal::white;
    st.bottom = rgb(0xfff0c0);
    st.outline = rgb(0x6b0c08);
    st.ow = 3.5;
    st.shadowDy = 2.5;
    st.gloss = 0;
    st.tracking = 3;
    // fitSize is not told about tracking, so the 13 gaps can add 39 pixels to the 360 limit. That
    // still fits the 420-wide band.
    word(c, "BUBBLE SHOOTER", 330, 272, fitSize("BUBBLE SHOOTER", 38, 360, 40), st);
  }
  // Letters are built as paths first and painted in layers (shadow, white rim, then each letter's
  // outline and fill), so overlapping neighbours stack cleanly.
  const std::string letters = "HEXPOP";
  const double size = 168, ow = 9, rimW = 7;
  cairo_set_font_face(cr, gameFontFace());
  cairo_set_font_size(cr, size);
  double widths[6], total = 0;
  // The first pass only measures, because the total is needed to centre the word on x 330. The
  // factor 0.97 pulls the letters slightly together.
  for (int i = 0; i < 6; ++i) {
    char buf[2] = {letters[i], 0};
    cairo_text_extents_t e;
    cairo_text_extents(cr, buf, &e);
    widths[i] = e.x_advance * 0.97;
    total += widths[i];
  }
  std::vector<cairo_path_t*> paths;
  double x = 330 - total / 2;
  for (int i = 0; i < 6; ++i) {
    char buf[2] = {letters[i], 0};
    cairo_text_extents_t e;
    cairo_text_extents(cr, buf, &e);
    const double lx = x + widths[i] / 2;
    const double t = (lx - 330) / 300;                 // -1..1 across the word
    // Since y grows downwards, the ends hang lower than the middle: a first letter centred at x 90
    // has t = -0.8, ly = 153.6 and rot = -0.168.
    const double ly = 128 + 40 * t * t;                // the arc
    const double rot = t * 0.16 + (i % 2 ? 0.04 : -0.04);
    cairo_save(cr);
    cairo_translate(cr, lx, ly);
    cairo_rotate(cr, rot);
    cairo_new_path(cr);
    // Puts the centre of the letter's ink box at the origin, so it turns about its own middle.
    cairo_move_to(cr, -(e.x_bearing + e.width / 2), -(e.y_bearing + e.height / 2));
    cairo_text_path(cr, buf);
    cairo_restore(cr);
    // cairo_restore resets the transform but keeps the current path, so copying here records the
    // placed, rotated letter in canvas coordinates. Each copy is owned by this function until the
    // destroy loop.
    paths.push_back(cairo_copy_path(cr));
    cairo_new_path(cr);
    x += widths[i];
  }
  Path all = [&](cairo_t* q) {
    for (auto* p : paths) cairo_append_path(q, p);
  };
  shadow(c, all, 0, 8, 6, 0.4, {0, 0, 0}, 2 * (ow + rimW));
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  all(cr);
  // A stroke straddles its path, so width 32 shows 16 pixels outside the letter: 9 for the later
  // outline and 7 of white. Rimming all the letters first keeps white off neighbouring faces.
  cairo_set_line_width(cr, 2 * (ow + rimW));
  c.setColor(pal::white);
  cairo_stroke(cr);
  for (int i = 0; i < 6; ++i) {
    const Rgb col = kBallColours[i];
    cairo_new_path(cr);
    cairo_append_path(cr, paths[i]);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_set_line_width(cr, 2 * ow);
    c.setColor(darken(col, 0.65));
    // The path is preserved through stroke and fill because the gloss clip still needs it. The
    // fill then covers the outline's inner half.
    cairo_stroke_preserve(cr);
    vgrad(cr, y0, y1, lighten(col, 0.55), col);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, x0 - 20, y0 - 20, x1 - x0 + 40, (y1 - y0) * 0.48 + 20);
    vgrad(cr, y0, y0 + (y1 - y0) * 0.48, pal::white, pal::white, 0.5, 0.12);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  // Must stay after the last append, as both the all path and the letter loop read these copies.
  for (auto* p : paths) cairo_path_destroy(p);
  sparkle(c, 96, 60, 20);
  sparkle(c, 584, 78, 16);
  sparkle(c, 470, 30, 11);
  ball(c, 60, 200, 22, kBallColours[4]);
  ball(c, 612, 190, 18, kBallColours[0]);
  ball(c, 590, 226, 12, kBallColours[2]);
  save(c, ctx, "ui/logo.png");
}

}  // namespace

// Each picture has its own canvas and output file, and the bubble generator is local to backdrop,
// so these calls do not depend on their order.
void writeUiSplash(const Context& ctx) {
  backdrop(ctx);
  mascot(ctx);
  studioMark(ctx);
  titleLogo(ctx);
}

}  // namespace assetgen
