// Pill-shaped candy buttons. Most carry their word; the ones the game labels at run time (or that carry
// another picture) get the same body with only a pictogram, leaving room where the label goes.
#include <algorithm>
#include <string>

#include "ui_kit.h"
#include "ui_parts.h"
#include "ui_symbols.h"

namespace assetgen {
namespace {
using namespace ui;

// The part of a button above its lip, where words and pictograms are centred.
struct Face {
  double x, y, w, h;
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
};

Face pill(Canvas& c, const Tone& t, double ow = 5, double radiusFactor = 0.38) {
  const double m = ow + 1, shadowRoom = 6;
  const double x = m, y = m, w = c.width() - 2 * m, h = c.height() - m - ow - shadowRoom;
  BodyOpts o;
  o.ow = ow;
  o.lip = h * 0.12;
  o.shadowDy = 4;
  o.shadowBlur = 4;
  o.gloss = 0.55;
  body(c, [=](cairo_t* q) { rrect(q, x, y, w, h, std::min(h * radiusFactor, w / 2)); }, t, o);
  return {x, y, w, h - o.lip};
}

// A button whose picture is only its word.
void wordButton(const Context& ctx, const std::string& rel, int w, int h, Rgb base, const std::string& text) {
  Canvas c(w, h);
  Tone t = tone(base);
  Face f = pill(c, t);
  double size = fitSize(text, f.h * 0.7, f.w - 48, f.h * 0.54);
  buttonWord(c, text, f.cx(), f.cy(), size, t.outline);
  save(c, ctx, rel);
}

// A video camera pictogram at the left of the face followed by a word.
void videoWordButton(const Context& ctx, const std::string& rel, int w, int h, Rgb base, const std::string& text) {
  Canvas c(w, h);
  Tone t = tone(base);
  Face f = pill(c, t);
  const double iconW = f.h * 0.62;
  const double iconCx = f.x + 14 + iconW / 2;
  videoIcon(c, iconCx, f.cy(), iconW, pal::white, t.outline, 2.5);
  const double left = iconCx + iconW / 2 + 8, right = f.x + f.w - 20;
  double size = fitSize(text, f.h * 0.62, right - left, f.h * 0.52);
  buttonWord(c, text, (left + right) / 2, f.cy(), size, t.outline);
  save(c, ctx, rel);
}

void nextLevelButton(const Context& ctx) {
  Canvas c(200, 88);
  Tone t = tone(pal::green);
  Face f = pill(c, t);
  const double size = fitSize("NEXT", f.h * 0.64, f.w - 84, f.h * 0.54);
  buttonWord(c, "NEXT", f.cx() - 16, f.cy(), size, t.outline);
  iconStroke(c, [&](cairo_t* q) { sym::arrowRight(q, f.x + f.w - 34, f.cy(), f.h * 0.52); }, pal::white,
             t.outline, 3);
  save(c, ctx, "ui/NextLevel.png");
}

// The gold continue: its word above the price it costs (299 gold, the price of ten extra shots).
void continueButton(const Context& ctx) {
  Canvas c(220, 104);
  Tone t = tone(pal::green);
  Face f = pill(c, t);
  double size = fitSize("CONTINUE", 34, f.w - 30, f.h * 0.4);
  buttonWord(c, "CONTINUE", f.cx(), f.y + f.h * 0.33, size, t.outline);
  const double rowY = f.y + f.h * 0.74, r = f.h * 0.16;
  WordStyle price;
  price.top = rgb(0xfff6b0);
  price.bottom = rgb(0xffd21f);
  price.outline = t.outline;
  price.ow = 3;
  price.shadowDy = 2;
  price.gloss = 0;
  double pw = fitSize("299", 26, 80, f.h * 0.3);
  coin(c, f.cx() - 28, rowY, r);
  word(c, "299", f.cx() + 14, rowY, pw, price);
  save(c, ctx, "ui/continue.png");
}

// Plain bodies for buttons that get a label or picture at run time.
void plainButton(const Context& ctx, const std::string& rel, int w, int h, Rgb base) {
  Canvas c(w, h);
  pill(c, tone(base));
  save(c, ctx, rel);
}

// Lives refill for gold: a coin at the left; the "refill" label sits in the middle.
void addLifeGold(const Context& ctx) {
  Canvas c(204, 88);
  Tone t = tone(pal::teal, rgb(0x0b4c55));
  Face f = pill(c, t);
  coin(c, f.x + 26, f.cy(), f.h * 0.3);
  save(c, ctx, "ui/addlifegold.png");
}

// Lives refill by video: a camera at the left, label in the middle.
void addLifeVideo(const Context& ctx) {
  Canvas c(204, 88);
  Tone t = tone(rgb(0x6fd23a), rgb(0x1d5a10));
  Face f = pill(c, t);
  videoIcon(c, f.x + 28, f.cy(), f.h * 0.5, pal::white, t.outline, 2.2);
  save(c, ctx, "ui/addlifevideo.png");
}

// Shop's free-gold video button: the gold picture goes at x 105, the camera sits at the right.
void adGold(const Context& ctx) {
  Canvas c(290, 104);
  Tone t = tone(pal::orange);
  Face f = pill(c, t);
  videoIcon(c, f.x + f.w - 44, f.cy(), f.h * 0.6, pal::white, t.outline, 2.5);
  save(c, ctx, "ui/adgold.png");
}

// Free-gold window's video button: camera at the left, "watch now" picture goes at x 190.
void getGold(const Context& ctx) {
  Canvas c(320, 100);
  Tone t = tone(pal::orange);
  Face f = pill(c, t);
  videoIcon(c, f.x + 46, f.cy(), f.h * 0.62, pal::white, t.outline, 2.5);
  save(c, ctx, "ui/getGold.png");
}

// The cannon's "+10 shots for gold" button: a bunch of balls with a coin badge; "+10" goes at the bottom.
void addBubbleGold(const Context& ctx) {
  Canvas c(150, 140);
  Tone t = tone(rgb(0x3aa8f0));
  BodyOpts o;
  o.ow = 5;
  o.lip = 9;
  o.shadowDy = 4;
  o.shadowBlur = 4;
  body(c, [](cairo_t* q) { rrect(q, 8, 6, 134, 120, 34); }, t, o);
  // Panel behind the label so the yellow number reads.
  cairo_t* cr = c.cr();
  rrect(cr, 22, 84, 106, 32, 16);
  c.setColor(rgb(0x0d3e73), 0.55);
  cairo_fill(cr);
  ball(c, 58, 50, 19, rgb(0xff4a4a));
  ball(c, 92, 50, 19, rgb(0x36c94a));
  ball(c, 75, 28, 19, rgb(0xffd21f));
  coin(c, 112, 22, 14);
  save(c, ctx, "ui/addBubbleBtn1.png");
}

// The cannon's "+5 shots for a video" button: camera on the left; "+5" goes at the right.
void addBubbleVideo(const Context& ctx) {
  Canvas c(150, 100);
  Tone t = tone(pal::orange);
  BodyOpts o;
  o.ow = 5;
  o.lip = 8;
  o.shadowDy = 4;
  o.shadowBlur = 4;
  body(c, [](cairo_t* q) { rrect(q, 8, 6, 134, 82, 30); }, t, o);
  cairo_t* cr = c.cr();
  rrect(cr, 82, 24, 54, 42, 18);
  c.setColor(rgb(0x6b2a00), 0.5);
  cairo_fill(cr);
  videoIcon(c, 46, 44, 52, pal::white, t.outline, 2.5);
  save(c, ctx, "ui/addBubbleBtn2.png");
}

}  // namespace

void writeUiButtons(const Context& ctx) {
  wordButton(ctx, "ui/BUYNOW.png", 240, 92, pal::green, "BUY NOW");
  wordButton(ctx, "ui/anniu_shi.png", 180, 82, pal::green, "OK");
  wordButton(ctx, "ui/anniu_fou.png", 180, 82, pal::red, "CANCEL");
  wordButton(ctx, "ui/buyBtn.png", 124, 66, pal::green, "BUY");
  wordButton(ctx, "ui/mainLayer.png", 200, 88, pal::blue, "MAP");
  wordButton(ctx, "ui/rePlay.png", 200, 88, pal::green, "REPLAY");
  wordButton(ctx, "ui/startGame.png", 330, 124, pal::green, "PLAY");
  videoWordButton(ctx, "ui/CLAIMBtn.png", 200, 88, pal::orange, "CLAIM");
  videoWordButton(ctx, "ui/watchGet.png", 220, 100, pal::orange, "WATCH");
  nextLevelButton(ctx);
  continueButton(ctx);
  plainButton(ctx, "ui/next.png", 280, 104, pal::green);
  plainButton(ctx, "ui/spin.png", 300, 150, rgb(0xf4473f));
  addLifeGold(ctx);
  addLifeVideo(ctx);
  adGold(ctx);
  getGold(ctx);
  addBubbleGold(ctx);
  addBubbleVideo(ctx);
}

}  // namespace assetgen
