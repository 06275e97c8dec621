// The special kinds. Each has to read at a glance on a crowded board, so each gets one strong silhouette
// or colour idea (stone, ghost, coin, bomb, rainbow, rocket, dragon, bolt, ice, spikes, skull, arrows).
#include <array>
#include <cmath>
#include <tuple>

#include "bubble_art.h"

namespace assetgen::ball {

using namespace paint;

namespace {

// Paints the special ball kinds onto a cairo context that the caller supplies. drawSpecial is the
// only way in from outside: it picks one painter by number, and that painter builds its picture
// from back to front, so later shapes hide the roots and seams of earlier ones. The painters share
// no data of their own, but the context carries its path, clip, transform, line width, cap and
// join from one step to the next. A step therefore depends on what the steps before it left set,
// and reordering calls can change the picture.
constexpr double C = kCentre;
constexpr double R = kRadius;

// With preserve the path survives, so one shape can be stroked twice: a wide dark line, then a
// narrow light one on top. Widths 4.0 and 2.2, for example, leave a dark border of 0.9 on each
// side. Without it the path is used up and the next shape starts fresh. Cap and join are whatever
// the context holds at the time.
void strokeRgb(cairo_t* cr, Rgb c, double a, double w, bool preserve = false) {
  setRgb(cr, c, a);
  cairo_set_line_width(cr, w);
  if (preserve) cairo_stroke_preserve(cr);
  else cairo_stroke(cr);
}

// ---- 7: stone block ------------------------------------------------------------------------------
void drawStone(cairo_t* cr) {
  // One generator with a constant seed feeds the outline, the speckles and the moss in turn.
  // Adding or removing a draw in one of them shifts the values that all later ones receive.
  Rng rng(7007);
  cairo_new_path(cr);
  const int n = 22;
  double rr[n];
  // Each corner lies between R - 2.0 and R - 0.4, so the edge is rough but no corner reaches past
  // the ball radius.
  for (int i = 0; i < n; ++i) rr[i] = R - 0.4 - rng.range(0, 1.6);
  for (int i = 0; i < n; ++i) {
    double a = i * 2 * M_PI / n;
    cairo_line_to(cr, C + rr[i] * std::cos(a), C + rr[i] * std::sin(a));
  }
  cairo_close_path(cr);
  const Rgb stone = hex(0x8E939C);
  fillWith(cr, radial(C - 9, C - 11, 0, C - 3, C - 3, R * 1.2,
                      {{0, hex(0xD2D6DC)}, {0.35, stone}, {0.85, hex(0x5C616B)}, {1, hex(0x41454D)}}),
           true);
  cairo_save(cr);
  // The clip keeps the path for the outline stroke that follows. The stroke is centred on the
  // edge, so the clip cuts off its outer half and 1.1 of the 2.2 width shows. Facets, speckles,
  // cracks and moss stay inside the stone until the restore.
  cairo_clip_preserve(cr);
  strokeRgb(cr, hex(0x2F3238), 0.9, 2.2);
  // Chiselled facets: flat lighter and darker planes give the block its carved look.
  struct Facet { double a0, a1, light; };
  // The sign of light picks white or black and its size is the opacity, so -0.18 becomes black at
  // 0.18. Angles grow clockwise because y points down: the two negative ranges are lit planes at
  // the top, the two positive ones shaded planes at the bottom.
  for (Facet f : {Facet{-2.6, -1.5, 0.28}, Facet{-1.1, -0.2, 0.12}, Facet{0.6, 1.6, -0.18}, Facet{2.0, 2.9, -0.1}}) {
    // The wedge starts 9 units out along its middle angle instead of at the centre, so the facets
    // do not meet in one point. Its arc at R + 2 overshoots the edge and leaves the trimming to
    // the clip.
    cairo_move_to(cr, C + 9 * std::cos((f.a0 + f.a1) / 2), C + 9 * std::sin((f.a0 + f.a1) / 2));
    cairo_arc(cr, C, C, R + 2, f.a0, f.a1);
    cairo_close_path(cr);
    if (f.light > 0) setRgb(cr, {1, 1, 1}, f.light);
    else setRgb(cr, {0, 0, 0}, -f.light);
    cairo_fill(cr);
  }
  // speckles
  for (int i = 0; i < 40; ++i) {
    // The square root spreads the speckles evenly by area. A draw of 0.25 gives half the radius,
    // and the inner half of the radius holds a quarter of the area. Without it they would crowd
    // the centre.
    double a = rng.range(0, 2 * M_PI), d = std::sqrt(rng.uniform()) * (R - 3);
    circle(cr, C + d * std::cos(a), C + d * std::sin(a), rng.range(0.4, 1.1));
    setRgb(cr, rng.chance(0.5) ? hex(0x3E424A) : hex(0xE8EBEE), rng.range(0.25, 0.55));
    cairo_fill(cr);
  }
  // cracks, each with a lit lower edge
  auto crack = [&](std::initializer_list<std::pair<double, double>> pts) {
    // Stroking uses up the path, so each pass builds it again. The second pass lies 0.9 lower and
    // is thinner, which leaves a light line under the dark one.
    for (int pass = 0; pass < 2; ++pass) {
      bool first = true;
      for (auto [x, y] : pts) {
        if (first) cairo_move_to(cr, x, y + pass * 0.9);
        else cairo_line_to(cr, x, y + pass * 0.9);
        first = false;
      }
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      if (pass == 0) strokeRgb(cr, hex(0x23262B), 0.95, 1.5);
      else strokeRgb(cr, hex(0xE6E9ED), 0.45, 0.8);
    }
  };
  crack({{8, 20}, {16, 24}, {20, 21}, {27, 28}, {26, 34}, {31, 39}});
  // Starts at the third point of the crack above, so the two read as one crack that forks. Moving
  // that point means changing both lists.
  crack({{20, 21}, {22, 14}, {19, 8}});
  crack({{42, 44}, {38, 38}, {44, 33}, {51, 34}});
  // moss tuft at the bottom
  for (int i = 0; i < 9; ++i) {
    // Dots step 2.6 to the right while even the smallest is 4.4 wide, so they tend to run together
    // into one clump along a shallow sine wave.
    double x = 14 + i * 2.6 + rng.range(-0.6, 0.6), y = 49 + 2.5 * std::sin(i * 0.7) + rng.range(-0.5, 0.5);
    circle(cr, x, y, rng.range(2.2, 3.4));
    setRgb(cr, mix(hex(0x4D8A2E), hex(0x7CC043), rng.uniform()), 0.95);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  ballShine(cr, C, C, R, 0.45);
}

// ---- 8: ghost ------------------------------------------------------------------------------------
void drawGhost(cairo_t* cr) {
  // A soap-bubble shell: clear in the middle, coloured at the rim, so it looks like something a shot
  // can fly through.
  circle(cr, C, C, R - 0.5);
  fillWith(cr, radial(C, C, 0, C, C, R,
                      {{0, hex(0xEFF4FF), 0.28}, {0.7, hex(0xC9D6FF), 0.45}, {0.92, hex(0xA8B4F2), 0.8},
                       {1, hex(0x7C86D6), 0.95}}));
  // iridescent rim
  const Rgb rim[] = {hex(0xFF8AD8), hex(0x8AE8FF), hex(0xFFF08A), hex(0xB68AFF)};
  for (int i = 0; i < 4; ++i) {
    // cairo_arc draws a line from the current point to its start if there is one, so the path is
    // emptied first. Each arc covers 1.05 of the 1.57 radians in its quarter, which leaves gaps
    // between the four colours.
    cairo_new_path(cr);
    cairo_arc(cr, C, C, R - 2.6, i * M_PI / 2 + 0.25, i * M_PI / 2 + 1.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeRgb(cr, rim[i], 0.75, 2.0);
  }
  circle(cr, C, C, R - 0.7);
  strokeRgb(cr, hex(0x5A62B8), 0.8, 1.3);
  // the ghost
  cairo_save(cr);
  // From here to the restore, coordinates are relative to a point 1 below the ball's centre. The
  // shine after the restore uses C again and would land in the wrong place if the transform were
  // still active.
  cairo_translate(cr, C, C + 1);
  auto ghost = [&](double dy) {
    // Builds the outline only and leaves painting to the caller, so the same shape serves as a
    // shadow 1.5 lower and then as the body. The arc from pi to 2 pi passes over the top because y
    // points down.
    cairo_new_path(cr);
    cairo_move_to(cr, -13, 12 + dy);
    cairo_line_to(cr, -13, -2 + dy);
    cairo_arc(cr, 0, -2 + dy, 13, M_PI, 2 * M_PI);
    cairo_line_to(cr, 13, 12 + dy);
    // wavy hem
    for (int i = 0; i < 4; ++i) {
      // Four waves of 6.5 span the 26 units from x = 13 back to -13. Both control points lie at
      // 16, so each wave dips to 15, three quarters of the way from 12.
      double x0 = 13 - i * 6.5;
      cairo_curve_to(cr, x0 - 1.5, 16 + dy, x0 - 5, 16 + dy, x0 - 6.5, 12 + dy);
    }
    cairo_close_path(cr);
  };
  ghost(1.5);
  setRgb(cr, hex(0x6B74C8), 0.45);
  cairo_fill(cr);
  ghost(0);
  fillWith(cr, linear(0, -15, 0, 16, {{0, {1, 1, 1}, 0.98}, {1, hex(0xDDE3FF), 0.9}}), true);
  strokeRgb(cr, hex(0x5A62B8), 0.7, 1.0);
  // eyes and a little "o" mouth
  for (double ex : {-5.0, 5.0}) {
    ellipse(cr, ex, -2.5, 2.3, 3.2);
    setRgb(cr, hex(0x2B2F6B));
    cairo_fill(cr);
    circle(cr, ex + 0.8, -3.6, 0.9);
    setRgb(cr, {1, 1, 1});
    cairo_fill(cr);
  }
  ellipse(cr, 0, 5, 2.0, 2.4);
  setRgb(cr, hex(0x2B2F6B), 0.85);
  cairo_fill(cr);
  for (double ex : {-8.5, 8.5}) {
    ellipse(cr, ex, 3, 2.2, 1.3);
    setRgb(cr, hex(0xFF9AC8), 0.6);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  ballShine(cr, C, C, R, 0.9);
}

// ---- 9: gold coin --------------------------------------------------------------------------------
void drawGold(cairo_t* cr) {
  circle(cr, C, C, R);
  fillWith(cr, radial(C - 9, C - 10, 0, C, C, R * 1.1,
                      {{0, hex(0xFFF6B0)}, {0.4, hex(0xFFD43A)}, {0.85, hex(0xE39A12)}, {1, hex(0xA8640A)}}));
  // reeded edge
  cairo_save(cr);
  // The ticks, 7.5 degrees apart, gather in one path and are stroked once. They end at R - 4.2,
  // just outside the face's outline, which reaches R - 4.9, so the face painted later does not
  // cover them.
  for (int i = 0; i < 48; ++i) {
    double a = i * 2 * M_PI / 48;
    cairo_move_to(cr, C + (R - 4.2) * std::cos(a), C + (R - 4.2) * std::sin(a));
    cairo_line_to(cr, C + (R - 1.2) * std::cos(a), C + (R - 1.2) * std::sin(a));
  }
  strokeRgb(cr, hex(0x9A5C08), 0.45, 0.9);
  cairo_restore(cr);
  // The inset of 0.7 is half the line width, so the outer edge of the outline lands exactly on R.
  // The other rims drawn at R - 0.7 with width 1.4 work the same way.
  circle(cr, C, C, R - 0.7);
  strokeRgb(cr, hex(0x8A5006), 0.9, 1.4);
  // recessed face
  circle(cr, C, C, R - 5.5);
  // This gradient runs from dark at the top to light at the bottom, against the light upper left
  // of the rim, and that reversal makes the face look sunken.
  fillWith(cr, linear(C, C - R, C, C + R, {{0, hex(0xE8A51C)}, {0.5, hex(0xFFCC2E)}, {1, hex(0xFFE680)}}), true);
  strokeRgb(cr, hex(0xA0640A), 0.8, 1.2);
  circle(cr, C, C, R - 7.0);
  strokeRgb(cr, hex(0xFFF2A8), 0.7, 0.9);
  // embossed coin mark: a crown, the game's "gold" sign, so it cannot be taken for the yellow star ball
  auto crown = [&](double dx, double dy) {
    // Only lays down the path, shifted by dx and dy. It is filled once 1.2 lower as a shadow and
    // then again in place.
    cairo_new_path(cr);
    cairo_move_to(cr, C - 12 + dx, C + 8 + dy);
    cairo_line_to(cr, C - 13 + dx, C - 6 + dy);
    cairo_line_to(cr, C - 6 + dx, C + 0.5 + dy);
    cairo_line_to(cr, C + dx, C - 10 + dy);
    cairo_line_to(cr, C + 6 + dx, C + 0.5 + dy);
    cairo_line_to(cr, C + 13 + dx, C - 6 + dy);
    cairo_line_to(cr, C + 12 + dx, C + 8 + dy);
    cairo_close_path(cr);
  };
  crown(0, 1.2);
  setRgb(cr, hex(0x9A5A06), 0.7);
  cairo_fill(cr);
  crown(0, 0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  fillWith(cr, linear(C, C - 10, C, C + 8, {{0, hex(0xFFFCE0)}, {1, hex(0xFFD95A)}}), true);
  strokeRgb(cr, hex(0x9A5A06), 0.9, 1.1);
  for (double x : {-13.0, 0.0, 13.0}) {
    // The jewels sit just above the crown's points: the middle point is at C - 10 and its jewel at
    // C - 11.5, the outer points are at C - 6 and theirs at C - 7.2. Changing the crown's peaks
    // means changing these too.
    circle(cr, C + x, C + (x == 0 ? -11.5 : -7.2), 2.0);
    setRgb(cr, hex(0xFFFCE0));
    cairo_fill_preserve(cr);
    strokeRgb(cr, hex(0x9A5A06), 0.9, 0.9);
  }
  cairo_rectangle(cr, C - 12, C + 9.5, 24, 3.2);
  setRgb(cr, hex(0xFFF0B0));
  cairo_fill_preserve(cr);
  strokeRgb(cr, hex(0x9A5A06), 0.9, 0.9);
  ballShine(cr, C, C, R, 0.95);
  // glints
  for (auto [x, y, s] : {std::tuple{44.0, 14.0, 4.5}, std::tuple{14.5, 42.0, 2.8}}) {
    star(cr, x, y, s, s * 0.22, 4);
    setRgb(cr, {1, 1, 1}, 0.95);
    cairo_fill(cr);
  }
}

// ---- 10: long aiming line booster icon ----------------------------------------------------------
void drawAimIcon(cairo_t* cr) {
  circle(cr, C, C, R);
  fillWith(cr, radial(C - 8, C - 10, 0, C, C, R * 1.05,
                      {{0, hex(0xC8F2FF)}, {0.45, hex(0x5CC8F5)}, {0.9, hex(0x1F83D6)}, {1, hex(0x155FA8)}}));
  circle(cr, C, C, R - 0.7);
  strokeRgb(cr, hex(0x0E4A8A), 0.95, 1.4);
  circle(cr, C, C, R - 3.2);
  strokeRgb(cr, {1, 1, 1}, 0.55, 1.2);
  // the dotted aim, growing towards the target
  const double x0 = 15, y0 = 44, x1 = 38.5, y1 = 19.5;
  for (int i = 1; i <= 5; ++i) {
    // Dividing by 6 with i from 1 to 5 leaves both ends free for the ball and the crosshair.
    double t = i / 6.0;
    // The sine term lifts the dots off the straight line, by the full 4 units halfway. For i = 3,
    // t is 0.5 and the dot lands at 26.75, 27.75 instead of 26.75, 31.75.
    double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t - 4 * std::sin(t * M_PI);
    circle(cr, x, y, 1.3 + 0.25 * i);
    setRgb(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    strokeRgb(cr, hex(0x0E4A8A), 0.6, 0.8);
  }
  // the ball at the start
  ballBody(cr, x0 - 1, y0 + 1, 7.2, hex(0xFFC81E));
  ballShine(cr, x0 - 1, y0 + 1, 7.2);
  // crosshair
  circle(cr, x1 + 1, y1 - 1, 8.6);
  // The path is kept so that the narrower red line can follow on the same circle, leaving 0.8 of
  // dark border on both sides.
  strokeRgb(cr, hex(0x7A0A14), 0.9, 4.0, true);
  strokeRgb(cr, hex(0xFF3B47), 1.0, 2.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 4; ++i) {
    double a = i * M_PI / 2;
    // Each tick runs from 5 to 12 units out and so crosses the ring at 8.6. All four are stroked
    // as one path, first dark and wide, then white and narrow.
    cairo_move_to(cr, x1 + 1 + 5 * std::cos(a), y1 - 1 + 5 * std::sin(a));
    cairo_line_to(cr, x1 + 1 + 12 * std::cos(a), y1 - 1 + 12 * std::sin(a));
  }
  strokeRgb(cr, hex(0x7A0A14), 0.9, 3.4, true);
  strokeRgb(cr, {1, 1, 1}, 1.0, 1.6);
  circle(cr, x1 + 1, y1 - 1, 2.0);
  setRgb(cr, hex(0xFF3B47));
  cairo_fill(cr);
  ballShine(cr, C, C, R, 0.55);
}

// ---- 11: bomb ------------------------------------------------------------------------------------
void drawBomb(cairo_t* cr) {
  // The body sits low and to the left, which frees the upper right corner for the cap, fuse and
  // spark.
  const double bx = 27, by = 33, br = 22.5;
  // fuse rope first so the cap covers its root
  cairo_move_to(cr, bx + 14, by - 17);
  cairo_curve_to(cr, bx + 19, by - 24, bx + 15, by - 26, bx + 21, by - 31);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  strokeRgb(cr, hex(0x4A2E12), 1.0, 4.0, true);
  strokeRgb(cr, hex(0xC89A5A), 1.0, 2.2);
  circle(cr, bx, by, br);
  fillWith(cr, radial(bx - 8, by - 9, 0, bx - 2, by - 2, br * 1.15,
                      {{0, hex(0x8A93B8)}, {0.3, hex(0x3C4266)}, {0.8, hex(0x1A1D33)}, {1, hex(0x0B0C18)}}));
  circle(cr, bx, by, br - 0.7);
  strokeRgb(cr, hex(0x05060C), 0.9, 1.4);
  // metal cap
  cairo_save(cr);
  // Moves the origin to the cap's middle and turns it by 45 degrees, so the cap can be given as an
  // upright rectangle that points out along the fuse. Its gradient is given in the same turned
  // coordinates and tilts with it.
  cairo_translate(cr, bx + 13.5, by - 16);
  cairo_rotate(cr, M_PI / 4);
  roundRect(cr, -6, -4.5, 12, 8, 2);
  fillWith(cr, linear(-6, 0, 6, 0, {{0, hex(0x5E6478)}, {0.45, hex(0xD8DCE8)}, {1, hex(0x4A4F60)}}), true);
  strokeRgb(cr, hex(0x15171F), 1.0, 1.1);
  cairo_restore(cr);
  // shine (bombs are hard and glossy)
  ellipse(cr, bx - 8, by - 10, 8, 4.6, -0.6);
  fillWith(cr, linear(bx - 8, by - 15, bx - 8, by - 5, {{0, {1, 1, 1}, 0.85}, {1, {1, 1, 1}, 0.05}}));
  circle(cr, bx + 9, by + 11, 2.4);
  setRgb(cr, {1, 1, 1}, 0.25);
  cairo_fill(cr);
  // the spark
  const double sx = 48.5, sy = 8.5;
  circle(cr, sx, sy, 8.5);
  // The last stop has opacity 0, so the glow fades out without a visible edge. It also covers the
  // end of the fuse at 48, 2.
  fillWith(cr, radial(sx, sy, 0, sx, sy, 8.5, {{0, hex(0xFFF8C0), 0.95}, {0.5, hex(0xFFA020), 0.55}, {1, hex(0xFF5010), 0}}));
  star(cr, sx, sy, 8, 2.6, 8, 0.2);
  setRgb(cr, hex(0xFFD23A));
  cairo_fill(cr);
  star(cr, sx, sy, 4.8, 1.6, 4, 0.5);
  setRgb(cr, {1, 1, 1});
  cairo_fill(cr);
}

// ---- 12: rainbow colour ball ---------------------------------------------------------------------
void drawRainbow(cairo_t* cr) {
  // The first hue is repeated at the end so that the wheel closes without a jump, and so that k +
  // 1 below stays in range.
  const Rgb hues[] = {hex(0xFF3B47), hex(0xFF8A1E), hex(0xFFD21E), hex(0x4CCB34),
                      hex(0x1CC6E8), hex(0x4A6BF0), hex(0xB048E6), hex(0xFF3B47)};
  cairo_save(cr);
  circle(cr, C, C, R);
  cairo_clip(cr);
  // a smooth colour wheel out of thin wedges, twisted a little so it reads as a swirl
  const int steps = 120;
  for (int i = 0; i < steps; ++i) {
    double t = static_cast<double>(i) / steps;
    // Splits the turn into seven blends. Step 60 gives t = 0.5 and t * 7 = 3.5, so it mixes
    // entries 3 and 4 equally. The last step, 119, gives 6.94, so k is at most 6.
    int k = static_cast<int>(t * 7);
    Rgb c = mix(hues[k], hues[k + 1], t * 7 - k);
    // The far side lies at i + 1.5 instead of i + 1, so each wedge reaches half a step under the
    // next. Wedges that merely touched would show thin seams from edge smoothing.
    double a0 = t * 2 * M_PI, a1 = (i + 1.5) * 2 * M_PI / steps;
    cairo_move_to(cr, C, C);
    for (int j = 0; j <= 6; ++j) {
      // Follows the wedge's side outwards in seven points, turning further with distance up to
      // 0.55 radians, and the loop below returns along the other side. The 1.1 factor carries the
      // straight outer edge past the ball, where the clip removes it.
      double d = R * 1.1 * j / 6.0, tw = 0.55 * j / 6.0;
      cairo_line_to(cr, C + d * std::cos(a0 + tw), C + d * std::sin(a0 + tw));
    }
    for (int j = 6; j >= 0; --j) {
      double d = R * 1.1 * j / 6.0, tw = 0.55 * j / 6.0;
      cairo_line_to(cr, C + d * std::cos(a1 + tw), C + d * std::sin(a1 + tw));
    }
    cairo_close_path(cr);
    setRgb(cr, c);
    cairo_fill(cr);
  }
  // sphere shading over the wheel
  circle(cr, C, C, R);
  // Opacity falls to 0 at three quarters of the way out, so the plain hues show there between the
  // white highlight and the dark rim.
  fillWith(cr, radial(C - 9, C - 10, 0, C, C, R,
                      {{0, {1, 1, 1}, 0.8}, {0.35, {1, 1, 1}, 0.25}, {0.75, {0, 0, 0}, 0.0}, {1, {0, 0, 0}, 0.38}}));
  cairo_restore(cr);
  circle(cr, C, C, R - 0.7);
  strokeRgb(cr, hex(0x5A2A78), 0.85, 1.4);
  // sparkle in the middle
  star(cr, C, C, 12.5, 3.2, 4, 0);
  setRgb(cr, hex(0x6A3A90), 0.35);
  cairo_fill(cr);
  star(cr, C, C - 0.8, 12, 3.0, 4, 0);
  setRgb(cr, {1, 1, 1});
  cairo_fill(cr);
  star(cr, C + 10, C + 9, 4.5, 1.3, 4, 0);
  setRgb(cr, {1, 1, 1}, 0.9);
  cairo_fill(cr);
  ballShine(cr, C, C, R, 0.9);
}

// ---- 13: rocket ----------------------------------------------------------------------------------
void drawRocket(cairo_t* cr) {
  // soft round backing so the rocket still sits in a ball-sized cell
  circle(cr, C, C, R - 0.5);
  fillWith(cr, radial(C - 6, C - 8, 0, C, C, R,
                      {{0, hex(0xFFFFFF), 0.95}, {0.5, hex(0xD2EEFF), 0.8}, {0.9, hex(0x7CC4F2), 0.75}, {1, hex(0x4A98D8), 0.9}}));
  circle(cr, C, C, R - 1.0);
  strokeRgb(cr, hex(0x2A6AA8), 0.8, 1.2);
  cairo_save(cr);
  // The rocket is drawn upright around the origin, with its nose at y = -27 and its flame tip at y
  // = 31. Turned by 45 degrees, those 31 units take only about 21.9 on each axis, so it can be
  // longer than it could be upright.
  cairo_translate(cr, C, C);
  cairo_rotate(cr, M_PI / 4);  // pointing up and to the right, as if already flying
  // flame
  cairo_move_to(cr, -6.5, 14);
  cairo_curve_to(cr, -7, 22, -2, 25, 0, 31);
  cairo_curve_to(cr, 2, 25, 7, 22, 6.5, 14);
  cairo_close_path(cr);
  fillWith(cr, linear(0, 14, 0, 31, {{0, hex(0xFFF4A0)}, {0.45, hex(0xFFA81E)}, {1, hex(0xFF4A10), 0.2}}));
  cairo_move_to(cr, -3.2, 14);
  cairo_curve_to(cr, -3.5, 19, -1, 21, 0, 24);
  cairo_curve_to(cr, 1, 21, 3.5, 19, 3.2, 14);
  cairo_close_path(cr);
  setRgb(cr, {1, 1, 1}, 0.9);
  cairo_fill(cr);
  // fins
  for (double s : {-1.0, 1.0}) {
    // The sign s mirrors both the outline and the gradient, so the brighter red lies next to the
    // body on both sides. The inner corners fall within the body, which is painted later and hides
    // the joins.
    cairo_move_to(cr, s * 7, 2);
    cairo_curve_to(cr, s * 14, 6, s * 15, 11, s * 14.5, 17);
    cairo_line_to(cr, s * 6, 13);
    cairo_close_path(cr);
    fillWith(cr, linear(s * 6, 0, s * 15, 0, {{0, hex(0xE0202C)}, {1, hex(0x9A0E18)}}), true);
    strokeRgb(cr, hex(0x4A060C), 1.0, 1.1);
  }
  // body
  cairo_move_to(cr, 0, -27);
  cairo_curve_to(cr, 9, -20, 9.5, -6, 8, 14);
  cairo_line_to(cr, -8, 14);
  cairo_curve_to(cr, -9.5, -6, -9, -20, 0, -27);
  cairo_close_path(cr);
  fillWith(cr, linear(-9, 0, 9, 0, {{0, hex(0xB8C0D0)}, {0.35, hex(0xFFFFFF)}, {0.7, hex(0xE2E6EE)}, {1, hex(0x8A92A6)}}),
           true);
  strokeRgb(cr, hex(0x2A2E3A), 1.0, 1.2);
  // red nose
  cairo_save(cr);
  // This repeats the body outline because the stroke above used the path up. As a clip it trims
  // the two red rectangles to the hull, so any change to the body's curve has to be made here as
  // well.
  cairo_move_to(cr, 0, -27);
  cairo_curve_to(cr, 9, -20, 9.5, -6, 8, 14);
  cairo_line_to(cr, -8, 14);
  cairo_curve_to(cr, -9.5, -6, -9, -20, 0, -27);
  cairo_clip(cr);
  cairo_rectangle(cr, -12, -30, 24, 13);
  fillWith(cr, linear(-9, 0, 9, 0, {{0, hex(0xB0101C)}, {0.35, hex(0xFF5A60)}, {1, hex(0x8A0C16)}}));
  cairo_rectangle(cr, -12, 9, 24, 6);
  fillWith(cr, linear(-9, 0, 9, 0, {{0, hex(0xB0101C)}, {0.35, hex(0xFF5A60)}, {1, hex(0x8A0C16)}}));
  cairo_restore(cr);
  // These seams mark the lower edge of the nose, -30 + 13 = -17, and the upper edge of the tail
  // band at 9. They are drawn after the clip is gone so that it does not cut their ends.
  cairo_move_to(cr, -8.6, -17);
  cairo_line_to(cr, 8.6, -17);
  cairo_move_to(cr, -8.2, 9);
  cairo_line_to(cr, 8.2, 9);
  strokeRgb(cr, hex(0x2A2E3A), 0.8, 1.0);
  // window
  circle(cr, 0, -5, 4.6);
  fillWith(cr, radial(-1.5, -6.5, 0, 0, -5, 4.6, {{0, hex(0xD8F6FF)}, {0.5, hex(0x3AB8F0)}, {1, hex(0x1460A8)}}), true);
  strokeRgb(cr, hex(0x2A2E3A), 1.0, 1.6);
  circle(cr, -1.5, -6.6, 1.3);
  setRgb(cr, {1, 1, 1}, 0.9);
  cairo_fill(cr);
  // centre fin
  cairo_rectangle(cr, -1.2, 5, 2.4, 12);
  setRgb(cr, hex(0xB0101C));
  cairo_fill_preserve(cr);
  strokeRgb(cr, hex(0x4A060C), 1.0, 0.8);
  cairo_restore(cr);
}

// ---- 14: water dragon ----------------------------------------------------------------------------
void drawDragon(cairo_t* cr) {
  // The head is moved down and spans y from 9 to 56, which leaves the space above it for antlers
  // that rise to y = 2.
  const double hx = C, hy = 32.5, hr = 23.5;
  const Rgb scale = hex(0x1C9BE6);
  // Set once for the whole picture. The antlers, brows, mouth and whiskers below all rely on these
  // rounded ends and corners.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // branched golden antlers: what makes it a dragon and not any horned beast
  for (double s : {-1.0, 1.0}) {
    for (int pass = 0; pass < 2; ++pass) {
      // The three branches go into one path per pass. The dark stroke is finished for the whole
      // antler before the gold one starts, so no dark border cuts across the forks.
      cairo_move_to(cr, hx + s * 7, hy - 18);
      cairo_curve_to(cr, hx + s * 9, hy - 24, hx + s * 12, hy - 27, hx + s * 14.5, hy - 30.5);
      cairo_move_to(cr, hx + s * 9.6, hy - 24.2);
      cairo_curve_to(cr, hx + s * 13, hy - 24, hx + s * 16, hy - 25, hx + s * 19.5, hy - 27.5);
      cairo_move_to(cr, hx + s * 8.2, hy - 21);
      cairo_line_to(cr, hx + s * 4.6, hy - 26);
      if (pass == 0) strokeRgb(cr, hex(0x7A4A06), 1.0, 4.8);
      else strokeRgb(cr, hex(0xFFD75A), 1.0, 2.6);
    }
  }
  // side fins
  for (double s : {-1.0, 1.0}) {
    // The corners nearest the head lie about 21 units from its centre, inside its radius of 23.5.
    // The head is painted after the fins and covers them.
    cairo_move_to(cr, hx + s * 19, hy - 10);
    cairo_curve_to(cr, hx + s * 25, hy - 15, hx + s * 28.5, hy - 11, hx + s * 28.5, hy - 5);
    cairo_line_to(cr, hx + s * 25.5, hy - 6.5);
    cairo_line_to(cr, hx + s * 27.5, hy + 0.5);
    cairo_line_to(cr, hx + s * 21, hy + 1);
    cairo_close_path(cr);
    fillWith(cr, linear(hx + s * 19, hy, hx + s * 28, hy, {{0, hex(0x8AF0F4)}, {1, hex(0x2AB6D0)}}), true);
    strokeRgb(cr, hex(0x0B4A7A), 1.0, 1.0);
  }
  // crest along the crown
  for (int i = -1; i <= 1; ++i) {
    // The middle spike rises to y = 3.5 and the outer two stop 1.8 lower. Their feet lie 2.5 below
    // the top of the head, so the head painted next hides them.
    double x = hx + i * 4.8, top = hy - hr - 5.5 + std::abs(i) * 1.8;
    cairo_move_to(cr, x - 2.8, hy - hr + 2.5);
    cairo_line_to(cr, x, top);
    cairo_line_to(cr, x + 2.8, hy - hr + 2.5);
    cairo_close_path(cr);
    fillWith(cr, linear(x, top, x, hy - hr + 3, {{0, hex(0xC8FCFF)}, {1, hex(0x3ACBE0)}}), true);
    strokeRgb(cr, hex(0x0B4A7A), 1.0, 1.0);
  }
  ballBody(cr, hx, hy, hr, scale);
  cairo_save(cr);
  // Scales and water are limited to this circle, which leaves the outermost 1.4 of the head
  // uncovered.
  circle(cr, hx, hy, hr - 1.4);
  cairo_clip(cr);
  // scales on the crown
  for (int row = 0; row < 2; ++row)
    for (int i = -3; i <= 3; ++i) {
      // The second row is shifted by 3, half the spacing of 6, so the scales interlock like roof
      // tiles.
      double x = hx + i * 6 + (row % 2) * 3, y = hy - 19 + row * 4.5;
      cairo_new_path(cr);
      cairo_arc(cr, x, y, 3.2, 0.1, M_PI - 0.1);
      strokeRgb(cr, lighten(scale, 0.5), 0.6, 0.9);
    }
  // curling water along the bottom: its element
  cairo_new_path(cr);
  cairo_move_to(cr, hx - hr, hy + 17);
  for (int i = 0; i < 4; ++i) {
    // Four waves of 12 make 48, one more than the head's width of 47. The last one passes the
    // right side by 1, and the clip hides the excess.
    double x0 = hx - hr + i * 12;
    cairo_curve_to(cr, x0 + 4, hy + 12, x0 + 10, hy + 12, x0 + 12, hy + 17);
  }
  cairo_line_to(cr, hx + hr, hy + hr);
  cairo_line_to(cr, hx - hr, hy + hr);
  cairo_close_path(cr);
  fillWith(cr, linear(hx, hy + 12, hx, hy + hr, {{0, hex(0xE8FCFF), 0.95}, {0.4, hex(0x6ADAF2), 0.9}, {1, hex(0x1A8AD0), 0.9}}));
  cairo_restore(cr);
  // snout
  ellipse(cr, hx, hy + 6.5, 11, 7.6);
  fillWith(cr, linear(hx, hy - 1, hx, hy + 14, {{0, hex(0xD8FCFF)}, {1, hex(0x86DEEE)}}), true);
  strokeRgb(cr, hex(0x0B5A8A), 0.95, 1.1);
  for (double s : {-1.0, 1.0}) {
    cairo_new_path(cr);
    // Both nostrils sweep 1.6 pi and stay open. Each starts on the side facing the middle of the
    // snout: at angle pi on the right one, at 0 on the left one.
    cairo_arc(cr, hx + s * 4, hy + 3.6, 1.7, s > 0 ? M_PI : 0, s > 0 ? 2.6 * M_PI : 1.6 * M_PI);
    strokeRgb(cr, hex(0x0B4A7A), 1.0, 1.2);
  }
  // grin with two fangs
  cairo_move_to(cr, hx - 7, hy + 8.8);
  cairo_curve_to(cr, hx - 3, hy + 11.6, hx + 3, hy + 11.6, hx + 7, hy + 8.8);
  strokeRgb(cr, hex(0x0B3A6A), 1.0, 1.3);
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, hx + s * 4.8, hy + 10);
    cairo_line_to(cr, hx + s * 3.2, hy + 13.8);
    cairo_line_to(cr, hx + s * 2.4, hy + 10.6);
    cairo_close_path(cr);
    setRgb(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    strokeRgb(cr, hex(0x0B3A6A), 1.0, 0.7);
  }
  // eyes with golden irises
  for (double s : {-1.0, 1.0}) {
    ellipse(cr, hx + s * 8, hy - 7, 5.0, 5.4);
    setRgb(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    strokeRgb(cr, hex(0x0B3A6A), 1.0, 1.1);
    circle(cr, hx + s * 7.4, hy - 6.4, 3.4);
    fillWith(cr, radial(hx + s * 7.4, hy - 6.4, 0, hx + s * 7.4, hy - 6.4, 3.4, {{0, hex(0xFFE86A)}, {1, hex(0xE89A10)}}));
    ellipse(cr, hx + s * 7.4, hy - 6.4, 1.3, 2.8);
    setRgb(cr, hex(0x0A1A3A));
    cairo_fill(cr);
    // The offset of -1.3 is not multiplied by s, so both eyes catch the light on the same side,
    // while the rest of the eye is mirrored.
    circle(cr, hx + s * 7.4 - 1.3, hy - 7.8, 1.1);
    setRgb(cr, {1, 1, 1});
    cairo_fill(cr);
    // The inner end is 2 units lower than the outer one, which gives the brows a stern slant.
    cairo_move_to(cr, hx + s * 3.2, hy - 12.2);
    cairo_line_to(cr, hx + s * 12.5, hy - 14.2);
    strokeRgb(cr, hex(0x0B3A6A), 1.0, 1.8);
  }
  // long whiskers trailing out like streams of water
  for (double s : {-1.0, 1.0}) {
    // The whiskers come after the head and snout so that they lie on top. They swing out to about
    // 25 units and curl back to 21, in one path stroked twice.
    cairo_move_to(cr, hx + s * 9.5, hy + 4);
    cairo_curve_to(cr, hx + s * 18, hy + 1, hx + s * 26, hy + 6, hx + s * 25, hy + 13);
    cairo_curve_to(cr, hx + s * 24.5, hy + 17, hx + s * 20, hy + 17, hx + s * 21, hy + 13.5);
    strokeRgb(cr, hex(0x0B4A7A), 1.0, 2.8, true);
    strokeRgb(cr, hex(0xE8FCFF), 1.0, 1.3);
  }
  ballShine(cr, hx, hy, hr, 0.7);
}

// ---- 15: lightning -------------------------------------------------------------------------------
void boltPath(cairo_t* cr, double dx, double dy) {
  // Starts from an empty path and leaves painting to the caller, which draws the bolt twice: first
  // as a shadow moved by 1 and 1.5, then in place. The points are fixed picture coordinates, so
  // the bolt does not follow C or R.
  cairo_new_path(cr);
  cairo_move_to(cr, 33 + dx, 4 + dy);
  cairo_line_to(cr, 15 + dx, 31 + dy);
  cairo_line_to(cr, 27 + dx, 31 + dy);
  cairo_line_to(cr, 22 + dx, 54 + dy);
  cairo_line_to(cr, 44 + dx, 23 + dy);
  cairo_line_to(cr, 31.5 + dx, 23 + dy);
  cairo_close_path(cr);
}

void drawLightning(cairo_t* cr) {
  ballBody(cr, C, C, R, hex(0x4338C8));
  // electric glow inside
  circle(cr, C, C, R - 1.5);
  fillWith(cr, radial(C, C, 0, C, C, R, {{0, hex(0x9AF4FF), 0.8}, {0.6, hex(0x5AA8FF), 0.25}, {1, hex(0x5AA8FF), 0}}));
  // little arcs
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (auto pts : {std::array<double, 6>{7, 22, 11, 25, 9, 29}, std::array<double, 6>{50, 33, 46, 36, 49, 40},
                   std::array<double, 6>{40, 46, 37, 49, 40, 51}}) {
    // Each array holds three points as x, y pairs: the first goes from 7, 22 by way of 11, 25 to
    // 9, 29.
    cairo_move_to(cr, pts[0], pts[1]);
    cairo_line_to(cr, pts[2], pts[3]);
    cairo_line_to(cr, pts[4], pts[5]);
    strokeRgb(cr, hex(0xCFFAFF), 0.9, 1.2);
  }
  // The small arcs needed round joins. Switching back gives the bolt's outline its sharp corners.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  boltPath(cr, 1, 1.5);
  setRgb(cr, hex(0x150F50), 0.6);
  cairo_fill(cr);
  boltPath(cr, 0, 0);
  fillWith(cr, linear(20, 4, 36, 54, {{0, hex(0xFFFBD0)}, {0.5, hex(0xFFE23A)}, {1, hex(0xFFA81E)}}), true);
  strokeRgb(cr, hex(0x6A3A06), 1.0, 1.3);
  ballShine(cr, C, C, R, 0.8);
}

// ---- 16: ice shell -------------------------------------------------------------------------------
void drawIce(cairo_t* cr) {
  circle(cr, C, C, R);
  fillWith(cr, radial(C - 8, C - 9, 0, C, C, R,
                      {{0, hex(0xFFFFFF)}, {0.35, hex(0xD6F4FF)}, {0.8, hex(0x8ED2F2)}, {1, hex(0x5AA8D8)}}));
  cairo_save(cr);
  circle(cr, C, C, R);
  cairo_clip(cr);
  // crystal facets fanning from an off-centre point
  Rng rng(1616);
  const double fx = C + 3, fy = C + 2;
  const int n = 9;
  // The start of the next facet is carried over from the end of the last one, so neighbours share
  // an edge and leave neither gap nor overlap.
  double prev = -M_PI;
  for (int i = 1; i <= n; ++i) {
    // Edges are about 0.70 radians apart and move by at most 0.2 each, so two neighbours stay at
    // least 0.29 apart and cannot swap places. The last edge gets no shift, because it has to land
    // on pi and close the fan at its start.
    double a = -M_PI + i * 2 * M_PI / n + (i < n ? rng.range(-0.2, 0.2) : 0);
    cairo_move_to(cr, fx, fy);
    // The length of 40 reaches beyond the ball, so the clip forms the round outside and the
    // facets' straight outer sides stay hidden.
    cairo_line_to(cr, fx + 40 * std::cos(prev), fy + 40 * std::sin(prev));
    cairo_line_to(cr, fx + 40 * std::cos(a), fy + 40 * std::sin(a));
    cairo_close_path(cr);
    // The sign selects the tint and the size its opacity: 0.2 is white at 0.2, -0.1 is blue at
    // 0.1.
    double shade = rng.range(-0.12, 0.22);
    if (shade > 0) setRgb(cr, {1, 1, 1}, shade);
    else setRgb(cr, hex(0x1A6AA8), -shade);
    cairo_fill(cr);
    cairo_move_to(cr, fx, fy);
    cairo_line_to(cr, fx + 40 * std::cos(a), fy + 40 * std::sin(a));
    strokeRgb(cr, {1, 1, 1}, 0.5, 0.8);
    prev = a;
  }
  // snowflake
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 6; ++i) {
      // The arms are 60 degrees apart, starting straight up. One pass collects all six with their
      // barbs before stroking, so the see-through colour does not build up where they meet in the
      // centre. The first pass is the wider blue shadow, 1 unit lower.
      double a = i * M_PI / 3 - M_PI / 2, ca = std::cos(a), sa = std::sin(a);
      double ox = C, oy = C + (pass == 0 ? 1 : 0);
      cairo_move_to(cr, ox, oy);
      cairo_line_to(cr, ox + 12 * ca, oy + 12 * sa);
      // Two barbs leave each arm 7 units out of its 12, turned about 40 degrees to either side.
      for (double b : {-0.7, 0.7}) {
        cairo_move_to(cr, ox + 7 * ca, oy + 7 * sa);
        cairo_line_to(cr, ox + 7 * ca + 4.5 * std::cos(a + b), oy + 7 * sa + 4.5 * std::sin(a + b));
      }
    }
    if (pass == 0) strokeRgb(cr, hex(0x2A78B8), 0.6, 2.6);
    else strokeRgb(cr, {1, 1, 1}, 0.95, 1.5);
  }
  // frost at the rim
  for (int i = 0; i < 28; ++i) {
    double a = rng.range(0, 2 * M_PI), d = R - rng.range(1, 4);
    circle(cr, C + d * std::cos(a), C + d * std::sin(a), rng.range(0.6, 1.8));
    setRgb(cr, {1, 1, 1}, rng.range(0.4, 0.9));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  circle(cr, C, C, R - 0.7);
  strokeRgb(cr, hex(0x2A6FA8), 0.9, 1.4);
  circle(cr, C, C, R - 2.4);
  strokeRgb(cr, {1, 1, 1}, 0.6, 1.2);
  ballShine(cr, C, C, R, 1.0);
  star(cr, 42, 15, 4.5, 1.1, 4);
  setRgb(cr, {1, 1, 1});
  cairo_fill(cr);
}

// ---- 17: hedgehog --------------------------------------------------------------------------------
void drawHedgehog(cairo_t* cr) {
  // The body is well below the full ball radius because the spikes need the ring around it, out to
  // 27.8.
  const double bx = C, by = C + 1, br = 18.5;
  Rng rng(1717);
  // spikes in two layers, dark behind, lighter in front
  for (int layer = 0; layer < 2; ++layer) {
    // The counts differ, and the front layer is also turned by half of its own step, 11.25
    // degrees, so front spikes do not line up with those behind them.
    const int n = layer == 0 ? 18 : 16;
    for (int i = 0; i < n; ++i) {
      double a = i * 2 * M_PI / n + (layer ? M_PI / n : 0) + rng.range(-0.06, 0.06);
      // Back spikes end between 26.6 and 27.8 and front ones between 24.3 and 25.5, so the dark
      // layer always shows beyond the light one.
      double tip = (layer == 0 ? 27.8 : 25.5) - rng.range(0, 1.2);
      double half = layer == 0 ? 0.2 : 0.21;
      // The base lies 3 units inside the body's edge. The body has to be painted after the spikes
      // to cover it.
      cairo_move_to(cr, bx + (br - 3) * std::cos(a - half), by + (br - 3) * std::sin(a - half));
      cairo_line_to(cr, bx + tip * std::cos(a), by + tip * std::sin(a));
      cairo_line_to(cr, bx + (br - 3) * std::cos(a + half), by + (br - 3) * std::sin(a + half));
      cairo_close_path(cr);
      // The gradient is centred on the body and runs from the spike's base to its own tip, so
      // every spike shades along its length whichever way it points.
      fillWith(cr, radial(bx, by, br - 3, bx, by, tip,
                          {{0, layer == 0 ? hex(0x5A3418) : hex(0x8A5428)},
                           {1, layer == 0 ? hex(0x2A1508) : hex(0xD8A060)}}),
               true);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      strokeRgb(cr, hex(0x1E0E04), 0.9, 0.9);
    }
  }
  // body
  circle(cr, bx, by, br);
  fillWith(cr, radial(bx - 5, by - 6, 0, bx, by, br, {{0, hex(0xB07A48)}, {0.7, hex(0x7A4A22)}, {1, hex(0x4A2A10)}}),
           true);
  strokeRgb(cr, hex(0x2A1508), 1.0, 1.2);
  // face
  ellipse(cr, bx, by + 4, 12.5, 10.5);
  fillWith(cr, linear(bx, by - 6, bx, by + 15, {{0, hex(0xFFE4C0)}, {1, hex(0xE8B882)}}), true);
  strokeRgb(cr, hex(0x7A4A22), 0.9, 1.0);
  for (double s : {-1.0, 1.0}) {
    ellipse(cr, bx + s * 5, by + 0.5, 2.3, 3.0);
    setRgb(cr, hex(0x1A0E06));
    cairo_fill(cr);
    circle(cr, bx + s * 5 - 0.7, by - 0.6, 0.9);
    setRgb(cr, {1, 1, 1});
    cairo_fill(cr);
    ellipse(cr, bx + s * 8.5, by + 6.5, 2.4, 1.5);
    setRgb(cr, hex(0xFF7A8A), 0.65);
    cairo_fill(cr);
  }
  ellipse(cr, bx, by + 6, 2.8, 2.1);
  setRgb(cr, hex(0x1A0E06));
  cairo_fill(cr);
  circle(cr, bx - 0.8, by + 5.3, 0.8);
  setRgb(cr, {1, 1, 1}, 0.8);
  cairo_fill(cr);
  cairo_move_to(cr, bx - 2.5, by + 10);
  cairo_curve_to(cr, bx - 1, by + 11.5, bx + 1, by + 11.5, bx + 2.5, by + 10);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  strokeRgb(cr, hex(0x5A2A10), 1.0, 1.0);
  ellipse(cr, bx - 6, by - 9, 5, 2.5, -0.5);
  setRgb(cr, {1, 1, 1}, 0.35);
  cairo_fill(cr);
}

// ---- 18: game-over skull -------------------------------------------------------------------------
void drawSkull(cairo_t* cr) {
  circle(cr, C, C, R);
  fillWith(cr, radial(C - 7, C - 8, 0, C, C, R,
                      {{0, hex(0x6A3A8A)}, {0.55, hex(0x2E1842)}, {0.88, hex(0x160A22)}, {1, hex(0x080410)}}));
  // menacing red glow inside the rim
  circle(cr, C, C, R - 1);
  // The gradient starts at 0.6 R, and nothing inside that is tinted. Stops count from there to R,
  // so the one at 0.8 lies at 0.92 R.
  fillWith(cr, radial(C, C, R * 0.6, C, C, R, {{0, hex(0xFF2A3A), 0}, {0.8, hex(0xFF2A3A), 0.35}, {1, hex(0xFF2A3A), 0.7}}));
  circle(cr, C, C, R - 0.7);
  strokeRgb(cr, hex(0x3A0008), 1.0, 1.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // crossbones
  for (double s : {-1.0, 1.0}) {
    // For s = 1 the bone runs from C + 5 on the left down to C + 15 on the right, and for s = -1
    // the other way round, so the two cross at C + 10.
    cairo_move_to(cr, C - 15, C + s * -5 + 10);
    cairo_line_to(cr, C + 15, C - s * -5 + 10);
    strokeRgb(cr, hex(0x3A2A30), 1.0, 5.4, true);
    strokeRgb(cr, hex(0xF2ECE0), 1.0, 3.6);
    for (double e : {-1.0, 1.0}) {
      // This has to give the same points as the ends of the bone: s = 1 and e = 1 yields C + 15,
      // the right end of that bone.
      double ex = C + e * 15, ey = C + 10 + e * s * 5;
      for (double o : {-1.8, 1.8}) {
        // Both knobs get their dark disc before either gets its light one. Done knob by knob, the
        // second outline would cut into the first knob.
        circle(cr, ex + o * 0.4 * e, ey + o, 2.4);
        setRgb(cr, hex(0x3A2A30));
        cairo_fill(cr);
      }
      for (double o : {-1.8, 1.8}) {
        circle(cr, ex + o * 0.4 * e, ey + o, 1.6);
        setRgb(cr, hex(0xF2ECE0));
        cairo_fill(cr);
      }
    }
  }
  // skull
  auto skull = [&](double dy) {
    cairo_new_path(cr);
    // The arc goes over the top and ends a little below the circle's middle on both sides. The
    // straight lines then narrow the shape to a jaw 16 wide.
    cairo_arc(cr, C, C - 4 + dy, 12.5, M_PI * 0.85, M_PI * 2.15);
    cairo_line_to(cr, C + 8, C + 9 + dy);
    cairo_line_to(cr, C - 8, C + 9 + dy);
    cairo_close_path(cr);
  };
  skull(1.2);
  setRgb(cr, hex(0x000000), 0.5);
  cairo_fill(cr);
  skull(0);
  fillWith(cr, linear(C, C - 16, C, C + 9, {{0, hex(0xFFFFFF)}, {1, hex(0xD8CEC0)}}), true);
  strokeRgb(cr, hex(0x2A1A20), 1.0, 1.2);
  for (double s : {-1.0, 1.0}) {
    ellipse(cr, C + s * 5, C - 3.5, 3.8, 4.4, s * 0.25);
    fillWith(cr, radial(C + s * 5, C - 3, 0, C + s * 5, C - 3.5, 4.4, {{0, hex(0xFF3A3A)}, {0.45, hex(0x8A0010)}, {1, hex(0x1A0006)}}));
  }
  cairo_move_to(cr, C, C + 1.5);
  cairo_line_to(cr, C - 1.8, C + 4.5);
  cairo_line_to(cr, C + 1.8, C + 4.5);
  cairo_close_path(cr);
  setRgb(cr, hex(0x1A0006));
  cairo_fill(cr);
  for (double x : {-4.0, 0.0, 4.0}) {
    // The tooth gaps end at C + 9, the lower edge of the jaw, and are stroked together after the
    // loop.
    cairo_move_to(cr, C + x, C + 6);
    cairo_line_to(cr, C + x, C + 9);
  }
  strokeRgb(cr, hex(0x2A1A20), 1.0, 1.0);
  ballShine(cr, C, C, R, 0.55);
}

// ---- 20..25: row changers ------------------------------------------------------------------------
void drawRowChanger(cairo_t* cr, int colour) {
  const PlainColour& pc = plainColour(colour);
  const Rgb edge = darken(pc.base, 0.55);
  // arrows behind the ball, poking out left and right: "this whole row"
  auto arrows = [&]() {
    cairo_new_path(cr);
    for (double s : {-1.0, 1.0}) {
      // Each arrow is a closed part of one path. Its shaft, from 17 to 20, stays under the ball of
      // radius 21.5, so just the head shows, with its tip 6.7 beyond the ball.
      cairo_move_to(cr, C + s * 17, C - 4);
      cairo_line_to(cr, C + s * 20, C - 4);
      cairo_line_to(cr, C + s * 20, C - 10.5);
      cairo_line_to(cr, C + s * 28.2, C);
      cairo_line_to(cr, C + s * 20, C + 10.5);
      cairo_line_to(cr, C + s * 20, C + 4);
      cairo_line_to(cr, C + s * 17, C + 4);
      cairo_close_path(cr);
    }
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  arrows();
  // The outline comes before the fill here, so the fill covers its inner half and 1.1 of the 2.2
  // remains outside the arrow.
  strokeRgb(cr, edge, 1.0, 2.2, true);
  fillWith(cr, linear(C, C - 10, C, C + 10, {{0, {1, 1, 1}}, {1, lighten(pc.base, 0.65)}}));
  // The ball has to come last to hide the shafts, and it is smaller than R so that the arrowheads
  // have room.
  drawPlain(cr, colour, C, C, 21.5, 0.95);
}

}  // namespace

// Numbers 7 to 18 each have their own painter. A number outside those and 20 to 25 leaves the
// canvas as it was and reports nothing, so the caller has to handle plain balls and gaps itself.
void drawSpecial(cairo_t* cr, int n) {
  switch (n) {
    case 7: drawStone(cr); break;
    case 8: drawGhost(cr); break;
    case 9: drawGold(cr); break;
    case 10: drawAimIcon(cr); break;
    case 11: drawBomb(cr); break;
    case 12: drawRainbow(cr); break;
    case 13: drawRocket(cr); break;
    case 14: drawDragon(cr); break;
    case 15: drawLightning(cr); break;
    case 16: drawIce(cr); break;
    case 17: drawHedgehog(cr); break;
    case 18: drawSkull(cr); break;
    default:
      // The six row changers share one painter and differ in the colour index, 0 to 5: kind 23 is
      // drawn with colour 3.
      if (n >= 20 && n <= 25) drawRowChanger(cr, n - 20);
      break;
  }
}

}  // namespace assetgen::ball
