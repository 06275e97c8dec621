#include "engine/backend/atlas_packer.h"

namespace hx {

bool AtlasPacker::place(int w, int h, int& x, int& y) {
  if (w <= 0 || h <= 0 || w > width_ || h > height_) return false;
  // The lowest shelf that holds it without wasting more than a third of its height.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (h <= s.height && 3 * h >= 2 * s.height && s.used + w <= width_ && (!best || s.height < best->height)) best = &s;
  if (!best) {
    if (top_ + h > height_) {
      // No room for a new shelf: any shelf high enough will do.
      for (Shelf& s : shelves_)
        if (h <= s.height && s.used + w <= width_ && (!best || s.height < best->height)) best = &s;
      if (!best) return false;
    } else {
      shelves_.push_back({top_, h, 0});
      top_ += h;
      best = &shelves_.back();
    }
  }
  x = best->used;
  y = best->y;
  best->used += w;
  return true;
}

void AtlasPacker::clear() {
  shelves_.clear();
  top_ = 0;
}

}  // namespace hx
