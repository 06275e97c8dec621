#pragma once
// A picture drawn turned (or mirrored, or stretched: any affine map) straight into the software
// frame, only over the clip and only where it lands. Bilinear on premultiplied colour, as a GPU
// samples a filtered texture, so its edges are smooth and a magnified picture shows no blocks.
// A pixel's value follows from its own position alone (the map is held in exact fixed point), so
// a frame drawn in parts equals one drawn whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/backend/compositor/pixel_box.h"

namespace hx {

// Where a picture lands: the frame point of its top-left corner and the frame steps of one texel
// to the right (ex) and one texel down (ey).
struct TurnedPlace {
  double x = 0, y = 0;
  double exX = 1, exY = 0, eyX = 0, eyY = 1;
};

// A tint as the frame's draws carry it: colour and opacity multipliers.
struct TurnedTint {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

// One picture (or part of one) made ready for turned drawing: premultiplied, with a one-texel
// border repeating its edge, so that sampling at the edge needs no clamping.
class TurnedPicture {
 public:
  // rows: straight-alpha ARGB, pitch in pixels.
  TurnedPicture(const uint32_t* rows, size_t pitch, int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  size_t bytes() const { return pixels_.size() * sizeof(uint32_t) + clear_.size(); }

  // Over (or added to) the ARGB frame, within clip (frame pixels, already inside the frame), by
  // the widest path the machine has that setBlendPath allows (AVX2, SSE2, NEON): the same pixels.
  void draw(const TurnedPlace& place, uint32_t* frame, size_t framePitch, const PixelBox& clip, TurnedTint tint,
            bool additive) const;
  // The same with the portable arithmetic, what a processor without SSE2 or NEON draws (the same
  // pixels).
  void drawPortable(const TurnedPlace& place, uint32_t* frame, size_t framePitch, const PixelBox& clip,
                    TurnedTint tint, bool additive) const;

 private:
  struct Map;
  template <bool kVector>
  void drawWith(const TurnedPlace& place, uint32_t* frame, size_t framePitch, const PixelBox& clip, TurnedTint tint,
                bool additive) const;
  template <bool kVector, bool kPlain, bool kAdditive>
  void rows(const Map& map, uint32_t* frame, size_t framePitch, const PixelBox& clip, TurnedTint tint) const;

  int w_ = 0, h_ = 0;
  size_t pitch_ = 0;              // w + 2
  std::vector<uint32_t> pixels_;  // (w + 2) x (h + 2), premultiplied
  std::vector<uint8_t> clear_;    // by texel: it and its right, lower and lower-right neighbours are clear
};

}  // namespace hx
