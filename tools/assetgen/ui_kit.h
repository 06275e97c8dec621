#pragma once
// The shared look of every interface picture: one palette, candy-style glossy bodies with thick outlines
// and soft shadows, baked words in the game font, and the small icon vocabulary (coin, star, heart, video,
// ...) that buttons, panels and the HUD reuse. Everything here draws with cairo only and is deterministic.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

#include "assetgen.h"
#include "canvas.h"

namespace assetgen::ui {

constexpr Rgb rgb(unsigned v) {
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

// The palette of the whole interface (sunny forest and sky).
namespace pal {
constexpr Rgb white = rgb(0xffffff);
constexpr Rgb ink = rgb(0x3b1d0b);         // the darkest outline brown
constexpr Rgb wood = rgb(0xd9802a);
constexpr Rgb woodDark = rgb(0x8a4514);
constexpr Rgb cream = rgb(0xfff5dc);
constexpr Rgb creamDeep = rgb(0xf8dfaa);
constexpr Rgb green = rgb(0x58c21e);
constexpr Rgb greenDark = rgb(0x1f6a0c);
constexpr Rgb blue = rgb(0x2fa6ee);
constexpr Rgb blueDark = rgb(0x10508f);
constexpr Rgb sky = rgb(0x7fd3ff);
constexpr Rgb orange = rgb(0xff9a1f);
constexpr Rgb orangeDark = rgb(0x9a4a05);
constexpr Rgb red = rgb(0xf0463a);
constexpr Rgb redDark = rgb(0x821711);
constexpr Rgb yellow = rgb(0xffd93b);
constexpr Rgb gold = rgb(0xffc21a);
constexpr Rgb goldDark = rgb(0x9c5a00);
constexpr Rgb purple = rgb(0x9b4fe0);
constexpr Rgb purpleDark = rgb(0x43137a);
constexpr Rgb pink = rgb(0xff6fae);
constexpr Rgb teal = rgb(0x35c9d6);
constexpr Rgb grey = rgb(0x9aa3ad);
}  // namespace pal

// A colour family for a glossy body: light top, base middle, dark lip and the outline around it.
struct Tone {
  Rgb light, base, dark, outline;
};
Tone tone(Rgb base);                   // derived shades
Tone tone(Rgb base, Rgb outline);      // derived shades, chosen outline

using Path = std::function<void(cairo_t*)>;

// A tiny fixed-seed generator so scattered details (leaves, grain, bubbles) repeat exactly on every run.
struct Lcg {
  uint32_t s;
  double next() {  // in [0, 1)
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / 16777216.0;
  }
};

// Writes the canvas to out / rel (folders created).
void save(const Canvas& c, const Context& ctx, const std::string& rel);

// --- paths ------------------------------------------------------------------------------------------
void rrect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A star with rounded tips: n points, outer radius ro, inner ri, first tip at angle `rot` (0 = up).
void star(cairo_t* cr, double cx, double cy, double ro, double ri, int n = 5, double rot = 0,
          double round = 0.18);
void heart(cairo_t* cr, double cx, double cy, double w, double h);
void hexagon(cairo_t* cr, double cx, double cy, double r, double round = 0.15);

// --- paint helpers ------------------------------------------------------------------------------------
void vgrad(cairo_t* cr, double y0, double y1, Rgb a, Rgb b, double alphaA = 1, double alphaB = 1);
void vgrad3(cairo_t* cr, double y0, double y1, Rgb a, Rgb b, Rgb c, double mid = 0.5);
void rgrad(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double aIn = 1,
           double aOut = 1);

// A blurred copy of the filled path painted under what follows (call it first): offset (dx, dy),
// blur radius in pixels, colour and opacity.
void shadow(Canvas& c, const Path& p, double dx, double dy, double blur, double alpha,
            Rgb col = {0, 0, 0}, double grow = 0);
// A blurred glow of the path's stroke or fill around it (no offset).
void glowFill(Canvas& c, const Path& p, double blur, Rgb col, double alpha);

// The candy body shared by buttons, badges and frames: outline of width ow outside the path, a dark
// lower lip of height lip, a light-to-dark body and a glossy cap over the upper part.
struct BodyOpts {
  double ow = 5;          // outline width
  double lip = 6;         // height of the darker lower rim
  double gloss = 0.5;     // strength of the glossy cap (0 = none)
  double shadowDy = 5;    // drop shadow offset (0 = none)
  double shadowBlur = 5;
  double shadowAlpha = 0.35;
  bool innerRim = true;   // thin light line just inside the outline
};
void body(Canvas& c, const Path& p, const Tone& t, const BodyOpts& o = {});

// --- words ------------------------------------------------------------------------------------------
struct WordStyle {
  Rgb top = pal::white, bottom = rgb(0xfff2b0);
  Rgb outline = pal::ink;
  double ow = 4;          // outline width (each side)
  double shadowDy = 3;    // drop shadow (0 = none)
  double shadowAlpha = 0.45;
  double gloss = 0.35;    // white gloss over the upper half of the letters
  Rgb rim = {0, 0, 0};    // optional second, outer outline colour
  double rimW = 0;        // its extra width (0 = none)
  double tracking = 0;    // extra space between letters, in pixels
};
// Size of the game font that makes s fit in maxW x maxH (never above size).
double fitSize(const std::string& s, double size, double maxW, double maxH);
// Draws s centred on (cx, cy) (ink box centre).
void word(Canvas& c, const std::string& s, double cx, double cy, double size, const WordStyle& st);
// Word in the usual button style: white letters with the button's outline colour.
void buttonWord(Canvas& c, const std::string& s, double cx, double cy, double size, Rgb outline);

// --- icons ------------------------------------------------------------------------------------------
void coin(Canvas& c, double cx, double cy, double r, bool shadowed = true);
void ball(Canvas& c, double cx, double cy, double r, Rgb col, bool shadowed = true);
void glossyStar(Canvas& c, double cx, double cy, double r, const Tone& t, double ow, double rot = 0,
                bool shadowed = true);
void glossyHeart(Canvas& c, double cx, double cy, double w, double h, double ow);
void videoIcon(Canvas& c, double cx, double cy, double w, Rgb fill, Rgb outline, double ow);
void playTriangle(cairo_t* cr, double cx, double cy, double r);
void sparkle(Canvas& c, double cx, double cy, double r, double alpha = 1);
// A white symbol drawn with a dark outline and soft shadow: the icon style of round buttons.
void iconStroke(Canvas& c, const Path& p, Rgb fill, Rgb outline, double ow, double shadowDy = 2);
// Round glossy button background of radius r.
void roundButton(Canvas& c, double cx, double cy, double r, const Tone& t, double ow = 5);
// Cute face parts.
void eyes(Canvas& c, double cx, double cy, double gap, double r, double lookX = 0, double lookY = 0);
void smile(Canvas& c, double cx, double cy, double w, double lw, Rgb col);

}  // namespace assetgen::ui
