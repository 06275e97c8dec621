// Pictures that are words: the praise pop-ups, ready/go, the combo badge, shop feedback, banners and
// the word pictures that sit on plain buttons ("PLAY" on the level start button, "WATCH NOW").
#include <cmath>
#include <string>

#include "ui_kit.h"
#include "ui_parts.h"

namespace assetgen {
namespace {
using namespace ui;

// A big bubbly word: two-tone fill, dark outline, white outer rim and a soft drop shadow.
WordStyle bubbly(Rgb top, Rgb bottom, Rgb outline, double size) {
  WordStyle st;
  st.top = top;
  st.bottom = bottom;
  st.outline = outline;
  st.ow = size * 0.075;
  st.rim = pal::white;
  st.rimW = size * 0.05;
  st.shadowDy = size * 0.07;
  st.shadowAlpha = 0.4;
  st.gloss = 0.45;
  st.tracking = size * 0.02;
  return st;
}

void praise(const Context& ctx, const std::string& rel, int w, int h, const std::string& text, Rgb top,
            Rgb bottom, Rgb outline, int sparkles) {
  Canvas c(w, h);
  // The fit measures bare ink; the outline, rim and tracking need room of their own.
  double size = fitSize(text, h * 0.8, w - 40 - h * 0.2 - text.size() * h * 0.016, h - 20 - h * 0.25);
  word(c, text, w / 2.0, h / 2.0 - 4, size, bubbly(top, bottom, outline, size));
  const double spots[][3] = {{0.1, 0.22, 0.09}, {0.9, 0.28, 0.11}, {0.82, 0.84, 0.07}, {0.16, 0.8, 0.06}};
  for (int i = 0; i < sparkles && i < 4; ++i) sparkle(c, w * spots[i][0], h * spots[i][1], h * spots[i][2] * 1.6);
  save(c, ctx, rel);
}

void praiseWords(const Context& ctx) {
  praise(ctx, "ui/cool.png", 340, 130, "COOL!", rgb(0x9df3ff), rgb(0x1ea6f0), rgb(0x0a2f66), 2);
  praise(ctx, "ui/good.png", 360, 130, "GOOD!", rgb(0xfff59a), rgb(0xff9d1a), rgb(0x6b2400), 3);
  praise(ctx, "ui/veryGood.png", 500, 130, "VERY GOOD!", rgb(0xdcff8a), rgb(0x3fc21e), rgb(0x104a05), 3);
  praise(ctx, "ui/perfect.png", 480, 140, "PERFECT!", rgb(0xffc6f0), rgb(0xf0389a), rgb(0x4a0a40), 4);
  praise(ctx, "ui/ready.png", 400, 150, "READY", rgb(0xfff59a), rgb(0xffa21a), rgb(0x6b2400), 2);
  praise(ctx, "ui/go.png", 300, 170, "GO!", rgb(0xdcff8a), rgb(0x3fc21e), rgb(0x104a05), 3);
}

// "COMBO" on a starburst badge; the game puts the combo count in big digits to its left.
void comboBadge(const Context& ctx) {
  Canvas c(250, 110);
  cairo_t* cr = c.cr();
  Path burst = [](cairo_t* q) { star(q, 125, 55, 120, 92, 14, 0, 0.3); };
  cairo_save(cr);
  cairo_translate(cr, 125, 55);
  cairo_scale(cr, 1, 0.42);
  cairo_translate(cr, -125, -55);
  shadow(c, burst, 0, 4, 5, 0.35);
  burst(cr);
  cairo_restore(cr);
  c.setColor(rgb(0x5a0a3a));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 125, 55);
  cairo_scale(cr, 0.95, 0.38);
  cairo_translate(cr, -125, -55);
  burst(cr);
  cairo_restore(cr);
  vgrad(cr, 10, 100, rgb(0xff7ac8), rgb(0xc8157a));
  cairo_fill(cr);
  const double size = 52;
  word(c, "COMBO", 125, 52, fitSize("COMBO", size, 200, 60), bubbly(rgb(0xfffbd0), rgb(0xffc21a), rgb(0x5a0a3a), 46));
  save(c, ctx, "ui/combo.png");
}

// A word on a ribbon banner with folded tails (shop title, purchase feedback).
void banner(Canvas& c, double cx, double cy, double w, double h, Rgb base) {
  cairo_t* cr = c.cr();
  Tone t = tone(base);
  const double tail = h * 0.55;
  // Tails behind the banner.
  for (int s = -1; s <= 1; s += 2) {
    const double x0 = cx + s * (w / 2 - tail * 0.4), x1 = cx + s * (w / 2 + tail * 0.9);
    Path p = [=](cairo_t* q) {
      cairo_new_sub_path(q);
      cairo_move_to(q, x0, cy - h * 0.25);
      cairo_line_to(q, x1, cy - h * 0.25);
      cairo_line_to(q, x1 - s * tail * 0.45, cy + h * 0.2);
      cairo_line_to(q, x1, cy + h * 0.62);
      cairo_line_to(q, x0, cy + h * 0.62);
      cairo_close_path(q);
    };
    BodyOpts o;
    o.ow = 4;
    o.lip = 0;
    o.gloss = 0;
    o.shadowDy = 3;
    o.shadowBlur = 3;
    body(c, p, tone(darken(base, 0.25)), o);
    cairo_move_to(cr, x0, cy + h * 0.4);
    cairo_line_to(cr, x0 + s * tail * 0.5, cy + h * 0.62);
    cairo_line_to(cr, x0, cy + h * 0.62);
    cairo_close_path(cr);
    c.setColor(darken(base, 0.6));
    cairo_fill(cr);
  }
  BodyOpts o;
  o.ow = 4.5;
  o.lip = h * 0.1;
  o.shadowDy = 4;
  o.shadowBlur = 4;
  o.gloss = 0.45;
  body(c, [=](cairo_t* q) {
    cairo_new_sub_path(q);
    cairo_move_to(q, cx - w / 2, cy - h / 2 + 6);
    cairo_curve_to(q, cx - w / 4, cy - h / 2 - 6, cx + w / 4, cy - h / 2 - 6, cx + w / 2, cy - h / 2 + 6);
    cairo_line_to(q, cx + w / 2, cy + h / 2 + 2);
    cairo_curve_to(q, cx + w / 4, cy + h / 2 - 8, cx - w / 4, cy + h / 2 - 8, cx - w / 2, cy + h / 2 + 2);
    cairo_close_path(q);
  }, t, o);
}

void banners(const Context& ctx) {
  {
    Canvas c(400, 116);
    banner(c, 200, 56, 270, 76, pal::red);
    word(c, "SHOP", 200, 50, 52, bubbly(rgb(0xfffbd0), rgb(0xffc21a), rgb(0x5a0c05), 52));
    save(c, ctx, "ui/shopTitle.png");
  }
  {
    Canvas c(400, 116);
    banner(c, 200, 56, 270, 76, pal::green);
    word(c, "SUCCESS!", 200, 50, fitSize("SUCCESS!", 46, 230, 56),
         bubbly(pal::white, rgb(0xfff2a0), rgb(0x124a05), 44));
    sparkle(c, 40, 20, 14);
    sparkle(c, 360, 26, 12);
    save(c, ctx, "ui/buySuccess.png");
  }
  {
    Canvas c(460, 116);
    banner(c, 230, 56, 340, 76, rgb(0x7a8696));
    coin(c, 100, 50, 24);
    word(c, "NOT ENOUGH GOLD", 252, 50, fitSize("NOT ENOUGH GOLD", 36, 230, 44),
         bubbly(pal::white, rgb(0xe2e8f0), rgb(0x1e2630), 34));
    save(c, ctx, "ui/noGold.png");
  }
  {
    // Shown at the screen centre when the long aiming line is switched on.
    Canvas c(440, 120);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 9; ++i) {
      double x = 40 + i * 45;
      circle(cr, x, 98, 6);
      c.setColor(rgb(0x0a3a66));
      cairo_fill(cr);
      circle(cr, x, 98, 4.5);
      c.setColor(pal::white);
      cairo_fill(cr);
    }
    word(c, "AIM LINE ON!", 220, 50, fitSize("AIM LINE ON!", 60, 380, 70),
         bubbly(rgb(0x9df3ff), rgb(0x1ea6f0), rgb(0x0a2f66), 56));
    save(c, ctx, "ui/miaozhunxianOpen.png");
  }
}

// The picture in the buy-shots window's box: a burst of balls round the words.
void extraShotsBanner(const Context& ctx) {
  Canvas c(380, 150);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  rrect(cr, 6, 6, 368, 138, 28);
  cairo_clip(cr);
  rgrad(cr, 190, 75, 200, rgb(0xfff6c0), rgb(0xffd25a), 1, 0.0);
  cairo_paint(cr);
  for (int i = 0; i < 20; ++i) {
    double a = i * 2 * M_PI / 20, w = 0.08;
    cairo_move_to(cr, 190, 75);
    cairo_line_to(cr, 190 + 300 * std::cos(a - w), 75 + 300 * std::sin(a - w));
    cairo_line_to(cr, 190 + 300 * std::cos(a + w), 75 + 300 * std::sin(a + w));
    cairo_close_path(cr);
  }
  c.setColor(pal::white, 0.35);
  cairo_fill(cr);
  cairo_restore(cr);
  const Rgb cols[] = {rgb(0xff4a4a), rgb(0x3ab0ff), rgb(0x3ccf4e), rgb(0xffd21f), rgb(0xb45cff), rgb(0xff8a2a)};
  const double balls[][3] = {{40, 40, 20}, {70, 112, 16}, {28, 96, 12}, {340, 38, 18}, {312, 112, 20}, {356, 98, 12}};
  for (int i = 0; i < 6; ++i) ball(c, balls[i][0], balls[i][1], balls[i][2], cols[i]);
  WordStyle st = bubbly(rgb(0xfffbd0), rgb(0xffa21a), rgb(0x6b2400), 50);
  word(c, "EXTRA", 190, 52, 50, st);
  word(c, "SHOTS!", 190, 104, 50, st);
  save(c, ctx, "ui/continueBanner.png");
}

// The level-failed picture: a sad ball over the words.
void failPicture(const Context& ctx) {
  Canvas c(480, 220);
  cairo_t* cr = c.cr();
  const double bx = 240, by = 66, r = 60;
  ball(c, bx, by, r, rgb(0x4aa8f0));
  // Sad face: drooping brows, eyes looking down, frown and a tear.
  eyes(c, bx, by - 4, 44, 14, 0, 0.7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 4);
  c.setColor(rgb(0x10305a));
  cairo_move_to(cr, bx - 32, by - 24);
  cairo_line_to(cr, bx - 12, by - 30);
  cairo_move_to(cr, bx + 32, by - 24);
  cairo_line_to(cr, bx + 12, by - 30);
  cairo_stroke(cr);
  cairo_move_to(cr, bx - 14, by + 30);
  cairo_curve_to(cr, bx - 6, by + 20, bx + 6, by + 20, bx + 14, by + 30);
  cairo_stroke(cr);
  cairo_move_to(cr, bx + 26, by + 8);
  cairo_curve_to(cr, bx + 20, by + 18, bx + 22, by + 24, bx + 27, by + 24);
  cairo_curve_to(cr, bx + 32, by + 24, bx + 34, by + 18, bx + 26, by + 8);
  c.setColor(rgb(0x9fe8ff));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  c.setColor(rgb(0x10305a));
  cairo_stroke(cr);
  word(c, "LEVEL FAILED", 240, 168, fitSize("LEVEL FAILED", 60, 440, 64),
       bubbly(rgb(0xffd0c8), rgb(0xf0463a), rgb(0x4a0805), 56));
  save(c, ctx, "ui/fail1.png");
}

// Word pictures laid on plain buttons. The game centres them on the button, whose face sits a few
// units above its middle (the lip and shadow take the bottom), so the words ride high in their boxes.
void buttonLabels(const Context& ctx) {
  {
    Canvas c(190, 72);
    buttonWord(c, "PLAY", 95, 28, fitSize("PLAY", 56, 170, 50), pal::greenDark);
    save(c, ctx, "ui/start.png");
  }
  {
    Canvas c(206, 56);
    buttonWord(c, "WATCH NOW", 103, 22, fitSize("WATCH NOW", 40, 196, 36), pal::orangeDark);
    save(c, ctx, "ui/watch-now.png");
  }
}

}  // namespace

void writeUiWords(const Context& ctx) {
  praiseWords(ctx);
  comboBadge(ctx);
  banners(ctx);
  failPicture(ctx);
  extraShotsBanner(ctx);
  buttonLabels(ctx);
}

}  // namespace assetgen
