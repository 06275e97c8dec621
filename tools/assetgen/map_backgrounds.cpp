// The map's four decorations and the 960 x 1280 backgrounds. The game scales the backgrounds by
// max(visible width / 960, visible height / 1280), so on a tall phone only the middle ~590 columns
// show: everything that matters stays there and the sides are bleed.
#include "map_backgrounds.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "bubble_paint.h"
#include "canvas.h"
#include "map_scenery.h"
#include "map_tiles.h"

namespace assetgen::backgrounds {

using namespace paint;
namespace sc = scenery;

namespace {

// Canvas size in writeBackdrops and the painting limit in most helpers. The 480 in the foreground
// curves is half of W written out, so it has to be changed together with W.
constexpr int W = 960, H = 1280;

// Strokes the path the caller has just built and clears it, so a shape that needs both fill and
// outline must be filled first with its path kept. The line width stays set in cr afterwards.
void strokeRgb(cairo_t* cr, Rgb c, double a, double w) {
  setRgb(cr, c, a);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

// ---- decorations ----------------------------------------------------------------------------------

void decoTree(cairo_t* cr) {
  Rng rng(7001);
  sc::roundTree(cr, 92, 204, 196, sc::leafy(), rng, true);
  // The bush has its own seed, so its shape does not depend on how many numbers roundTree took
  // from the other stream.
  Rng b(7002);
  sc::bush(cr, 40, 206, 34, sc::leafy(), b, hex(0xFFFFFF), false);
  sc::daisy(cr, 150, 206, 14, hex(0xFFFFFF));
  sc::daisy(cr, 162, 200, 12, hex(0xFF8AC8));
  sc::tuft(cr, 128, 208, 10, hex(0x4E9A32));
}

void decoBush(cairo_t* cr) {
  // Both bushes read one stream. A flowering bush takes 19 numbers, 5 for its puffs and 14 for
  // flower positions, so turning off the first one's flowers would also reshape the second.
  Rng rng(7101);
  sc::bush(cr, 60, 96, 64, sc::leafy(), rng, hex(0xFF8AC8), true);
  sc::bush(cr, 114, 100, 48, sc::deep(), rng, hex(0xFFFFFF), true);
  sc::tuft(cr, 20, 100, 12, hex(0x4E9A32));
  sc::tuft(cr, 146, 102, 10, hex(0x4E9A32));
  sc::daisy(cr, 88, 104, 13, hex(0xFFE04A));
}

void decoRocks(cairo_t* cr) {
  Rng rng(7201);
  sc::rock(cr, 62, 88, 46, rng);
  sc::rock(cr, 108, 94, 28, rng);
  sc::rock(cr, 30, 96, 18, rng, false);
  sc::mushroom(cr, 128, 96, 22);
  sc::tuft(cr, 86, 98, 14, hex(0x4E9A32));
  sc::tuft(cr, 12, 98, 11, hex(0x4E9A32));
}

void decoFlowers(cairo_t* cr) {
  sc::groundShadow(cr, 70, 104, 62, 12, 0.22);
  const Rgb cols[] = {hex(0xFF5A8A), hex(0xFFD030), hex(0xA86AF0), hex(0xFF6A3A), hex(0xFF8AC8)};
  Rng rng(7301);
  // Rows hold 6, 5 and 4 tulips, 15 in total. Each row stands 14 lower and 9 further right than
  // the last and is painted over it, so the lower rows look nearer.
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 6 - row; ++i) {
      double x = 22 + row * 9 + i * 19 + rng.range(-3, 3), y = 76 + row * 14 + rng.range(-2, 2);
      // The bounds 0 and 4 are the first and last index of cols and must change along with that
      // array.
      sc::tulip(cr, x, y, rng.range(26, 32), cols[rng.integer(0, 4)]);
    }
  for (int i = 0; i < 6; ++i) sc::tuft(cr, 12 + i * 24 + rng.range(-4, 4), 108, rng.range(9, 13), hex(0x4E9A32));
  sc::daisy(cr, 12, 106, 16, hex(0xFFFFFF));
  sc::daisy(cr, 128, 108, 15, hex(0xFFFFFF));
  sc::butterfly(cr, 110, 30, 12, hex(0xFFB03A));
}

// ---- shared background parts ---------------------------------------------------------------------

void skyGradient(cairo_t* cr, double h, Rgb top, Rgb mid, Rgb bottom) {
  cairo_rectangle(cr, 0, 0, W, h);
  fillWith(cr, linear(0, 0, 0, h, {{0, top}, {0.55, mid}, {1, bottom}}));
}

void sunRays(cairo_t* cr, double x, double y, double alpha) {
  // Fourteen wedges start 2π/14, about 0.45 radians, apart and are 0.12 wide, so roughly a quarter
  // of the circle is lit. They are collected into one path and filled once.
  for (int i = 0; i < 14; ++i) {
    double a = i * 2 * M_PI / 14;
    cairo_move_to(cr, x, y);
    cairo_arc(cr, x, y, 1500, a, a + 0.12);
    cairo_close_path(cr);
  }
  // The gradient reaches zero at 1100, short of the wedges' radius of 1500, so their curved outer
  // ends stay invisible.
  fillWith(cr, radial(x, y, 0, x, y, 1100, {{0, {1, 1, 0.9}, alpha}, {1, {1, 1, 0.9}, 0}}));
  // The central glow does not use alpha: even with rays as faint as 0.1 its middle is painted at
  // 0.9.
  circle(cr, x, y, 260);
  fillWith(cr, radial(x, y, 0, x, y, 260, {{0, {1, 1, 0.85}, 0.9}, {0.35, {1, 0.98, 0.8}, 0.5}, {1, {1, 1, 0.9}, 0}}));
}

void sun(cairo_t* cr, double x, double y, double r) {
  circle(cr, x, y, r * 2.4);
  // The halo starts at 0.8 r, inside the disc painted next, so no gap can open between the two at
  // the disc's edge.
  fillWith(cr, radial(x, y, r * 0.8, x, y, r * 2.4, {{0, hex(0xFFF6B0), 0.6}, {1, hex(0xFFF6B0), 0}}));
  circle(cr, x, y, r);
  fillWith(cr, radial(x - r * 0.3, y - r * 0.3, 0, x, y, r, {{0, hex(0xFFFFF0)}, {0.6, hex(0xFFF07A)}, {1, hex(0xFFD23A)}}));
}

// A band of land whose top edge follows `edge(x)`, filled to the bottom.
void landBand(cairo_t* cr, const std::function<double(double)>& edge, Rgb top, Rgb bottom, Rgb line, double lineW) {
  // edge is sampled once for the fill, again for the gradient and again for the outline, so it
  // must return the same height for the same x. The shape runs 10 units past the canvas, which
  // keeps the ends of the outline out of sight.
  cairo_new_path(cr);
  cairo_move_to(cr, -10, H + 10);
  for (double x = -10; x <= W + 10; x += 4) cairo_line_to(cr, x, edge(x));
  cairo_line_to(cr, W + 10, H + 10);
  cairo_close_path(cr);
  // Finds the highest point of the edge, the smallest y since y grows downwards, and starts the
  // gradient there. The crest gets the full top colour and dips begin a little further down the
  // ramp.
  double y0 = 1e9;
  for (double x = 0; x <= W; x += 8) y0 = std::min(y0, edge(x));
  fillWith(cr, linear(0, y0, 0, H, {{0, top}, {1, bottom}}), true);
  // The fill above keeps its path, so both branches must clear it, or the band would leak into the
  // next shape drawn. A lineW of 0 means no outline, and line is then ignored.
  if (lineW > 0) {
    cairo_new_path(cr);
    for (double x = -10; x <= W + 10; x += 4) cairo_line_to(cr, x, edge(x));
    strokeRgb(cr, line, 1.0, lineW);
  } else {
    cairo_new_path(cr);
  }
}

// Treeline silhouette: a row of round crowns along y.
void treeline(cairo_t* cr, double y, double size, Rgb fill, Rng& rng) {
  // With size 120 the radii run from 48 to 72 and the crowns rise 77 to 115 above y. Steps of 0.55
  // to 0.85 of size make neighbours mostly overlap, and the rectangle closes what is left below
  // them. It reaches past the bottom of the canvas, so anything in front has to be painted
  // afterwards.
  cairo_new_path(cr);
  for (double x = -20; x < W + 40; x += size * rng.range(0.55, 0.85)) {
    double r = size * rng.range(0.4, 0.6);
    circle(cr, x, y - r * 0.6, r);
  }
  cairo_rectangle(cr, -20, y - size * 0.3, W + 60, H);
  setRgb(cr, fill);
  cairo_fill(cr);
}

void grassTop(cairo_t* cr, const std::function<double(double)>& edge, Rgb grass, Rng& rng, double x0, double x1) {
  // Tufts are rooted 6 below the edge so that their feet overlap the outline instead of floating
  // on it. The mean step is 20, which gives about 49 tufts over the full width.
  for (double x = x0; x < x1; x += rng.range(14, 26)) sc::tuft(cr, x, edge(x) + 6, rng.range(12, 20), grass);
}

// ---- screens ----------------------------------------------------------------------------------------

// Behind the board: an open, quiet sky so that the balls stay the brightest things on screen.
void ingame(Canvas& c) {
  cairo_t* cr = c.cr();
  skyGradient(cr, H, hex(0x5FB6EC), hex(0xA6DAF6), hex(0xDDF2FC));
  // The centre lies 40 above the canvas, so only the lower part of the glow and the downward rays
  // are seen.
  sunRays(cr, 120, -40, 0.1);
  Rng rng(8001);
  // clouds only at the edges and the very top, soft and pale, so the middle stays clear
  for (auto [x, y, w, a] : {std::tuple{110.0, 190.0, 260.0, 0.85}, std::tuple{860.0, 260.0, 280.0, 0.8},
                            std::tuple{60.0, 640.0, 220.0, 0.55}, std::tuple{900.0, 760.0, 240.0, 0.55},
                            std::tuple{470.0, 90.0, 200.0, 0.6}}) {
    // The seed is taken outside the callback and a new Rng is built inside it, so the cloud has
    // the same shape however often the callback runs. The cloud is painted at alpha 1.0 because
    // the fading value a goes to the layer.
    std::uint64_t seed = rng.next();
    softLayer(cr, W, H, 3, a, [&](cairo_t* s) {
      Rng r(seed);
      sc::cloud(s, x, y, w, 1.0, r);
    });
  }
  // distant hills, pale with haze
  landBand(cr, [](double x) { return 930 + 40 * std::sin(x * 0.006 + 0.5) + 18 * std::sin(x * 0.017); },
           hex(0xB8E0C8), hex(0xA8D8BC), hex(0x000000), 0);
  Rng t(8002);
  // The trees stand on y = 1010 between two hills. The solid block that treeline puts under its
  // crowns is hidden by the next band, whose edge lies between 1010 and 1070, so this order must
  // stay.
  treeline(cr, 990 + 20, 46, hex(0x9CCDB4), t);
  landBand(cr, [](double x) { return 1040 + 30 * std::sin(x * 0.009 + 2.0); }, hex(0x9CD48A), hex(0x7CC06A), hex(0x000000), 0);
  // soft vignette pulls the eye to the middle
  cairo_rectangle(cr, 0, 0, W, H);
  // Clear up to 448 from the centre at y = 576, then darker out to 1088. The farthest corners are
  // about 852 away, 63% along the ramp, so they get an alpha near 0.14 and not the full 0.22.
  fillWith(cr, radial(W / 2.0, H * 0.45, H * 0.35, W / 2.0, H * 0.45, H * 0.85,
                      {{0, hex(0x0A3A6A), 0}, {1, hex(0x0A3A6A), 0.22}}));
}

// Foregrounds laid over the in-game sky at the bottom of the screen, behind the cannon. Transparent
// above, so the sky shows; the scene rises at the sides and dips in the middle where the cannon is.
void foregroundMeadow(Canvas& c) {
  cairo_t* cr = c.cr();
  // Without the sine this is 900 in the middle and 830 at both sides, as a smaller y is higher.
  // The fabs is required: pow of a negative base with exponent 1.6 gives NaN.
  auto back = [](double x) { return 900 + 70 * std::pow(std::fabs(x - 480) / 480, 1.6) * -1 + 20 * std::sin(x * 0.012); };
  auto front = [](double x) { return 990 - 110 * std::pow(std::fabs(x - 480) / 480, 2.0) + 10 * std::sin(x * 0.03); };
  landBand(cr, back, hex(0x8ED65E), hex(0x5EAE44), hex(0x3E8A2E), 3);
  Rng rng(8101);
  for (auto [x, s, k] : {std::tuple{60.0, 230.0, 0}, std::tuple{900.0, 240.0, 1}, std::tuple{200.0, 150.0, 2}, std::tuple{770.0, 160.0, 0}}) {
    // Each tree takes exactly one number from the shared stream and uses its own Rng. A pine needs
    // no random numbers at all, so changing k for one tree leaves the others and the flowers as
    // they are.
    Rng r(rng.next());
    if (k == 2) sc::pine(cr, x, back(x) + 40, s, sc::pineGreen());
    else sc::roundTree(cr, x, back(x) + 40, s, k == 1 ? sc::deep() : sc::leafy(), r, k == 0);
  }
  landBand(cr, front, hex(0x9CE066), hex(0x62B044), hex(0x3E8A2E), 3);
  grassTop(cr, front, hex(0x5AAA3A), rng, -10, W + 10);
  for (auto [x, s, f] : {std::tuple{150.0, 70.0, hex(0xFF8AC8)}, std::tuple{330.0, 54.0, hex(0xFFE04A)},
                         std::tuple{640.0, 58.0, hex(0xFFFFFF)}, std::tuple{820.0, 72.0, hex(0xFF8AC8)}}) {
    // The bushes do read the shared stream, so adding or removing one moves the daisies scattered
    // below.
    sc::bush(cr, x, front(x) + 34, s, sc::leafy(), rng, f, true);
  }
  const Rgb petals[] = {hex(0xFFFFFF), hex(0xFFE04A), hex(0xFF8AC8), hex(0xB88AF0)};
  for (int i = 0; i < 60; ++i) {
    double x = rng.range(0, W), y = front(x) + rng.range(40, 300);
    sc::daisy(cr, x, y, rng.range(14, 22), petals[rng.integer(0, 3)]);
  }
  sc::butterfly(cr, 250, 930, 14, hex(0xFFB03A));
  sc::butterfly(cr, 700, 905, 12, hex(0x8AD0FF));
}

void foregroundForest(Canvas& c) {
  cairo_t* cr = c.cr();
  Rng rng(8201);
  // dark woods behind
  treeline(cr, 960, 120, hex(0x4A9A5A), rng);
  treeline(cr, 1000, 90, hex(0x3E8A4E), rng);
  auto ground = [](double x) { return 1000 - 70 * std::pow(std::fabs(x - 480) / 480, 1.8) + 12 * std::sin(x * 0.02); };
  // tall trees framing the sides
  for (auto [x, s, k] : {std::tuple{40.0, 520.0, 2}, std::tuple{170.0, 360.0, 1}, std::tuple{925.0, 540.0, 2},
                         std::tuple{790.0, 340.0, 1}, std::tuple{260.0, 220.0, 2}, std::tuple{700.0, 230.0, 2}}) {
    Rng r(rng.next());
    // Planted 30 below the ground line before the ground is painted. The band then covers the
    // trunk feet, so these trees seem to stand behind the crest.
    if (k == 2) sc::pine(cr, x, ground(x) + 30, s, sc::pineGreen());
    else sc::roundTree(cr, x, ground(x) + 30, s, sc::deep(), r);
  }
  landBand(cr, ground, hex(0x7ACB52), hex(0x4E9A3A), hex(0x2E6A22), 3);
  grassTop(cr, ground, hex(0x3E8A2E), rng, -10, W + 10);
  for (auto [x, s] : {std::tuple{120.0, 80.0}, std::tuple{360.0, 56.0}, std::tuple{610.0, 60.0}, std::tuple{860.0, 84.0}}) {
    // Only the bushes at 610 and 860 pass x > 500 and bloom; for the other two the white is not
    // used.
    sc::bush(cr, x, ground(x) + 40, s, sc::deep(), rng, hex(0xFFFFFF), x > 500);
  }
  for (auto [x, s] : {std::tuple{250.0, 34.0}, std::tuple{285.0, 24.0}, std::tuple{690.0, 30.0}, std::tuple{520.0, 22.0}}) {
    sc::mushroom(cr, x, ground(x) + 70, s);
  }
  for (int i = 0; i < 24; ++i) {
    double x = rng.range(0, W), y = ground(x) + rng.range(60, 280);
    sc::tuft(cr, x, y, rng.range(12, 20), hex(0x3E8A2E));
  }
  // A separate stream keeps the rock's outline the same when the number of tufts or bushes above
  // changes.
  Rng rk(8202);
  sc::rock(cr, 470, ground(470) + 96, 38, rk);
}

void foregroundLake(Canvas& c) {
  cairo_t* cr = c.cr();
  Rng rng(8301);
  // far bank
  auto far = [](double x) { return 905 + 14 * std::sin(x * 0.01 + 1); };
  landBand(cr, far, hex(0x8ED65E), hex(0x6EBE4E), hex(0x3E8A2E), 2.5);
  for (double x = -20; x < W + 40; x += rng.range(50, 90)) {
    Rng r(rng.next());
    bool pineTree = r.chance(0.4);
    // Trees more than 260 from the middle grow by 1.2 and the rest shrink to 0.8, so s = 100
    // becomes 120 at the sides but 80 in the centre. This keeps the skyline low there. The numbers
    // come from r, so the kind of tree has no effect on the spacing.
    double s = r.range(90, 150) * (std::fabs(x - 480) > 260 ? 1.2 : 0.8);
    if (pineTree) sc::pine(cr, x, far(x) + 28, s, sc::pineGreen());
    else sc::roundTree(cr, x, far(x) + 28, s, r.chance(0.3) ? sc::blossom() : sc::leafy(), r);
  }
  // water
  cairo_rectangle(cr, 0, 935, W, H - 935);
  // Opaque from 935 down, over the far bank. That bank's edge lies between 891 and 919, so 16 to
  // 44 units of grass stay visible, and tree feet reaching below 935 are cut off by the water.
  fillWith(cr, linear(0, 935, 0, 1120, {{0, hex(0x3A9AE6)}, {0.5, hex(0x5AB8F2)}, {1, hex(0x8AD4FA)}}));
  cairo_move_to(cr, 0, 936);
  cairo_line_to(cr, W, 936);
  strokeRgb(cr, hex(0x2E6AA8), 0.6, 2);
  for (int i = 0; i < 26; ++i) {
    // Ripples may fall as low as 1090, below the near shore in places. The shore is painted later
    // and hides those.
    double x = rng.range(0, W), y = rng.range(950, 1090), w = rng.range(30, 80);
    cairo_move_to(cr, x - w / 2, y);
    cairo_line_to(cr, x + w / 2, y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeRgb(cr, {1, 1, 1}, 0.45, 2.5);
  }
  for (auto [x, y, s, f] : {std::tuple{230.0, 1000.0, 46.0, true}, std::tuple{300.0, 1040.0, 34.0, false},
                            std::tuple{690.0, 990.0, 40.0, false}, std::tuple{760.0, 1035.0, 48.0, true}}) {
    sc::lilyPad(cr, x, y, s, f);
  }
  // near shore
  auto near = [](double x) { return 1080 + 26 * std::sin(x * 0.008) - 60 * std::pow(std::fabs(x - 480) / 480, 1.5); };
  // The sand starts 6 above the shore curve and the grass 14 below it, so a strip 20 high remains
  // as beach. Both use near, which keeps the strip even.
  landBand(cr, [&](double x) { return near(x) - 6; }, hex(0xEAD8A0), hex(0xD8C080), hex(0xA8905A), 2);
  landBand(cr, [&](double x) { return near(x) + 14; }, hex(0x8ED65E), hex(0x5EAE44), hex(0x3E8A2E), 2.5);
  grassTop(cr, [&](double x) { return near(x) + 14; }, hex(0x4E9A32), rng, -10, W + 10);
  Rng rk(8302);
  for (auto [x, s] : {std::tuple{110.0, 50.0}, std::tuple{160.0, 30.0}, std::tuple{820.0, 56.0}, std::tuple{870.0, 28.0}}) {
    sc::rock(cr, x, near(x) + 30, s, rk);
  }
  // reeds at the sides
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (double bx : {40.0, 70.0, 240.0, 720.0, 900.0, 930.0}) {
    for (int i = 0; i < 5; ++i) {
      // The remainder gives the five reeds heights of 70, 90, 110, 70 and 90, with leans from -12
      // to 12. They look uneven without taking random numbers, so the daisies below do not depend
      // on them.
      double x = bx + (i - 2) * 7, h = 70 + 20 * ((i * 7) % 3), lean = (i - 2) * 6;
      double y = near(bx) + 20;
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x, y - h * 0.5, x + lean, y - h * 0.8, x + lean * 1.3, y - h);
      strokeRgb(cr, i % 2 ? hex(0x3E8A2E) : hex(0x5AAA3A), 1.0, 3.2);
      if (i % 2 == 0) {
        // Only reeds 0, 2 and 4 carry a head, tilted with the stem: a lean of 12 turns it by 0.24
        // radians.
        ellipse(cr, x + lean * 1.15, y - h * 0.88, 3.4, 10, lean * 0.02);
        setRgb(cr, hex(0x8A5530));
        cairo_fill(cr);
      }
    }
  }
  for (int i = 0; i < 40; ++i) {
    double x = rng.range(0, W), y = near(x) + rng.range(50, 260);
    const Rgb p[] = {hex(0xFFFFFF), hex(0xFFE04A), hex(0xFF8AC8)};
    sc::daisy(cr, x, y, rng.range(14, 20), p[rng.integer(0, 2)]);
  }
}

// The title: a sunny forest under a wide sky. The screen stretches this picture to its own shape, so
// it is painted in 720 x 1280 screen units and widened to 960: on a 9:16 phone it shows undistorted.
void title(Canvas& c) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  // From here to the restore, x runs from 0 to 720. Helpers written for W still work: landBand
  // goes on to 970 in these units and the surplus falls off the canvas.
  cairo_scale(cr, W / 720.0, 1.0);
  const double SW = 720;
  cairo_rectangle(cr, 0, 0, SW, H);
  fillWith(cr, linear(0, 0, 0, 900, {{0, hex(0x3FA2E8)}, {0.5, hex(0x86CCF4)}, {1, hex(0xD8F0FC)}}));
  sunRays(cr, 600, 120, 0.16);
  sun(cr, 600, 120, 62);
  Rng rng(9001);
  for (auto [x, y, w, a] : {std::tuple{120.0, 250.0, 240.0, 0.95}, std::tuple{420.0, 160.0, 170.0, 0.85},
                            std::tuple{640.0, 420.0, 210.0, 0.9}, std::tuple{60.0, 560.0, 180.0, 0.8},
                            std::tuple{330.0, 620.0, 150.0, 0.7}}) {
    sc::cloud(cr, x, y, w, a, rng);
  }
  // far mountains with snowy caps
  auto mountains = [&](double base, double h, Rgb fill, Rgb snow, double phase) {
    cairo_new_path(cr);
    cairo_move_to(cr, -20, H);
    std::vector<std::pair<double, double>> peaks;
    // Six peaks at steps of 150, shifted by up to 40 and reaching 0.6 to 1.0 of h, so base 820
    // with h 260 puts the tips between y 664 and 560. Sines of x replace random numbers, so phase
    // alone sets a range's pattern. The tips are stored because the snow is drawn in a second
    // pass.
    for (double x = -20; x <= SW + 60; x += 150) peaks.push_back({x + 40 * std::sin(x + phase), base - h * (0.6 + 0.4 * std::fabs(std::sin(x * 0.013 + phase)))});
    double px = -20, py = base;
    cairo_line_to(cr, px, py);
    for (auto [x, y] : peaks) {
      cairo_line_to(cr, x - 75, base - (base - y) * 0.3);
      cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, SW + 40, base);
    cairo_line_to(cr, SW + 40, H);
    cairo_close_path(cr);
    setRgb(cr, fill);
    cairo_fill(cr);
    for (auto [x, y] : peaks) {
      // A cap reaches down about 22% of its peak's height: a peak 200 high gets d = 44, with a
      // lower edge that zigzags between 0.8 and 1.05 of d.
      double d = (base - y) * 0.22;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + d * 0.9, y + d);
      cairo_line_to(cr, x + d * 0.3, y + d * 0.8);
      cairo_line_to(cr, x - d * 0.2, y + d * 1.05);
      cairo_line_to(cr, x - d * 0.7, y + d * 0.85);
      cairo_close_path(cr);
      setRgb(cr, snow);
      cairo_fill(cr);
    }
  };
  // The farther range comes first, taller and paler; the nearer one then covers its foot.
  mountains(820, 260, hex(0xA8C8E8), hex(0xF4FAFF), 0.3);
  mountains(860, 180, hex(0x8AB8DC), hex(0xE8F4FF), 1.7);
  // forest hills
  Rng t(9002);
  auto hill1 = [](double x) { return 830 + 40 * std::sin(x * 0.008 + 1.2); };
  landBand(cr, hill1, hex(0x7CC45A), hex(0x5AA83E), hex(0x3E8A2E), 0);
  for (double x = -20; x < SW + 40; x += t.range(34, 54)) {
    // t sets the spacing and one seed per tree, while r supplies the tree's own numbers, so the
    // kind and size chosen here never shift the next tree.
    Rng r(t.next());
    double s = r.range(80, 120);
    if (r.chance(0.5)) sc::pine(cr, x, hill1(x) + 26, s, sc::pineGreen());
    else sc::roundTree(cr, x, hill1(x) + 26, s, r.chance(0.25) ? sc::autumn() : sc::deep(), r);
  }
  auto hill2 = [](double x) { return 930 + 36 * std::sin(x * 0.011 + 3.0); };
  landBand(cr, hill2, hex(0x98DA62), hex(0x6ABA48), hex(0x3E8A2E), 2.5);
  for (double x = 10; x < SW; x += t.range(90, 150)) {
    Rng r(t.next());
    // Drops trees between x 220 and 500. The test comes after t.next(), and the loop step still
    // runs, so a wider or narrower gap leaves the remaining trees where they are and as they are.
    if (std::fabs(x - 360) < 140) continue;  // keep the start button's spot open
    sc::roundTree(cr, x, hill2(x) + 30, r.range(110, 140), r.chance(0.3) ? sc::blossom() : sc::leafy(), r, r.chance(0.4));
  }
  auto meadowEdge = [](double x) { return 1040 + 20 * std::sin(x * 0.015); };
  landBand(cr, meadowEdge, hex(0xA6E46C), hex(0x6ABA48), hex(0x3E8A2E), 2.5);
  // a sandy path winding from the viewer up into the woods
  {
    auto centre = [](double y) { return 360 + 46 * std::sin(y * 0.011 + 0.6); };
    // Half the path's width: 6 at y = 900, growing to 106 at 1290. The 390 is the length of the
    // path, H + 10 - 900.
    auto half = [](double y) { return 6 + (y - 900) / 390 * 100; };
    cairo_new_path(cr);
    // Goes down the left side and back up the right one, so the points form a single closed
    // outline.
    for (double y = 900; y <= H + 10; y += 5) cairo_line_to(cr, centre(y) - half(y), y);
    for (double y = H + 10; y >= 900; y -= 5) cairo_line_to(cr, centre(y) + half(y), y);
    cairo_close_path(cr);
    fillWith(cr, linear(0, 900, 0, H, {{0, hex(0xE8D49A)}, {1, hex(0xF4E2AE)}}), true);
    setRgb(cr, hex(0xB89A5A), 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 26; ++i) {
      // y is chosen first because the path's centre and width depend on it. The factor 0.8 keeps
      // pebble centres off the borders, and the size grows from 1.5 at the far end to at most
      // about 5.4 at the bottom.
      double y = t.range(940, H), x = centre(y) + t.range(-0.8, 0.8) * half(y), r = 1.5 + (y - 900) / 390 * 4 * t.range(0.5, 1);
      ellipse(cr, x, y, r, r * 0.6);
      setRgb(cr, hex(0xC8B07A));
      cairo_fill(cr);
    }
  }
  grassTop(cr, meadowEdge, hex(0x5AAA3A), t, -10, SW + 10);
  const Rgb petals[] = {hex(0xFFFFFF), hex(0xFFE04A), hex(0xFF8AC8), hex(0xB88AF0), hex(0xFF7A5A)};
  for (int i = 0; i < 70; ++i) {
    double x = t.range(0, SW), y = meadowEdge(x) + t.range(30, 230);
    sc::daisy(cr, x, y, t.range(14, 24), petals[t.integer(0, 4)]);
  }
  // big framing trees in front
  Rng f(9003);
  // Both framing trees are rooted just outside the 0 to 720 width, so only their inner halves
  // show. Their own seed keeps them apart from the flower count above.
  sc::roundTree(cr, -10, 1230, 470, sc::leafy(), f, true);
  sc::pine(cr, 730, 1250, 520, sc::pineGreen());
  sc::bush(cr, 600, 1240, 90, sc::leafy(), f, hex(0xFF8AC8), true);
  sc::bush(cr, 130, 1260, 80, sc::deep(), f, hex(0xFFFFFF), true);
  sc::butterfly(cr, 230, 990, 16, hex(0xFFB03A));
  sc::butterfly(cr, 520, 960, 14, hex(0x8AD0FF));
  for (auto [x, y] : {std::tuple{300.0, 330.0}, std::tuple{330.0, 316.0}, std::tuple{350.0, 336.0}}) sc::bird(cr, x, y, 11);
  cairo_restore(cr);
}

// Behind the map tiles; only seen through gaps, so it is more of the meadow.
void mapBackdrop(Canvas& c) {
  maptiles::paintMeadow(c, 5700);
  cairo_t* cr = c.cr();
  Rng rng(9101);
  const Rgb petals[] = {hex(0xFFFFFF), hex(0xFFE04A), hex(0xFF8AC8)};
  for (int i = 0; i < 160; ++i) sc::tuft(cr, rng.range(0, W), rng.range(0, H), rng.range(7, 12), hex(0x5AAA3A));
  for (int i = 0; i < 40; ++i) sc::daisy(cr, rng.range(0, W), rng.range(0, H), rng.range(10, 14), petals[rng.integer(0, 2)]);
}

}  // namespace

// The painters place things in fixed pixels, such as the tree's foot at y 204 on a canvas 222
// high. A new size in this table therefore crops or pads the picture; it does not scale it.
void writeDecorations(const Context& ctx) {
  struct Deco {
    const char* path;
    int w, h;
    void (*draw)(cairo_t*);
  };
  for (Deco d : {Deco{"map/s0.png", 184, 222, decoTree}, Deco{"map/s1.png", 170, 116, decoBush},
                 Deco{"map/s2.png", 160, 108, decoRocks}, Deco{"map/s3.png", 150, 118, decoFlowers}}) {
    Canvas c(d.w, d.h);
    d.draw(c.cr());
    c.savePng(prepare(ctx, d.path));
  }
}

void writeBackdrops(const Context& ctx) {
  struct Screen {
    const char* path;
    void (*draw)(Canvas&);
  };
  for (Screen s : {Screen{"map/bg.png", mapBackdrop}, Screen{"ui/IngameBG.png", ingame}, Screen{"ui/bg0.png", foregroundMeadow},
                   Screen{"ui/bg1.png", foregroundForest}, Screen{"ui/bg2.png", foregroundLake}, Screen{"ui/bgS.png", title}}) {
    // A new canvas for each screen, so nothing carries over. The painters take the Canvas and not
    // just its cairo context because mapBackdrop hands it on to paintMeadow.
    Canvas c(W, H);
    s.draw(c);
    c.savePng(prepare(ctx, s.path));
  }
}

}  // namespace assetgen::backgrounds
