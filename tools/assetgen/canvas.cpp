/*
 * Wraps a cairo ARGB32 surface and its context for drawing, adds small colour maths, and saves the
 * result as a PNG. Callers set a colour, build paths or draw text, and finish with the PNG write,
 * which flushes the surface first. Measuring and drawing text both go through one FreeType face
 * that is loaded on first use and shared by all canvases, so the font path must be set before
 * either is called.
 */
#include "canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

// 0xFF8000 gives 1.0, 128/255 and 0; bits above the low 24 are ignored.
Rgb hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
// t is not clamped, so values outside 0..1 run past the end colours.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb lighten(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darken(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " surface");
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::savePng(const std::filesystem::path& path) const {
  cairo_surface_flush(surface_);
  std::filesystem::create_directories(path.parent_path());
  if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path.string());
}

void Canvas::setColor(Rgb c, double alpha) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha); }

void Canvas::roundedRect(double x, double y, double w, double h, double r) {
  // Limits the radius so that opposite corners cannot overlap: a 10 by 40 box asked for 8 gets 5.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr_);
}

double Canvas::textWidth(const std::string& s, double size) {
  cairo_save(cr_);
  cairo_set_font_face(cr_, gameFontFace());
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr_, s.c_str(), &ext);
  cairo_restore(cr_);
  return ext.x_advance;
}

void Canvas::text(const std::string& s, double cx, double cy, double size, Rgb fill, Rgb outline,
                  double outlineWidth) {
  cairo_save(cr_);
  cairo_set_font_face(cr_, gameFontFace());
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr_, s.c_str(), &ext);
  // Centres the inked box, not the advance: width 40 and bearing 2 at cx 100 start the pen at 78,
  // so the ink spans 80..120.
  double x = cx - ext.width / 2 - ext.x_bearing;
  double y = cy - ext.height / 2 - ext.y_bearing;
  cairo_move_to(cr_, x, y);
  cairo_text_path(cr_, s.c_str());
  if (outlineWidth > 0) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    // The stroke straddles the glyph edge and the fill then covers its inner half, so doubling
    // leaves outlineWidth visible outside.
    cairo_set_line_width(cr_, outlineWidth * 2);
    setColor(outline);
    cairo_stroke_preserve(cr_);
  }
  setColor(fill);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

namespace {
std::string g_fontPath;
cairo_font_face_t* g_face = nullptr;
FT_Library g_ft = nullptr;
FT_Face g_ftFace = nullptr;
}  // namespace

void setGameFont(const std::string& ttfPath) { g_fontPath = ttfPath; }

cairo_font_face_t* gameFontFace() {
  // Once a face is loaded it is kept, so setting another path later has no effect.
  if (g_face) return g_face;
  if (FT_Init_FreeType(&g_ft) != 0) throw std::runtime_error("freetype init failed");
  if (FT_New_Face(g_ft, g_fontPath.c_str(), 0, &g_ftFace) != 0)
    throw std::runtime_error("cannot load font " + g_fontPath);
  g_face = cairo_ft_font_face_create_for_ft_face(g_ftFace, 0);
  return g_face;
}

}  // namespace assetgen
