#pragma once
// A rectangle of frame pixels, half-open, origin top-left: what the software compositor redraws,
// clips and keeps.

namespace hx {

struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  // Grows to take in o (an empty box adds nothing).
  void add(const PixelBox& o);
  // The common part; empty (all zero) when there is none.
  PixelBox intersect(const PixelBox& o) const;
  long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (long long)(y1 - y0); }
  bool operator==(const PixelBox& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

}  // namespace hx
