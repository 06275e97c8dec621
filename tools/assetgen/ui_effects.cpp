// Effect pictures: the curtain cloud, the reward glow, twinkles, the shooting star, the confetti pieces,
// and the two plain shapes the game stretches or clips with (the dimmer and the guide's hole mask).
#include <cmath>
#include <string>

#include "ui_kit.h"
#include "ui_parts.h"

namespace assetgen {
namespace {
using namespace ui;

// A fluffy cumulus filling most of its box, so that curtain rows 80 apart and a third of a width
// apart close without gaps.
void cloud(const Context& ctx) {
  Canvas c(300, 160);
  cairo_t* cr = c.cr();
  const double puffs[][3] = {{62, 104, 46}, {112, 72, 56}, {176, 62, 60}, {234, 92, 48},
                             {262, 118, 34}, {150, 112, 52}, {38, 124, 30}, {206, 118, 44}};
  Path shape = [&](cairo_t* q) {
    for (auto& p : puffs) circle(q, p[0], p[1], p[2]);
    rrect(q, 10, 100, 280, 52, 26);
  };
  shadow(c, shape, 0, 4, 6, 0.18, rgb(0x2a5a8a));
  // Stroking every puff and then filling the union leaves only the outer edge of the outline.
  cairo_save(cr);
  shape(cr);
  cairo_set_line_width(cr, 6);
  c.setColor(rgb(0x9cc2e4));
  cairo_stroke(cr);
  shape(cr);
  cairo_clip(cr);
  vgrad(cr, 0, 160, pal::white, rgb(0xcfe6f7));
  cairo_paint(cr);
  // Each puff is lit from the upper left.
  for (auto& p : puffs) {
    rgrad(cr, p[0] - p[2] * 0.3, p[1] - p[2] * 0.4, p[2] * 1.1, pal::white, pal::white, 0.9, 0.0);
    circle(cr, p[0], p[1], p[2]);
    cairo_fill(cr);
  }
  // Soft blue shade along the bottom.
  cairo_rectangle(cr, 0, 112, 300, 48);
  vgrad(cr, 112, 160, rgb(0x9cc6e8), rgb(0x8ab8e0), 0.0, 0.55);
  cairo_fill(cr);
  cairo_restore(cr);
  save(c, ctx, "ui/yun.png");
}

// Rays behind a reward; it spins, so the rays are evenly spread.
void rewardGlow(const Context& ctx) {
  Canvas c(240, 240);
  cairo_t* cr = c.cr();
  const double cx = 120, cy = 120;
  cairo_save(cr);
  const int rays = 16;
  for (int i = 0; i < rays; ++i) {
    double a = i * 2 * M_PI / rays, w = M_PI / rays * 0.55;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, 118, a - w, a + w);
    cairo_close_path(cr);
  }
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 10, cx, cy, 118);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.98, 0.75, 0.95);
  cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.85, 0.3, 0.5);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.75, 0.1, 0.0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  rgrad(cr, cx, cy, 80, rgb(0xfffbe0), rgb(0xffd040), 0.95, 0.0);
  circle(cr, cx, cy, 80);
  cairo_fill(cr);
  cairo_restore(cr);
  save(c, ctx, "ui/light.png");
}

void twinkle(const Context& ctx) {
  Canvas c(64, 64);
  cairo_t* cr = c.cr();
  rgrad(cr, 32, 32, 30, rgb(0xfffbe0), rgb(0xffe080), 0.8, 0);
  circle(cr, 32, 32, 30);
  cairo_fill(cr);
  sparkle(c, 32, 32, 30);
  star(cr, 32, 32, 12, 5, 4, M_PI / 4, 0.2);
  c.setColor(pal::white, 0.9);
  cairo_fill(cr);
  save(c, ctx, "ui/starEff.png");
}

// Shooting star: the head at the top, the tail fading downward (the game anchors it at the top
// centre and turns it so the tail trails its flight).
void meteor(const Context& ctx) {
  Canvas c(60, 250);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 30 - 11, 28);
  cairo_curve_to(cr, 30 - 8, 120, 30 - 2, 200, 30, 248);
  cairo_curve_to(cr, 30 + 2, 200, 30 + 8, 120, 30 + 11, 28);
  cairo_close_path(cr);
  vgrad(cr, 20, 248, rgb(0xfff2b0), rgb(0x80d0ff), 0.9, 0.0);
  cairo_fill(cr);
  cairo_move_to(cr, 30 - 5, 28);
  cairo_curve_to(cr, 30 - 3, 100, 30 - 1, 160, 30, 200);
  cairo_curve_to(cr, 30 + 1, 160, 30 + 3, 100, 30 + 5, 28);
  cairo_close_path(cr);
  vgrad(cr, 20, 200, pal::white, pal::white, 1.0, 0.0);
  cairo_fill(cr);
  rgrad(cr, 30, 26, 26, rgb(0xfffbe0), rgb(0xffe080), 0.9, 0);
  circle(cr, 30, 26, 26);
  cairo_fill(cr);
  sparkle(c, 30, 26, 22);
  save(c, ctx, "ui/liuxing.png");
}

// Four confetti pieces: a strip, a curl, a star and a disc, in party colours.
void confetti(const Context& ctx) {
  {
    Canvas c(18, 28);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, 9, 14);
    cairo_rotate(cr, 0.3);
    rrect(cr, -5, -11, 10, 22, 2);
    cairo_restore(cr);
    vgrad(cr, 0, 28, rgb(0xff7ab0), rgb(0xe0206a));
    cairo_fill(cr);
    save(c, ctx, "play/0.png");
  }
  {
    Canvas c(24, 28);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 6, 3);
    cairo_curve_to(cr, 22, 8, 2, 16, 18, 25);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    vgrad(cr, 0, 28, rgb(0x8ae8ff), rgb(0x1a8ee0));
    cairo_stroke(cr);
    save(c, ctx, "play/1.png");
  }
  {
    Canvas c(26, 26);
    cairo_t* cr = c.cr();
    star(cr, 13, 13.5, 12, 5.5, 5, 0.2, 0.15);
    vgrad(cr, 1, 25, rgb(0xfff59a), rgb(0xffb000));
    cairo_fill(cr);
    save(c, ctx, "play/2.png");
  }
  {
    Canvas c(20, 20);
    cairo_t* cr = c.cr();
    ellipse(cr, 10, 10, 8.5, 6);
    vgrad(cr, 3, 17, rgb(0xb8ff8a), rgb(0x3ec21e));
    cairo_fill(cr);
    ellipse(cr, 8, 8, 3, 1.6);
    c.setColor(pal::white, 0.6);
    cairo_fill(cr);
    save(c, ctx, "play/3.png");
  }
}

// The dimmer: solid black, stretched over the screen at half opacity (and used as a clip stencil).
void dimmer(const Context& ctx) {
  Canvas c(16, 16);
  cairo_set_source_rgb(c.cr(), 0, 0, 0);
  cairo_paint(c.cr());
  save(c, ctx, "ui/black.png");
}

// The guide's stencil: a filled circle exactly 109 across (scaled by 2r / 109 for a hole of radius r).
void guideMask(const Context& ctx) {
  Canvas c(109, 109);
  circle(c.cr(), 54.5, 54.5, 54.5);
  cairo_set_source_rgb(c.cr(), 1, 1, 1);
  cairo_fill(c.cr());
  save(c, ctx, "ui/guidemask.png");
}

}  // namespace

void writeUiEffects(const Context& ctx) {
  cloud(ctx);
  rewardGlow(ctx);
  twinkle(ctx);
  meteor(ctx);
  confetti(ctx);
  dimmer(ctx);
  guideMask(ctx);
}

}  // namespace assetgen
