#pragma once
// A small drawing surface over cairo with the primitives every picture family shares.
#include <cairo.h>

#include <filesystem>
#include <string>

namespace assetgen {

struct Rgb {
  double r, g, b;
};
Rgb hex(unsigned rgb);                 // 0xRRGGBB
Rgb mix(Rgb a, Rgb b, double t);       // a..b
Rgb lighten(Rgb c, double amount);     // towards white
Rgb darken(Rgb c, double amount);      // towards black

class Canvas {
 public:
  Canvas(int width, int height);       // transparent ARGB32
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void savePng(const std::filesystem::path& path) const;  // throws on failure

  void setColor(Rgb c, double alpha = 1.0);
  void roundedRect(double x, double y, double w, double h, double radius);  // path only
  // Text in the game font centred on (cx, cy), filled with `fill` over an outline of `outlineWidth`.
  void text(const std::string& s, double cx, double cy, double size, Rgb fill, Rgb outline,
            double outlineWidth);
  // Width of s in the game font at that size.
  double textWidth(const std::string& s, double size);

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// The game font for cairo (loaded once from the path given to setGameFont).
void setGameFont(const std::string& ttfPath);
cairo_font_face_t* gameFontFace();

}  // namespace assetgen
