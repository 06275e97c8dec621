// Panels and frames. Popup panels share one build: a warm wooden frame with corner bolts around a cream
// page, and a sky-blue header band where the title label sits. Corners and bands stay within the outer
// thirds of each picture so they survive nine-slice stretching to the content sizes the screens ask for.
#include <algorithm>
#include <cmath>
#include <string>

#include "ui_kit.h"
#include "ui_parts.h"

namespace assetgen {
namespace {
using namespace ui;

struct PanelLook {
  Rgb frameTop = rgb(0xffbd52), frameBottom = rgb(0xe0701c), outline = rgb(0x6b2f0a);
  Rgb pageTop = rgb(0xfff8e4), pageBottom = rgb(0xfbe2b0);
  Rgb headTop = rgb(0x6fd0ff), headBottom = rgb(0x2b96e0), headLine = rgb(0x155a9c);
  double frame = 18, radius = 40, header = 0;   // header height below the frame (0 = none)
  bool bolts = true;
};

void panel(Canvas& c, const PanelLook& k) {
  cairo_t* cr = c.cr();
  const double m = 6, x = m, y = m - 2, w = c.width() - 2 * m, h = c.height() - 2 * m - 2;
  Path outer = [=](cairo_t* q) { rrect(q, x, y, w, h, k.radius); };
  shadow(c, outer, 0, 5, 6, 0.4);
  cairo_save(cr);
  outer(cr);
  c.setColor(k.outline);
  cairo_fill(cr);
  // Frame.
  rrect(cr, x + 4, y + 4, w - 8, h - 8, k.radius - 3);
  vgrad(cr, y, y + h, k.frameTop, k.frameBottom);
  cairo_fill(cr);
  // Light bevel on the frame's upper edge, darker on its lower edge.
  rrect(cr, x + 6, y + 6, w - 12, h - 12, k.radius - 5);
  cairo_set_line_width(cr, 3);
  vgrad(cr, y, y + h, pal::white, pal::white, 0.7, 0.05);
  cairo_stroke(cr);
  // Grain: thin darker rings following the frame.
  for (int i = 1; i <= 2; ++i) {
    const double d = 4 + i * k.frame / 3.2;
    rrect(cr, x + d, y + d, w - 2 * d, h - 2 * d, std::max(6.0, k.radius - d));
    cairo_set_line_width(cr, 1.2);
    c.setColor(k.outline, 0.16);
    cairo_stroke(cr);
  }
  // The page, sunk into the frame.
  const double px = x + k.frame, py = y + k.frame, pw = w - 2 * k.frame, ph = h - 2 * k.frame;
  const double pr = std::max(8.0, k.radius - k.frame * 0.7);
  rrect(cr, px - 3, py - 3, pw + 6, ph + 6, pr + 3);
  c.setColor(darken(k.frameBottom, 0.45));
  cairo_fill(cr);
  rrect(cr, px, py, pw, ph, pr);
  vgrad(cr, py, py + ph, k.pageTop, k.pageBottom);
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  if (k.header > 0) {
    const double hh = k.header;
    cairo_rectangle(cr, px, py, pw, hh);
    vgrad(cr, py, py + hh, k.headTop, k.headBottom);
    cairo_fill(cr);
    // Soft light rays in the header, like sky through leaves.
    for (int i = 0; i < 7; ++i) {
      double cx = px + pw * (0.08 + i * 0.14);
      cairo_move_to(cr, cx - 10, py);
      cairo_line_to(cr, cx + 16, py);
      cairo_line_to(cr, cx + 2, py + hh);
      cairo_line_to(cr, cx - 22, py + hh);
      cairo_close_path(cr);
    }
    c.setColor(pal::white, 0.08);
    cairo_fill(cr);
    // A row of little clouds along the band's lower edge.
    cairo_rectangle(cr, px, py + hh - 3, pw, 4);
    c.setColor(k.headLine, 0.55);
    cairo_fill(cr);
    const int puffs = static_cast<int>(pw / 26) + 2;
    for (int i = 0; i < puffs; ++i) {
      const double bx = px - 6 + i * (pw + 12) / (puffs - 1), by = py + hh + 1 + (i % 2) * 3;
      circle(cr, bx, by, 11 + (i % 3) * 2);
    }
    c.setColor(pal::white, 0.75);
    cairo_fill(cr);
    cairo_rectangle(cr, px, py + hh + 4, pw, 10);
    c.setColor(k.pageTop);
    cairo_fill(cr);
  }
  // Faint polka dots and a soft vignette keep the page from looking flat.
  for (double dy = py + k.header + 24; dy < py + ph; dy += 26)
    for (double dx = px + 13 + (static_cast<int>((dy - py) / 26) % 2) * 13; dx < px + pw; dx += 26) {
      circle(cr, dx, dy, 3);
    }
  c.setColor(rgb(0xd9a24a), 0.08);
  cairo_fill(cr);
  {
    cairo_pattern_t* v = cairo_pattern_create_radial(px + pw / 2, py + ph * 0.55, std::min(pw, ph) * 0.3,
                                                      px + pw / 2, py + ph * 0.55, std::max(pw, ph) * 0.75);
    cairo_pattern_add_color_stop_rgba(v, 0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.55, 0.32, 0.05, 0.14);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
  }
  // Inner shadow under the frame's top edge.
  cairo_rectangle(cr, px, py, pw, 14);
  vgrad(cr, py, py + 14, rgb(0x000000), rgb(0x000000), 0.22, 0);
  cairo_fill(cr);
  cairo_restore(cr);
  if (k.bolts) {
    const double inset = k.frame * 0.5 + 4;
    const double bx[] = {x + inset + 6, x + w - inset - 6};
    const double by[] = {y + inset + 6, y + h - inset - 6};
    for (double bxx : bx)
      for (double byy : by) {
        circle(cr, bxx, byy, 5.5);
        c.setColor(k.outline);
        cairo_fill(cr);
        circle(cr, bxx, byy, 4);
        rgrad(cr, bxx - 1.5, byy - 1.5, 5, rgb(0xfff1c0), rgb(0xc27a22));
        cairo_fill(cr);
      }
  }
}

void woodPanels(const Context& ctx) {
  {
    Canvas c(540, 680);
    PanelLook k;
    k.header = 88;
    panel(c, k);
    save(c, ctx, "ui/bigPubFrame.png");
  }
  {
    Canvas c(540, 500);
    PanelLook k;
    k.header = 108;
    panel(c, k);
    save(c, ctx, "ui/jiemian_tongyong4.png");
  }
  {
    Canvas c(500, 420);
    PanelLook k;
    k.header = 94;
    k.headTop = rgb(0x8fe36a);
    k.headBottom = rgb(0x3ea61f);
    k.headLine = rgb(0x1f6a0c);
    panel(c, k);
    save(c, ctx, "ui/jiemian_tongyong.png");
  }
  {
    // Guide text box (shown at 440 x 200) and the level-failed backdrop (560 x 440): no header, a leafy
    // green frame. Its own size sits between the two so either stretch stays gentle.
    Canvas c(496, 296);
    PanelLook k;
    k.frame = 12;
    k.radius = 30;
    k.frameTop = rgb(0x9be36c);
    k.frameBottom = rgb(0x43a523);
    k.outline = rgb(0x1f5a0c);
    k.bolts = false;
    panel(c, k);
    save(c, ctx, "ui/tipbg.png");
  }
}

// The lucky wheel's cabinet: violet with marquee bulbs all round.
void spinPanel(const Context& ctx) {
  Canvas c(652, 736);
  cairo_t* cr = c.cr();
  const double x = 6, y = 4, w = 640, h = 722, r = 46, fr = 28;
  Path outer = [=](cairo_t* q) { rrect(q, x, y, w, h, r); };
  shadow(c, outer, 0, 6, 7, 0.45);
  outer(cr);
  c.setColor(rgb(0x2a0a52));
  cairo_fill(cr);
  rrect(cr, x + 4, y + 4, w - 8, h - 8, r - 3);
  vgrad3(cr, y, y + h, rgb(0xd08bff), rgb(0x9a43ea), rgb(0x6a1ec0));
  cairo_fill(cr);
  rrect(cr, x + 7, y + 7, w - 14, h - 14, r - 6);
  cairo_set_line_width(cr, 3);
  vgrad(cr, y, y + h, pal::white, pal::white, 0.6, 0.05);
  cairo_stroke(cr);
  // Inner cabinet.
  const double px = x + fr, py = y + fr, pw = w - 2 * fr, ph = h - 2 * fr;
  rrect(cr, px - 3, py - 3, pw + 6, ph + 6, r - fr * 0.6 + 3);
  c.setColor(rgb(0x2a0a52));
  cairo_fill(cr);
  rrect(cr, px, py, pw, ph, r - fr * 0.6);
  vgrad(cr, py, py + ph, rgb(0x6b34c4), rgb(0x3b137a));
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  rgrad(cr, px + pw / 2, py + ph * 0.45, pw * 0.7, rgb(0xb07aff), rgb(0x3b137a), 0.45, 0);
  cairo_paint(cr);
  // Faint rays from the reels' middle, like a lit stage.
  for (int i = 0; i < 24; ++i) {
    const double a = i * 2 * M_PI / 24, w = 0.06, ox = px + pw / 2, oy = py + ph * 0.45;
    cairo_move_to(cr, ox, oy);
    cairo_line_to(cr, ox + 900 * std::cos(a - w), oy + 900 * std::sin(a - w));
    cairo_line_to(cr, ox + 900 * std::cos(a + w), oy + 900 * std::sin(a + w));
    cairo_close_path(cr);
  }
  c.setColor(pal::white, 0.05);
  cairo_fill(cr);
  cairo_rectangle(cr, px, py, pw, 16);
  vgrad(cr, py, py + 16, rgb(0), rgb(0), 0.3, 0);
  cairo_fill(cr);
  cairo_restore(cr);
  // Marquee bulbs along the frame's middle line.
  const double bx0 = x + fr / 2 + 2, by0 = y + fr / 2 + 2, bw = w - fr - 4, bh = h - fr - 4, br = r - fr / 2;
  const double perim = 2 * (bw + bh - 4 * br) + 2 * M_PI * br;
  const int n = static_cast<int>(perim / 38);
  for (int i = 0; i < n; ++i) {
    double d = perim * i / n, px2 = 0, py2 = 0;
    // Walk the rounded rectangle: top, right, bottom, left straight parts and their corners.
    const double segs[] = {bw - 2 * br, M_PI * br / 2, bh - 2 * br, M_PI * br / 2,
                           bw - 2 * br, M_PI * br / 2, bh - 2 * br, M_PI * br / 2};
    int s = 0;
    while (s < 7 && d > segs[s]) d -= segs[s++];
    switch (s) {
      case 0: px2 = bx0 + br + d; py2 = by0; break;
      case 1: { double a = -M_PI / 2 + d / br; px2 = bx0 + bw - br + br * std::cos(a); py2 = by0 + br + br * std::sin(a); break; }
      case 2: px2 = bx0 + bw; py2 = by0 + br + d; break;
      case 3: { double a = d / br; px2 = bx0 + bw - br + br * std::cos(a); py2 = by0 + bh - br + br * std::sin(a); break; }
      case 4: px2 = bx0 + bw - br - d; py2 = by0 + bh; break;
      case 5: { double a = M_PI / 2 + d / br; px2 = bx0 + br + br * std::cos(a); py2 = by0 + bh - br + br * std::sin(a); break; }
      case 6: px2 = bx0; py2 = by0 + bh - br - d; break;
      default: { double a = M_PI + d / br; px2 = bx0 + br + br * std::cos(a); py2 = by0 + br + br * std::sin(a); break; }
    }
    const bool lit = i % 2 == 0;
    rgrad(cr, px2, py2, 13, lit ? rgb(0xfff6a0) : rgb(0xffc0f0), rgb(0xffffff), 0.55, 0);
    circle(cr, px2, py2, 13);
    cairo_fill(cr);
    circle(cr, px2, py2, 6.5);
    c.setColor(rgb(0x5a2a00));
    cairo_fill(cr);
    circle(cr, px2, py2, 5);
    rgrad(cr, px2 - 1.5, py2 - 1.5, 6, pal::white, lit ? rgb(0xffd21f) : rgb(0xff6fd0));
    cairo_fill(cr);
  }
  save(c, ctx, "ui/BGRect.png");
}

// One reel window: a gold frame round a cream drum that darkens towards its top and bottom.
void reelFrame(const Context& ctx) {
  Canvas c(160, 371);
  cairo_t* cr = c.cr();
  rrect(cr, 1, 1, 158, 369, 22);
  c.setColor(rgb(0x5a2a00));
  cairo_fill(cr);
  rrect(cr, 3, 3, 154, 365, 20);
  vgrad3(cr, 0, 371, rgb(0xfff0a0), rgb(0xf7b928), rgb(0xc47600), 0.5);
  cairo_fill(cr);
  // The drum: the clip window is (7, 13)-(147, 369) in the game's y-up space, so rows 2..358 here.
  rrect(cr, 7, 4, 140, 354, 14);
  c.setColor(rgb(0x7a3d00));
  cairo_fill(cr);
  rrect(cr, 9, 6, 136, 350, 12);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 6, 0, 356);
  cairo_pattern_add_color_stop_rgb(g, 0.0, 0.62, 0.55, 0.5);
  cairo_pattern_add_color_stop_rgb(g, 0.18, 0.96, 0.93, 0.86);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 1.0, 1.0, 0.98);
  cairo_pattern_add_color_stop_rgb(g, 0.82, 0.96, 0.93, 0.86);
  cairo_pattern_add_color_stop_rgb(g, 1.0, 0.62, 0.55, 0.5);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Pay-line marks at the drum's middle (y 181 of the window, 177 from the top here).
  for (int s = -1; s <= 1; s += 2) {
    double xx = s < 0 ? 9 : 145;
    cairo_move_to(cr, xx, 177 - 10);
    cairo_line_to(cr, xx + s * -10, 177);
    cairo_line_to(cr, xx, 177 + 10);
    cairo_close_path(cr);
    c.setColor(pal::red);
    cairo_fill(cr);
  }
  save(c, ctx, "ui/spinItemBG.png");
}

void spinBar(const Context& ctx) {
  Canvas c(520, 68);
  cairo_t* cr = c.cr();
  rrect(cr, 2, 2, 516, 64, 32);
  c.setColor(rgb(0xe7c2ff), 0.9);
  cairo_fill(cr);
  rrect(cr, 5, 5, 510, 58, 29);
  vgrad(cr, 5, 63, rgb(0x1e0640), rgb(0x4a1a8a));
  cairo_fill(cr);
  rrect(cr, 5, 5, 510, 14, 7);
  vgrad(cr, 5, 19, rgb(0), rgb(0), 0.35, 0);
  cairo_fill(cr);
  // The percent window at the right end.
  rrect(cr, 392, 11, 118, 46, 23);
  vgrad(cr, 11, 57, rgb(0xff5fa8), rgb(0xc0157a));
  cairo_fill(cr);
  rrect(cr, 398, 14, 106, 16, 8);
  c.setColor(pal::white, 0.3);
  cairo_fill(cr);
  save(c, ctx, "ui/db.png");
}

// A card per shop row: light sky-blue so the yellow names and brown texts both read.
void shopRow(const Context& ctx) {
  Canvas c(544, 124);
  cairo_t* cr = c.cr();
  shadow(c, [](cairo_t* q) { rrect(q, 4, 3, 536, 114, 26); }, 0, 3, 3, 0.3);
  rrect(cr, 4, 3, 536, 114, 26);
  c.setColor(rgb(0x1f6aa8));
  cairo_fill(cr);
  rrect(cr, 7, 6, 530, 108, 23);
  vgrad(cr, 6, 114, rgb(0xeaf8ff), rgb(0xb8e0fa));
  cairo_fill(cr);
  rrect(cr, 10, 9, 524, 46, 20);
  vgrad(cr, 9, 55, pal::white, pal::white, 0.6, 0.05);
  cairo_fill(cr);
  save(c, ctx, "ui/shopToolFrame.png");
}

// Recessed boxes: the shop's tool socket and the general item box.
void sockets(const Context& ctx) {
  {
    Canvas c(98, 98);
    cairo_t* cr = c.cr();
    rrect(cr, 3, 3, 92, 92, 24);
    c.setColor(rgb(0x1f6aa8));
    cairo_fill(cr);
    rrect(cr, 6, 6, 86, 86, 21);
    vgrad(cr, 6, 92, rgb(0x7cc4ee), rgb(0xd8f1ff));
    cairo_fill(cr);
    rrect(cr, 6, 6, 86, 86, 21);
    cairo_clip(cr);
    rrect(cr, 2, 12, 94, 94, 24);
    cairo_set_line_width(cr, 10);
    c.setColor(rgb(0x0d3e73), 0.25);
    cairo_stroke(cr);
    cairo_reset_clip(cr);
    save(c, ctx, "ui/toolBG.png");
  }
  {
    // The general box: used stretched behind rows of icons and at its own size behind a reward tool.
    Canvas c(104, 104);
    cairo_t* cr = c.cr();
    shadow(c, [](cairo_t* q) { rrect(q, 4, 4, 96, 94, 26); }, 0, 2, 3, 0.25);
    rrect(cr, 4, 4, 96, 94, 26);
    c.setColor(rgb(0x2a7ab8));
    cairo_fill(cr);
    rrect(cr, 7, 7, 90, 88, 23);
    vgrad(cr, 7, 95, rgb(0xbfe6ff), rgb(0xeef9ff));
    cairo_fill(cr);
    rrect(cr, 7, 7, 90, 88, 23);
    cairo_clip(cr);
    rrect(cr, 3, 14, 98, 90, 26);
    cairo_set_line_width(cr, 10);
    c.setColor(rgb(0x0d3e73), 0.22);
    cairo_stroke(cr);
    cairo_reset_clip(cr);
    save(c, ctx, "ui/toolbg1.png");
  }
}

// HUD counter frame: a dark glassy pill that light and dark scenes both show through.
void infoFrame(const Context& ctx) {
  Canvas c(150, 50);
  cairo_t* cr = c.cr();
  rrect(cr, 2, 2, 146, 46, 23);
  c.setColor(rgb(0x0b2340), 0.9);
  cairo_fill(cr);
  rrect(cr, 4.5, 4.5, 141, 41, 20.5);
  vgrad(cr, 4, 46, rgb(0x1d4f86), rgb(0x0f2c52), 0.92, 0.92);
  cairo_fill(cr);
  rrect(cr, 4.5, 4.5, 141, 41, 20.5);
  cairo_set_line_width(cr, 2);
  c.setColor(rgb(0x9fd8ff), 0.8);
  cairo_stroke(cr);
  rrect(cr, 10, 7, 130, 15, 7.5);
  vgrad(cr, 7, 22, pal::white, pal::white, 0.32, 0.02);
  cairo_fill(cr);
  save(c, ctx, "ui/infoFrame.png");
}

// The divider under the score on the level-complete page.
void divider(const Context& ctx) {
  Canvas c(420, 16);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 6, 8);
  cairo_curve_to(cr, 120, 4, 180, 4, 210, 3);
  cairo_curve_to(cr, 240, 4, 300, 4, 414, 8);
  cairo_curve_to(cr, 300, 12, 240, 12, 210, 13);
  cairo_curve_to(cr, 180, 12, 120, 12, 6, 8);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 420, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.55, 0.3, 0.1, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.5, 0.55, 0.3, 0.1, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.55, 0.3, 0.1, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  star(cr, 210, 8, 7.5, 3.5, 4, 0, 0.1);
  c.setColor(rgb(0xe08a1a));
  cairo_fill(cr);
  save(c, ctx, "ui/line.png");
}

// The settings strip's tray (drawn lengthwise; the game stands it on end under the settings button).
void settingsTray(const Context& ctx) {
  Canvas c(410, 88);
  cairo_t* cr = c.cr();
  shadow(c, [](cairo_t* q) { rrect(q, 4, 6, 402, 74, 37); }, 0, 0, 5, 0.35);
  rrect(cr, 4, 6, 402, 74, 37);
  c.setColor(rgb(0x0b2340), 0.92);
  cairo_fill(cr);
  rrect(cr, 7, 9, 396, 68, 34);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 9, 0, 77);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.06, 0.17, 0.32, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 0.5, 0.16, 0.36, 0.6, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.06, 0.17, 0.32, 0.9);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  rrect(cr, 7, 9, 396, 68, 34);
  cairo_set_line_width(cr, 2.5);
  c.setColor(rgb(0x9fd8ff), 0.8);
  cairo_stroke(cr);
  // A tube-like shine along the middle reads the same whichever way the tray stands.
  rrect(cr, 30, 38, 350, 8, 4);
  c.setColor(pal::white, 0.18);
  cairo_fill(cr);
  save(c, ctx, "ui/jiemian_shezhi7.png");
}

}  // namespace

void writeUiPanels(const Context& ctx) {
  woodPanels(ctx);
  spinPanel(ctx);
  reelFrame(ctx);
  spinBar(ctx);
  shopRow(ctx);
  sockets(ctx);
  infoFrame(ctx);
  divider(ctx);
  settingsTray(ctx);
}

}  // namespace assetgen
