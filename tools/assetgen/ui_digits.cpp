// The bitmap digit atlases: one row of fixed cells each, glyphs in the game font sharing one baseline
// so that any string of them lines up.
#include <algorithm>
#include <string>

#include "ui_kit.h"
#include "ui_parts.h"

namespace assetgen {
namespace {
using namespace ui;

struct AtlasLook {
  int cellW, cellH;
  double ow;            // outline width
  Rgb top, bottom, outline;
  double shadowDy;
};

// Path of one glyph at the given size with its baseline at (x, y).
void glyph(cairo_t* cr, char ch, double x, double y, double size) {
  char buf[2] = {ch, 0};
  cairo_set_font_face(cr, gameFontFace());
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, buf);
}

void atlas(const Context& ctx, const std::string& rel, const std::string& chars, const AtlasLook& k) {
  const int n = static_cast<int>(chars.size());
  Canvas c(k.cellW * n, k.cellH);
  cairo_t* cr = c.cr();

  // One font size for the whole row: the digits' ink height fills the cell minus outline and shadow.
  cairo_set_font_face(cr, gameFontFace());
  cairo_set_font_size(cr, 100);
  cairo_text_extents_t e;
  cairo_text_extents(cr, "0123456789", &e);
  const double room = k.cellH - 2 * k.ow - k.shadowDy - 2;
  const double size = 100 * room / e.height;
  const double baseline = (k.cellH - k.shadowDy) / 2.0 + room / 2.0;

  for (int i = 0; i < n; ++i) {
    const char ch = chars[i];
    char buf[2] = {ch, 0};
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, buf, &e);
    // Wide glyphs are narrowed to the cell; tall ones (brackets) shrink about the digits' middle line.
    const double maxW = k.cellW - 2 * k.ow - 1, maxH = k.cellH - 2 * k.ow - k.shadowDy;
    const double sx = e.width > maxW ? maxW / e.width : 1.0;
    const double sy = e.height > maxH ? maxH / e.height : 1.0;
    const double cellX = i * k.cellW, cx = cellX + k.cellW / 2.0, mid = baseline - room / 2;
    Path p = [&, ch](cairo_t* q) {
      cairo_save(q);
      cairo_translate(q, cx, mid);
      cairo_scale(q, sx, sy);
      cairo_translate(q, -cx, -mid);
      glyph(q, ch, cx - (e.x_bearing + e.width / 2), baseline, size);
      cairo_restore(q);
    };
    cairo_save(cr);
    cairo_rectangle(cr, cellX, 0, k.cellW, k.cellH);
    cairo_clip(cr);
    if (k.shadowDy > 0) shadow(c, p, 0, k.shadowDy, 1.2, 0.45, {0, 0, 0}, 2 * k.ow);
    cairo_new_path(cr);
    p(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2 * k.ow);
    c.setColor(k.outline);
    cairo_stroke_preserve(cr);
    vgrad(cr, baseline - room, baseline, k.top, k.bottom);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  save(c, ctx, rel);
}

}  // namespace

void writeUiDigits(const Context& ctx) {
  // Level numbers on map nodes and stock counts in the shop.
  atlas(ctx, "ui/ziti_shuzi.png", "()*+,-./0123456789:",
        {22, 26, 2.0, pal::white, rgb(0xffeaa0), rgb(0x4a2208), 1.0});
  // The combo count.
  atlas(ctx, "ui/ziti_shuzi1.png", "0123456789",
        {42, 53, 3.5, rgb(0xfffbd0), rgb(0xff9a12), rgb(0x5a0a3a), 2.0});
}

}  // namespace assetgen
