#pragma once
// Comparing a frame drawn by the GPU renderer with the software renderer's frame of the same scene.
//
// The two are not bit-identical by design: the GPU samples scaled pictures with linear filtering
// where the software path takes the nearest texel, the software path snaps upright pictures to
// whole pixels, and the two rasterisers round edges and blends each their own way. So a GPU pixel
// matches when each channel lies within the range the software frame has within kRadius pixels
// (a 5 x 5 neighbourhood), widened by kSlack: a filtered texel falls between its neighbours, and an
// edge moved by a pixel or two stays in range. Shrunk pictures lose different one-texel details to
// the two samplings (a thin stroke one path skips), so up to kMaxMismatchShare of a frame may lie
// outside. A wrong colour, a missing or extra picture, a clip turned inside out or anything
// shifted by more than two pixels is far beyond that.
#include <cstdint>
#include <string>
#include <vector>

namespace hexpop::test {

// Rounding of one blend on each side (8-bit maths on both, in another order).
inline constexpr int kSlack = 8;
inline constexpr int kRadius = 2;
// Two pixels in a thousand: a 720 x 1280 frame may have 1843 such pixels; one missing ball is ~3800.
inline constexpr double kMaxMismatchShare = 0.002;

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // straight RGBA8, rows top to bottom
};

struct Difference {
  int largest = 0;       // the largest plain per-channel difference, pixel against pixel
  int worstExcess = 0;   // the largest distance outside the neighbourhood range
  long mismatched = 0;   // pixels whose excess is above kSlack
  int firstX = -1, firstY = -1;  // the first of those
};

// Empty on failure.
Image loadPng(const std::string& path);
bool savePng(const Image& image, const std::string& path);
Difference compare(const Image& gpu, const Image& software);
// Writes a picture of where they differ (white: mismatched, grey: plain difference) for a look.
void writeDifference(const Image& gpu, const Image& software, const std::string& path);

}  // namespace hexpop::test
