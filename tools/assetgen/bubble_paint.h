#pragma once
// Painting kit shared by the balls, the effect frames and the map art: a seeded generator, the seven
// colour-ball symbols as paths, gradient and blur helpers on top of cairo.
#include <cairo.h>

#include <cstdint>
#include <initializer_list>

#include "canvas.h"

namespace assetgen::paint {

// splitmix64: tiny, fast and the same on every platform, unlike the standard distributions.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed) {}
  std::uint64_t next();
  double uniform();                         // [0, 1)
  double range(double lo, double hi);       // [lo, hi)
  int integer(int lo, int hi);              // [lo, hi] inclusive
  bool chance(double p) { return uniform() < p; }

 private:
  std::uint64_t s_;
};

struct Stop {
  double at;
  Rgb c;
  double a = 1.0;
};

// Gradient patterns; the caller owns the result (cairo_pattern_destroy) or uses the fill helpers below.
cairo_pattern_t* linear(double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
cairo_pattern_t* radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                        std::initializer_list<Stop> stops);
// Fills (and clears) the current path with a pattern, destroying the pattern.
void fillWith(cairo_t* cr, cairo_pattern_t* p, bool preserve = false);

// Paths (new sub-paths; nothing is filled).
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void star(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation = 0);
void roundStar(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation = 0);
// The seven ball symbols, each fitting a circle of radius s around (cx, cy).
enum class Symbol { Star, Heart, Drop, Leaf, Moon, Diamond, Clover };
void symbolPath(cairo_t* cr, Symbol sym, double cx, double cy, double s);

// Box-blur approximation of a Gaussian on an ARGB32 surface, in place, integer arithmetic.
void blur(cairo_surface_t* s, int radius);

// A blurred copy of whatever `draw` paints, composited onto cr at the current transform's origin.
// `draw` paints into a fresh surface of w x h in the same coordinates.
template <class F>
void softLayer(cairo_t* cr, int w, int h, int radius, double alpha, F&& draw) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* c = cairo_create(s);
  cairo_set_antialias(c, CAIRO_ANTIALIAS_BEST);
  draw(c);
  cairo_destroy(c);
  blur(s, radius);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint_with_alpha(cr, alpha);
  cairo_surface_destroy(s);
}

void setRgb(cairo_t* cr, Rgb c, double a = 1.0);

// The glossy sphere every ball is built on: shaded body, bounce light, soft outline. The highlight is
// separate so that a symbol can sit between the body and the shine.
void ballBody(cairo_t* cr, double cx, double cy, double r, Rgb base);
void ballShine(cairo_t* cr, double cx, double cy, double r, double strength = 1.0);

}  // namespace assetgen::paint
