// Particles multiply their colour with the texture, so the textures are white and the definitions
// carry the tint: one soft spark serves all seven colour balls.
#include "particle_bursts.h"

#include <cmath>
#include <string>

#include "bubble_art.h"
#include "bubble_paint.h"
#include "canvas.h"
#include "particle_plist.h"

namespace assetgen::particle {

using namespace paint;

namespace {

// Alpha falls from 1 at the centre to 0 exactly at radius m, half the canvas width, so the disc
// has no visible rim. On a 32-pixel canvas it is already down to 0.35 at 9.6 pixels out.
void sparkTexture(Canvas& c) {
  const double m = c.width() / 2.0;
  cairo_t* cr = c.cr();
  circle(cr, m, m, m);
  fillWith(cr, radial(m, m, 0, m, m, m, {{0, {1, 1, 1}, 1}, {0.3, {1, 1, 1}, 0.9}, {0.6, {1, 1, 1}, 0.35}, {1, {1, 1, 1}, 0}}));
}

void chipTexture(Canvas& c) {
  // an angular stone chip, lit from the upper left
  cairo_t* cr = c.cr();
  const double m = c.width() / 2.0;
  Rng rng(0xC41);
  cairo_new_path(cr);
  for (int i = 0; i < 7; ++i) {
    // Corners are about 0.90 radians apart and each shifts by at most 0.2, so neighbours stay at
    // least 0.49 apart in order and the outline cannot cross itself. With m = 12 the radii run
    // from 7.4 to 11.4 pixels, inside the canvas.
    double a = i * 2 * M_PI / 7 + rng.range(-0.2, 0.2), r = m * rng.range(0.62, 0.95);
    // After cairo_new_path there is no current point, so the first line_to acts as a move_to and
    // the loop needs no special first corner.
    cairo_line_to(cr, m + r * std::cos(a), m + r * std::sin(a));
  }
  cairo_close_path(cr);
  // The stroke below reuses this path, which a plain cairo fill would clear; the last argument
  // keeps it.
  fillWith(cr, linear(0, 0, c.width(), c.height(), {{0, {1, 1, 1}}, {0.5, hex(0xD8D8D8)}, {1, hex(0x8A8A8A)}}), true);
  setRgb(cr, hex(0x505050), 0.9);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

void smokeTexture(Canvas& c) {
  const int s = c.width();
  const double m = s / 2.0;
  softLayer(c.cr(), s, s, 3, 1.0, [&](cairo_t* cr) {
    Rng rng(0x5303);
    for (int i = 0; i < 9; ++i) {
      // A puff reaches at most 0.38 + 0.45 = 0.83 of m from the centre, 26.6 of 32 pixels at size
      // 64, which leaves a margin for the softened edge.
      double a = i * 2 * M_PI / 9 + rng.range(-0.3, 0.3), d = m * rng.range(0.15, 0.38), r = m * rng.range(0.3, 0.45);
      double x = m + d * std::cos(a), y = m + d * std::sin(a);
      circle(cr, x, y, r);
      fillWith(cr, radial(x, y, 0, x, y, r, {{0, {1, 1, 1}, 0.9}, {0.7, {1, 1, 1}, 0.55}, {1, {1, 1, 1}, 0}}));
    }
  });
}

void starTexture(Canvas& c) {
  cairo_t* cr = c.cr();
  const double m = c.width() / 2.0;
  circle(cr, m, m, m);
  fillWith(cr, radial(m, m, 0, m, m, m, {{0, {1, 1, 1}, 0.7}, {0.5, {1, 1, 1}, 0.18}, {1, {1, 1, 1}, 0}}));
  // Painted after the halo so that it lies on top. At m = 16 the lowered centre is y = 16.96, and
  // 13.76 more gives 30.72, still within 32 pixels.
  roundStar(cr, m, m + m * 0.06, m * 0.86, m * 0.38, 5);
  fillWith(cr, radial(m, m, 0, m, m, m * 0.86, {{0, {1, 1, 1}}, {1, hex(0xE0E0E0)}}));
}

Rgba rgba(Rgb c, double a) { return {c.r, c.g, c.b, a}; }

// Angle 90 with variance 180 covers the full circle. stoneBurst and ghostBurst start from this Def
// and override only some fields, so changing maxParticles or duration here changes them too.
Def ballBurst(Rgb base) {
  Def d;
  d.maxParticles = 40;
  d.duration = 0.15;
  d.lifespan = 0.45;
  d.lifespanVariance = 0.15;
  d.angle = 90;
  d.angleVariance = 180;
  d.speed = 160;
  d.speedVariance = 60;
  d.gravityY = -320;
  d.startSize = 18;
  d.startSizeVariance = 6;
  d.finishSize = 5;
  d.finishSizeVariance = 3;
  d.startColor = rgba(lighten(base, 0.12), 1);
  d.startColorVariance = {0.06, 0.06, 0.06, 0};
  d.finishColor = rgba(lighten(base, 0.55), 0);
  d.texture = "particle_spark.png";
  return d;
}

// Falls harder than a ball burst (gravity -620 against -320) and shrinks less, from 14 to 10
// instead of 18 to 5. The rotation variances matter here because the chip, unlike the round spark,
// looks different when turned.
Def stoneBurst() {
  Def d = ballBurst(hex(0x9AA0A8));
  d.lifespan = 0.6;
  d.speed = 140;
  d.speedVariance = 50;
  d.gravityY = -620;
  d.startSize = 14;
  d.startSizeVariance = 5;
  d.finishSize = 10;
  d.finishSizeVariance = 3;
  d.rotationStartVariance = 180;
  d.rotationEndVariance = 360;
  d.startColorVariance = {0.08, 0.08, 0.08, 0};
  d.finishColor = rgba(hex(0x70757D), 0);
  d.texture = "particle_chip.png";
  return d;
}

Def ghostBurst() {
  // puffs that drift up and swell, like the ghost dissolving
  Def d = ballBurst(hex(0xD8DEFF));
  d.lifespan = 0.7;
  d.lifespanVariance = 0.2;
  d.speed = 90;
  d.speedVariance = 40;
  d.gravityY = 40;
  d.startSize = 20;
  // The start variance of 6 comes from ballBurst, so sizes go from 14..26 to 22..38.
  d.finishSize = 30;
  d.finishSizeVariance = 8;
  d.startColor = {0.88, 0.9, 1.0, 0.9};
  d.finishColor = {0.7, 0.74, 1.0, 0};
  return d;
}

Def gameOverBurst() {
  Def d;
  d.maxParticles = 220;
  d.duration = 0.8;
  d.lifespan = 1.3;
  d.lifespanVariance = 0.4;
  d.angle = 90;
  d.angleVariance = 180;
  d.speed = 300;
  d.speedVariance = 140;
  d.sourceVarianceX = 40;
  d.sourceVarianceY = 40;
  // With variance 40 this stays between -180 and -100, so its sign never flips. The tangential
  // value spans -20 to 140, which turns most puffs the same way.
  d.radialAccel = -140;
  d.radialAccelVariance = 40;
  d.tangentialAccel = 60;
  d.tangentialAccelVariance = 80;
  d.startSize = 80;
  d.startSizeVariance = 40;
  d.finishSize = 180;
  d.finishSizeVariance = 60;
  d.rotationStartVariance = 180;
  d.rotationEnd = 90;
  d.rotationEndVariance = 180;
  d.startColor = {0.55, 0.08, 0.35, 0.9};
  // Each variance keeps its channel within 0..1; alpha, for instance, starts between 0.8 and 1.0.
  d.startColorVariance = {0.2, 0.05, 0.15, 0.1};
  d.finishColor = {0.15, 0.02, 0.22, 0};
  d.finishColorVariance = {0.05, 0, 0.05, 0};
  d.texture = "particle_smoke.png";
  return d;
}

Def chestStars() {
  Def d;
  d.maxParticles = 70;
  d.duration = 0.35;
  d.lifespan = 1.1;
  d.lifespanVariance = 0.35;
  d.angle = 90;
  // Directions span 20 to 160 degrees, an upward fan that the negative gravity then bends down.
  d.angleVariance = 70;
  d.speed = 380;
  d.speedVariance = 120;
  d.sourceVarianceX = 30;
  d.sourceVarianceY = 10;
  d.gravityY = -520;
  d.startSize = 36;
  d.startSizeVariance = 14;
  d.finishSize = 12;
  d.finishSizeVariance = 6;
  d.rotationStartVariance = 180;
  d.rotationEnd = 360;
  d.rotationEndVariance = 270;
  d.startColor = {1, 0.86, 0.3, 1};
  d.startColorVariance = {0, 0.08, 0.2, 0};
  d.finishColor = {1, 0.95, 0.65, 0};
  d.blendSource = 770;
  d.blendDestination = 1;  // additive: the stars glow over the popup
  d.texture = "particle_star.png";
  return d;
}

}  // namespace

void writeBursts(const Context& ctx) {
  struct Tex {
    const char* path;
    int size;
    void (*draw)(Canvas&);
  };
  // The draw functions take their centre from the width alone, so each canvas must be square.
  // Definitions name a texture by bare file name, so these names must match the texture fields
  // above, and each image goes in the same folder as the plists that use it.
  for (Tex t : {Tex{"bubble/particle_spark.png", 32, sparkTexture}, Tex{"bubble/particle_chip.png", 24, chipTexture},
                Tex{"bubble/particle_smoke.png", 64, smokeTexture}, Tex{"ui/particle_star.png", 32, starTexture}}) {
    Canvas c(t.size, t.size);
    t.draw(c);
    c.savePng(prepare(ctx, t.path));
  }
  // The number in the file name is the ball's index: 0 to 6 are the plain colours, 7 stone and 8
  // ghost.
  for (int k = 0; k <= 6; ++k)
    write(prepare(ctx, "bubble/baozha_" + std::to_string(k) + ".plist"), ballBurst(ball::plainColour(k).base));
  write(prepare(ctx, "bubble/baozha_7.plist"), stoneBurst());
  write(prepare(ctx, "bubble/baozha_8.plist"), ghostBurst());
  write(prepare(ctx, "bubble/over.plist"), gameOverBurst());
  write(prepare(ctx, "ui/star.plist"), chestStars());
}

}  // namespace assetgen::particle
