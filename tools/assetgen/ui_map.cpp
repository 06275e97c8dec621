// Level-map pieces: the level node (open and locked) and the wooden plate under the back button.
#include <cmath>
#include <string>

#include "ui_kit.h"
#include "ui_parts.h"

namespace assetgen {
namespace {
using namespace ui;

// A node: gold ring round a glossy candy disc. The number is a digit label the map puts at the centre;
// up to three small stars sit 25-30 units above the bottom edge, so the picture is a little taller
// than the ring to keep them on its lower rim rather than over the number.
void node(const Context& ctx, const std::string& rel, const Tone& ring, const Tone& disc) {
  Canvas c(96, 108);
  cairo_t* cr = c.cr();
  const double cx = 48, cy = 53;
  shadow(c, [=](cairo_t* q) { circle(q, cx, cy, 43); }, 0, 4, 4, 0.4);
  circle(cr, cx, cy, 43);
  c.setColor(ring.outline);
  cairo_fill(cr);
  circle(cr, cx, cy, 40.5);
  vgrad3(cr, cy - 40, cy + 40, ring.light, ring.base, ring.dark, 0.45);
  cairo_fill(cr);
  circle(cr, cx, cy, 38.5);
  cairo_set_line_width(cr, 2);
  vgrad(cr, cy - 40, cy + 40, pal::white, pal::white, 0.7, 0.0);
  cairo_stroke(cr);
  circle(cr, cx, cy, 31);
  c.setColor(ring.outline);
  cairo_fill(cr);
  circle(cr, cx, cy + 1, 29);
  vgrad3(cr, cy - 29, cy + 30, disc.light, disc.base, disc.dark, 0.5);
  cairo_fill(cr);
  // Gloss cap on the disc.
  ellipse(cr, cx, cy - 13, 21, 12);
  vgrad(cr, cy - 25, cy - 1, pal::white, pal::white, 0.6, 0.05);
  cairo_fill(cr);
  save(c, ctx, rel);
}

// The plate in the lower-left corner; its left part runs off the screen edge.
void backPlate(const Context& ctx) {
  Canvas c(184, 112);
  cairo_t* cr = c.cr();
  Path plate = [](cairo_t* q) {
    cairo_new_sub_path(q);
    cairo_move_to(q, -20, 14);
    cairo_line_to(q, 124, 14);
    cairo_curve_to(q, 160, 14, 176, 34, 176, 60);
    cairo_curve_to(q, 176, 86, 160, 104, 124, 104);
    cairo_line_to(q, -20, 104);
    cairo_close_path(q);
  };
  Tone wood = tone(rgb(0xc8782f), rgb(0x4a2208));
  BodyOpts o;
  o.ow = 4.5;
  o.lip = 7;
  o.shadowDy = 4;
  o.shadowBlur = 4;
  o.gloss = 0.3;
  body(c, plate, wood, o);
  cairo_save(cr);
  plate(cr);
  cairo_clip(cr);
  for (double y : {36.0, 60.0, 82.0}) {
    cairo_move_to(cr, 0, y);
    cairo_curve_to(cr, 60, y - 3, 110, y + 3, 184, y - 1);
    cairo_set_line_width(cr, 1.4);
    c.setColor(rgb(0x4a2208), 0.22);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // A leafy sprig on the top edge.
  for (int i = 0; i < 5; ++i) {
    double x = 112 + i * 12, y = 16 - (i % 2) * 3;
    double a = -M_PI / 2 + (i - 2) * 0.45;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 5, -6, 14, -6, 18, 0);
    cairo_curve_to(cr, 14, 6, 5, 6, 0, 0);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 2);
    c.setColor(rgb(0x1f5a10));
    cairo_stroke_preserve(cr);
    vgrad(cr, -6, 6, rgb(0x9be36c), rgb(0x3e9e24));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  save(c, ctx, "ui/btnFrame.png");
}

}  // namespace

void writeUiMap(const Context& ctx) {
  node(ctx, "ui/kuangti_guanka.png", tone(rgb(0xffc531), rgb(0x6b3a00)), tone(rgb(0x27a8f0), rgb(0x0b3a70)));
  node(ctx, "ui/kuangti_guanka0.png", tone(rgb(0xb8b4ae), rgb(0x4a4844)), tone(rgb(0x8a939e), rgb(0x3a4048)));
  backPlate(ctx);
}

}  // namespace assetgen
