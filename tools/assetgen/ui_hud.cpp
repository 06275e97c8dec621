// The level screen's frame: the wooden top bar behind the counters, the ceiling the balls hang from,
// the tool shelf with its sockets, and the cannon.
#include <cmath>
#include <string>

#include "ui_kit.h"
#include "ui_parts.h"

namespace assetgen {
namespace {
using namespace ui;

const Rgb kWoodLight = rgb(0xd98a3c), kWood = rgb(0xb0642a), kWoodDeep = rgb(0x7a3e16), kWoodLine = rgb(0x4a2208);

void leaf(Canvas& c, double x, double y, double len, double angle, Rgb col) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, len * 0.3, -len * 0.32, len * 0.75, -len * 0.3, len, 0);
  cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.32, 0, 0);
  cairo_close_path(cr);
  c.setColor(darken(col, 0.55));
  cairo_set_line_width(cr, 2.2);
  cairo_stroke_preserve(cr);
  vgrad(cr, -len * 0.3, len * 0.3, lighten(col, 0.3), darken(col, 0.15));
  cairo_fill(cr);
  cairo_move_to(cr, len * 0.1, 0);
  cairo_line_to(cr, len * 0.8, 0);
  cairo_set_line_width(cr, 1.2);
  c.setColor(darken(col, 0.35), 0.8);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Horizontal wood grain inside the current clip.
void grain(Canvas& c, double x0, double y0, double w, double h, uint32_t seed) {
  cairo_t* cr = c.cr();
  Lcg rnd{seed};
  for (double y = y0 + 6; y < y0 + h - 3; y += 7 + rnd.next() * 6) {
    cairo_move_to(cr, x0, y);
    for (double x = x0; x <= x0 + w; x += 40)
      cairo_line_to(cr, x + 40, y + (rnd.next() - 0.5) * 2.5);
    cairo_set_line_width(cr, 1.2);
    c.setColor(kWoodLine, 0.16 + rnd.next() * 0.12);
    cairo_stroke(cr);
  }
  // A few knots.
  for (int i = 0; i < 3; ++i) {
    double kx = x0 + w * (0.15 + 0.33 * i + rnd.next() * 0.1), ky = y0 + h * (0.3 + rnd.next() * 0.4);
    ellipse(cr, kx, ky, 7, 2.6);
    c.setColor(kWoodLine, 0.22);
    cairo_fill(cr);
  }
}

// The bar behind the top counters. The game shows it at 1.5x hanging from the screen top with its
// upper sixth above the edge, so the plank's lower edge (and the leaves under it) end just over the
// ceiling, 125 units below the top.
void topBar(const Context& ctx) {
  Canvas c(480, 100);
  cairo_t* cr = c.cr();
  const double h = 86;
  Path board = [=](cairo_t* q) {
    cairo_new_sub_path(q);
    cairo_move_to(q, -10, -10);
    cairo_line_to(q, 490, -10);
    cairo_line_to(q, 490, h - 14);
    cairo_curve_to(q, 490, h, 480, h, 466, h);
    cairo_line_to(q, 14, h);
    cairo_curve_to(q, 0, h, -10, h, -10, h - 14);
    cairo_close_path(q);
  };
  shadow(c, board, 0, 4, 4, 0.4);
  cairo_save(cr);
  board(cr);
  c.setColor(kWoodLine);
  cairo_fill(cr);
  cairo_translate(cr, 0, -3);
  board(cr);
  cairo_restore(cr);
  vgrad3(cr, 0, h, kWoodLight, kWood, kWoodDeep, 0.55);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  grain(c, 0, 0, 480, h, 7u);
  cairo_rectangle(cr, 0, h - 16, 480, 14);
  vgrad(cr, h - 16, h - 2, pal::white, pal::white, 0.0, 0.18);
  cairo_fill(cr);
  cairo_restore(cr);
  // Leafy garland along the lower edge.
  Lcg rnd{11u};
  const Rgb greens[] = {rgb(0x5cc23a), rgb(0x3fa52a), rgb(0x7ad34a)};
  for (double x = 6; x < 480; x += 17 + rnd.next() * 6) {
    double a = M_PI / 2 + (rnd.next() - 0.5) * 1.3;
    leaf(c, x, h - 3, 13 + rnd.next() * 5, a, greens[static_cast<int>(rnd.next() * 3) % 3]);
  }
  save(c, ctx, "ui/top.png");
}

// The ceiling: a log beam in the top 22 rows with a soft shade under it.
void ceiling(const Context& ctx) {
  Canvas c(720, 40);
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, 0, 20, 720, 20);
  vgrad(cr, 20, 40, rgb(0), rgb(0), 0.32, 0);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 0, 720, 22);
  c.setColor(kWoodLine);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 0, 720, 19);
  vgrad3(cr, 0, 19, rgb(0xe4a05a), kWood, kWoodDeep, 0.45);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 720, 19);
  cairo_clip(cr);
  grain(c, 0, -3, 720, 22, 3u);
  cairo_restore(cr);
  cairo_rectangle(cr, 0, 2, 720, 3);
  c.setColor(pal::white, 0.3);
  cairo_fill(cr);
  // Bolts every 120 px.
  for (double x = 60; x < 720; x += 120) {
    circle(cr, x, 10, 4.5);
    c.setColor(kWoodLine);
    cairo_fill(cr);
    circle(cr, x, 10, 3.2);
    rgrad(cr, x - 1, 9, 4, rgb(0xfff2c8), rgb(0xb8862c));
    cairo_fill(cr);
  }
  // Vine with little leaves winding along the beam.
  cairo_move_to(cr, 0, 15);
  for (double x = 0; x <= 720; x += 10) cairo_line_to(cr, x, 15 + 3.5 * std::sin(x / 36.0));
  cairo_set_line_width(cr, 2.5);
  c.setColor(rgb(0x2f7a1c));
  cairo_stroke(cr);
  for (double x = 18; x < 720; x += 48) {
    double y = 15 + 3.5 * std::sin(x / 36.0);
    leaf(c, x, y, 11, -0.5, rgb(0x5cc23a));
    leaf(c, x + 22, y + 1, 10, 2.5, rgb(0x4cb02f));
  }
  save(c, ctx, "ui/topLine.png");
}

// The tool shelf. Its lowest 20 rows sit under the screen edge; the sockets are separate pictures.
void toolShelf(const Context& ctx) {
  Canvas c(720, 140);
  cairo_t* cr = c.cr();
  const double top = 14;
  cairo_rectangle(cr, 0, top - 6, 720, 140 - top + 6);
  c.setColor(kWoodLine);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, top - 2, 720, 140 - top + 2);
  vgrad3(cr, top, 140, kWoodLight, kWood, kWoodDeep, 0.4);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_rectangle(cr, 0, top, 720, 126);
  cairo_clip(cr);
  grain(c, 0, top, 720, 126, 19u);
  // Plank seams.
  for (double y : {top + 42.0, top + 84.0}) {
    cairo_rectangle(cr, 0, y, 720, 2.5);
    c.setColor(kWoodLine, 0.45);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, y + 2.5, 720, 1.5);
    c.setColor(pal::white, 0.18);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_rectangle(cr, 0, top, 720, 4);
  c.setColor(pal::white, 0.35);
  cairo_fill(cr);
  // Grass along the top edge.
  Lcg rnd{5u};
  for (double x = -4; x < 724; x += 7 + rnd.next() * 5) {
    double hgt = 10 + rnd.next() * 12, lean = (rnd.next() - 0.5) * 8;
    cairo_move_to(cr, x - 5, top + 4);
    cairo_curve_to(cr, x - 2, top - hgt * 0.4, x + lean * 0.6, top - hgt * 0.8, x + lean, top - hgt);
    cairo_curve_to(cr, x + lean * 0.4, top - hgt * 0.5, x + 3, top - hgt * 0.2, x + 5, top + 4);
    cairo_close_path(cr);
    Rgb g = mix(rgb(0x3e9e24), rgb(0x8ee05a), rnd.next());
    vgrad(cr, top - hgt, top + 4, lighten(g, 0.2), darken(g, 0.25));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    c.setColor(rgb(0x1f5a10), 0.7);
    cairo_stroke(cr);
  }
  save(c, ctx, "ui/bottom.png");
}

// Tool sockets: a wooden ring (slot) holding a sky-blue well (inner) that the tool ball sits in.
void sockets(const Context& ctx) {
  {
    Canvas c(108, 108);
    cairo_t* cr = c.cr();
    shadow(c, [](cairo_t* q) { circle(q, 54, 54, 50); }, 0, 3, 3, 0.45);
    circle(cr, 54, 54, 50);
    c.setColor(kWoodLine);
    cairo_fill(cr);
    circle(cr, 54, 54, 47);
    vgrad3(cr, 7, 101, rgb(0xf0b46a), kWood, kWoodDeep, 0.5);
    cairo_fill(cr);
    circle(cr, 54, 54, 44.5);
    cairo_set_line_width(cr, 2.5);
    vgrad(cr, 7, 101, pal::white, pal::white, 0.55, 0.0);
    cairo_stroke(cr);
    circle(cr, 54, 54, 40);
    c.setColor(kWoodLine, 0.85);
    cairo_fill(cr);
    save(c, ctx, "ui/toolBGMain1.png");
  }
  {
    Canvas c(88, 88);
    cairo_t* cr = c.cr();
    circle(cr, 44, 44, 42);
    c.setColor(rgb(0x0d3e73));
    cairo_fill(cr);
    circle(cr, 44, 44, 39.5);
    vgrad(cr, 4, 84, rgb(0x2a86d0), rgb(0x9fdcff));
    cairo_fill(cr);
    circle(cr, 44, 44, 39.5);
    cairo_save(cr);
    cairo_clip(cr);
    circle(cr, 44, 50, 42);
    cairo_set_line_width(cr, 9);
    c.setColor(rgb(0x06264a), 0.35);
    cairo_stroke(cr);
    cairo_restore(cr);
    circle(cr, 44, 44, 39.5);
    cairo_set_line_width(cr, 2);
    vgrad(cr, 4, 84, pal::white, pal::white, 0.0, 0.65);
    cairo_stroke(cr);
    save(c, ctx, "ui/toolBGMain.png");
  }
}

// The cannon: a mouth ring holding the ready ball at (w/2, 36), a barrel, a round body whose dark plate
// carries the shots-left number at y 147, and a wheeled base that the tool shelf hides.
void cannon(const Context& ctx) {
  Canvas c(220, 234);
  cairo_t* cr = c.cr();
  const double cx = 110;
  const Tone steel = tone(rgb(0x3f8fe0), rgb(0x0d2e5a));
  const Tone brass = tone(rgb(0xffc531), rgb(0x6b3a00));

  // Base with wheels.
  BodyOpts wood;
  wood.ow = 4;
  wood.lip = 6;
  wood.shadowDy = 0;
  wood.shadowBlur = 0;
  wood.gloss = 0.25;
  body(c, [=](cairo_t* q) {
    cairo_new_sub_path(q);
    cairo_move_to(q, cx - 70, 176);
    cairo_line_to(q, cx + 70, 176);
    cairo_line_to(q, cx + 102, 226);
    cairo_line_to(q, cx - 102, 226);
    cairo_close_path(q);
  }, tone(kWood, kWoodLine), wood);
  for (int s = -1; s <= 1; s += 2) {
    double wx = cx + s * 74, wy = 206;
    circle(cr, wx, wy, 24);
    c.setColor(kWoodLine);
    cairo_fill(cr);
    circle(cr, wx, wy, 20.5);
    vgrad(cr, wy - 20, wy + 20, rgb(0xe09a50), kWoodDeep);
    cairo_fill(cr);
    for (int k = 0; k < 6; ++k) {
      double a = k * M_PI / 3;
      cairo_move_to(cr, wx, wy);
      cairo_line_to(cr, wx + 18 * std::cos(a), wy + 18 * std::sin(a));
    }
    cairo_set_line_width(cr, 3);
    c.setColor(kWoodLine, 0.8);
    cairo_stroke(cr);
    circle(cr, wx, wy, 6);
    rgrad(cr, wx - 2, wy - 2, 7, rgb(0xfff0b0), rgb(0xc08000));
    cairo_fill(cr);
  }

  // Barrel: flares from its opening down into the body.
  const double my = 58;   // centre of the opening; the ready ball (y 36, radius 35) rests in it
  BodyOpts bo;
  bo.ow = 4.5;
  bo.lip = 0;
  bo.shadowDy = 0;
  bo.shadowBlur = 0;
  bo.gloss = 0;
  Path barrel = [=](cairo_t* q) {
    cairo_new_sub_path(q);
    cairo_move_to(q, cx - 46, my);
    cairo_line_to(q, cx + 46, my);
    cairo_curve_to(q, cx + 48, 90, cx + 58, 106, cx + 62, 130);
    cairo_line_to(q, cx - 62, 130);
    cairo_curve_to(q, cx - 58, 106, cx - 48, 90, cx - 46, my);
    cairo_close_path(q);
  };
  body(c, barrel, steel, bo);
  // Cylindrical shading: light stripe left of centre, darker sides.
  cairo_save(cr);
  barrel(cr);
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(cx - 62, 0, cx + 62, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.0, 0, 0, 0, 0.35);
  cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 1, 1, 0.35);
  cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(g, 1.0, 0, 0, 0, 0.4);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  // Brass band on the barrel.
  BodyOpts band;
  band.ow = 3;
  band.lip = 3;
  band.shadowDy = 0;
  band.shadowBlur = 0;
  band.gloss = 0.35;
  body(c, [=](cairo_t* q) { rrect(q, cx - 49, 88, 98, 14, 6); }, brass, band);

  // Round body.
  BodyOpts belly;
  belly.ow = 4.5;
  belly.lip = 8;
  belly.shadowDy = 4;
  belly.shadowBlur = 4;
  belly.gloss = 0.4;
  body(c, [=](cairo_t* q) { ellipse(q, cx, 150, 78, 46); }, steel, belly);
  // The number plate.
  circle(cr, cx, 147, 29);
  c.setColor(brass.outline);
  cairo_fill(cr);
  circle(cr, cx, 147, 26.5);
  vgrad(cr, 120, 174, brass.light, brass.dark);
  cairo_fill(cr);
  circle(cr, cx, 147, 21);
  vgrad(cr, 126, 168, rgb(0x0a1e3a), rgb(0x1c4a80));
  cairo_fill(cr);
  // Rivets round the body.
  for (int s = -1; s <= 1; s += 2)
    for (int k = 0; k < 2; ++k) {
      double rx = cx + s * (50 + k * 14), ry = 140 + k * 8;
      circle(cr, rx, ry, 3.6);
      c.setColor(steel.outline);
      cairo_fill(cr);
      circle(cr, rx - 0.5, ry - 0.5, 2.4);
      c.setColor(rgb(0xd8ecff));
      cairo_fill(cr);
    }

  // The opening: a brass collar seen slightly from above, dark inside; the ball rests in it.
  Path collar = [=](cairo_t* q) { ellipse(q, cx, my, 52, 18); };
  cairo_save(cr);
  collar(cr);
  c.setColor(brass.outline);
  cairo_fill(cr);
  ellipse(cr, cx, my + 1, 49, 15.5);
  vgrad3(cr, my - 16, my + 16, brass.light, brass.base, brass.dark, 0.4);
  cairo_fill(cr);
  ellipse(cr, cx, my - 1, 39, 10.5);
  c.setColor(brass.outline);
  cairo_fill(cr);
  ellipse(cr, cx, my - 0.5, 37, 9);
  vgrad(cr, my - 9, my + 9, rgb(0x040b16), rgb(0x173a66));
  cairo_fill(cr);
  cairo_new_sub_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, my + 1);
  cairo_scale(cr, 46, 13);
  cairo_arc(cr, 0, 0, 1, M_PI * 1.05, M_PI * 1.45);
  cairo_restore(cr);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  c.setColor(pal::white, 0.75);
  cairo_stroke(cr);
  cairo_restore(cr);
  save(c, ctx, "ui/ui_dapao.png");
}

}  // namespace

void writeUiHud(const Context& ctx) {
  topBar(ctx);
  ceiling(ctx);
  toolShelf(ctx);
  sockets(ctx);
  cannon(ctx);
}

}  // namespace assetgen
