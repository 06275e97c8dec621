// Marker overlays: drawn over a ball of any colour at its centre, so they keep to the rim or a corner
// and leave the ball's own symbol readable.
#include <cmath>

#include "bubble_art.h"

namespace assetgen::ball {

using namespace paint;

namespace {

constexpr double C = kCentre;

void strokeRgb(cairo_t* cr, Rgb c, double a, double w, bool preserve = false) {
  setRgb(cr, c, a);
  cairo_set_line_width(cr, w);
  if (preserve) cairo_stroke_preserve(cr);
  else cairo_stroke(cr);
}

// A tricorn hat in a 58-wide box, brim corners up, crown in the middle.
void hatPath(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 3.5, 7.5);
  cairo_curve_to(cr, 10, 16.5, 20, 20.5, 29, 20.5);
  cairo_curve_to(cr, 38, 20.5, 48, 16.5, 54.5, 7.5);
  cairo_curve_to(cr, 49.5, 10.5, 45.5, 11.5, 42.5, 10.5);
  cairo_curve_to(cr, 41.5, 3.5, 35.5, 1.2, 29, 1.2);
  cairo_curve_to(cr, 22.5, 1.2, 16.5, 3.5, 15.5, 10.5);
  cairo_curve_to(cr, 12.5, 11.5, 8.5, 10.5, 3.5, 7.5);
  cairo_close_path(cr);
}

void drawHat(cairo_t* cr) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_save(cr);
  cairo_translate(cr, 0, 1.5);
  hatPath(cr);
  setRgb(cr, {0, 0, 0}, 0.35);
  cairo_fill(cr);
  cairo_restore(cr);
  hatPath(cr);
  fillWith(cr, linear(0, 1, 0, 21, {{0, hex(0x4A4456)}, {0.55, hex(0x241E2C)}, {1, hex(0x120E16)}}), true);
  strokeRgb(cr, hex(0x0A080C), 1.0, 1.2);
  // gold trim along the brim
  cairo_move_to(cr, 4.5, 8.8);
  cairo_curve_to(cr, 10.5, 16.8, 20, 19.2, 29, 19.2);
  cairo_curve_to(cr, 38, 19.2, 47.5, 16.8, 53.5, 8.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  strokeRgb(cr, hex(0xFFD040), 1.0, 1.8);
  // crown shine
  cairo_move_to(cr, 20, 8);
  cairo_curve_to(cr, 21, 4.5, 25, 3.2, 29, 3.0);
  strokeRgb(cr, {1, 1, 1}, 0.35, 1.4);
  // skull and crossbones
  const double sx = C, sy = 10.5;
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, sx - 5.5, sy + 4.5 * s * -1 + 1);
    cairo_line_to(cr, sx + 5.5, sy + 4.5 * s + 1);
    strokeRgb(cr, {1, 1, 1}, 1.0, 1.6);
  }
  circle(cr, sx, sy - 0.8, 3.6);
  cairo_rectangle(cr, sx - 2.2, sy + 1, 4.4, 2.6);
  setRgb(cr, {1, 1, 1});
  cairo_fill(cr);
  for (double s : {-1.0, 1.0}) {
    circle(cr, sx + s * 1.4, sy - 0.8, 1.0);
    setRgb(cr, hex(0x120E16));
    cairo_fill(cr);
  }
}

}  // namespace

void drawChangeMarker(cairo_t* cr) {
  // Two chasing arrows round the rim: "this ball changes colour".
  const double r = 24.6;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < 2; ++k) {
      const double a0 = -M_PI * 0.95 + k * M_PI, a1 = a0 + M_PI * 0.62;
      cairo_new_path(cr);
      cairo_arc(cr, C, C, r, a0, a1);
      if (pass == 0) strokeRgb(cr, hex(0x1E1430), 0.95, 6.4);
      else strokeRgb(cr, {1, 1, 1}, 1.0, 3.4);
      // arrowhead at the leading end, pointing along the circle
      const double ha = a1 + 0.22;
      const double tx = C + r * std::cos(ha), ty = C + r * std::sin(ha);
      const double bx = C + r * std::cos(a1 - 0.02), by = C + r * std::sin(a1 - 0.02);
      const double nx = std::cos(a1), ny = std::sin(a1);
      cairo_new_path(cr);
      cairo_move_to(cr, tx, ty);
      cairo_line_to(cr, bx + nx * 5.4, by + ny * 5.4);
      cairo_line_to(cr, bx - nx * 5.4, by - ny * 5.4);
      cairo_close_path(cr);
      if (pass == 0) {
        strokeRgb(cr, hex(0x1E1430), 0.95, 3.0, true);
        setRgb(cr, hex(0x1E1430), 0.95);
        cairo_fill(cr);
      } else {
        setRgb(cr, {1, 1, 1});
        cairo_fill(cr);
      }
    }
  }
  // a few colour pips along the arrows tell what kind of change it is
  const Rgb pips[] = {hex(0xFF3B47), hex(0xFFD21E), hex(0x4CCB34), hex(0x1CC6E8), hex(0xB048E6), hex(0xFF8A1E)};
  for (int i = 0; i < 6; ++i) {
    int k = i / 3, j = i % 3;
    double a = -M_PI * 0.95 + k * M_PI + M_PI * (0.12 + 0.19 * j);
    circle(cr, C + r * std::cos(a), C + r * std::sin(a), 1.35);
    setRgb(cr, pips[i]);
    cairo_fill(cr);
  }
}

void drawPirateMarker(cairo_t* cr) { drawHat(cr); }

void drawAddMarker(cairo_t* cr) {
  // "+3" badge in the lower right: clearing this ball gives three shots.
  const double bx = 44.5, by = 44.5, br = 12.5;
  circle(cr, bx, by + 1, br);
  setRgb(cr, {0, 0, 0}, 0.3);
  cairo_fill(cr);
  circle(cr, bx, by, br);
  fillWith(cr, radial(bx - 3, by - 4, 0, bx, by, br, {{0, hex(0xB8FF8A)}, {0.55, hex(0x3CCB2A)}, {1, hex(0x1A8A14)}}), true);
  strokeRgb(cr, hex(0x0A4A08), 1.0, 2.6, true);
  strokeRgb(cr, {1, 1, 1}, 1.0, 1.3);
  cairo_save(cr);
  cairo_set_font_face(cr, gameFontFace());
  cairo_set_font_size(cr, 15);
  cairo_text_extents_t e;
  cairo_text_extents(cr, "+3", &e);
  cairo_move_to(cr, bx - e.width / 2 - e.x_bearing, by - e.height / 2 - e.y_bearing);
  cairo_text_path(cr, "+3");
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  strokeRgb(cr, hex(0x0A4A08), 1.0, 2.4, true);
  setRgb(cr, {1, 1, 1});
  cairo_fill(cr);
  cairo_restore(cr);
  ellipse(cr, bx - 4, by - 6.5, 5, 2.4, -0.3);
  setRgb(cr, {1, 1, 1}, 0.45);
  cairo_fill(cr);
}

void drawPirateLoot(cairo_t* cr, int w, int h) {
  // The hat that flies off to the cannon carrying the three stolen shots: hat over a bulging sack.
  const double s = w / 58.0;
  // sack
  const double cx = w / 2.0, top = h * 0.5;
  cairo_move_to(cr, cx - 7 * s, top);
  cairo_curve_to(cr, cx - 26 * s, top + 6 * s, cx - 25 * s, h - 2.0, cx, h - 1.5);
  cairo_curve_to(cr, cx + 25 * s, h - 2.0, cx + 26 * s, top + 6 * s, cx + 7 * s, top);
  cairo_close_path(cr);
  fillWith(cr, radial(cx - 6 * s, top + 10 * s, 0, cx, top + 14 * s, 26 * s,
                      {{0, hex(0xE8C48A)}, {0.6, hex(0xB8874A)}, {1, hex(0x7A5224)}}),
           true);
  strokeRgb(cr, hex(0x3A240E), 1.0, 1.4);
  // three balls peeking out of the sack
  const int kinds[3] = {3, 0, 1};
  for (int i = 0; i < 3; ++i) {
    double bx = cx + (i - 1) * 11 * s, by = top + 1 * s - (i == 1 ? 3 * s : 0);
    ballBody(cr, bx, by, 6.5 * s, plainColour(kinds[i]).base);
    ballShine(cr, bx, by, 6.5 * s);
  }
  cairo_move_to(cr, cx - 9 * s, top + 5 * s);
  cairo_curve_to(cr, cx - 3 * s, top + 8 * s, cx + 3 * s, top + 8 * s, cx + 9 * s, top + 5 * s);
  strokeRgb(cr, hex(0x8A2A1A), 1.0, 2.2 * s);
  // hat on top, tilted
  cairo_save(cr);
  cairo_translate(cr, cx - 3 * s, 8 * s);
  cairo_rotate(cr, -0.2);
  cairo_scale(cr, s * 0.8, s * 0.8);
  cairo_translate(cr, -C, -2);
  drawHat(cr);
  cairo_restore(cr);
}

}  // namespace assetgen::ball
