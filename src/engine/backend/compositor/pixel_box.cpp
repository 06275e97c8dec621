/*
 * Joins and intersects half-open pixel boxes, with empty ones adding no extent.
 */
#include "engine/backend/compositor/pixel_box.h"

#include <algorithm>

namespace hx {

void PixelBox::add(const PixelBox& o) {
  if (o.empty()) return;
  // Otherwise min and max would stretch the result to this empty box's corners.
  if (empty()) {
    *this = o;
    return;
  }
  x0 = std::min(x0, o.x0);
  y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1);
  y1 = std::max(y1, o.y1);
}

PixelBox PixelBox::intersect(const PixelBox& o) const {
  PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  // Spans 0..4 and 6..9 give x0 = 6, x1 = 4: empty.
  if (r.empty()) return {};
  return r;
}

}  // namespace hx
