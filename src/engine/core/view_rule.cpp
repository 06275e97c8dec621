#include "engine/core/view_rule.h"

#include <cmath>

namespace hx {

namespace {
// ceil(a ÷ b) for whole numbers given as floats, exact where they are whole (500 x 1000 shows 1440
// design units, not 1441).
double ceilRatio(double num, double den) {
  if (num == std::floor(num) && den == std::floor(den) && den > 0) {
    long long n = (long long)num, d = (long long)den;
    return double((n + d - 1) / d);
  }
  return std::ceil(num / den);
}
}  // namespace

ViewLayout fitView(Size frame, Size design) {
  ViewLayout v;
  v.visible = design;
  if (!(frame.width > 0) || !(frame.height > 0) || !(design.width > 0) || !(design.height > 0)) return v;
  // Wider than the design's shape: w / h > dw / dh, compared without dividing.
  if (double(frame.width) * double(design.height) > double(frame.height) * double(design.width)) {
    v.scale = frame.height / design.height;
    v.barWidth = (frame.width - design.width * v.scale) / 2;
    return v;
  }
  v.scale = frame.width / design.width;
  v.visible.height = float(ceilRatio(double(frame.height) * double(design.width), double(frame.width)));
  return v;
}

}  // namespace hx
