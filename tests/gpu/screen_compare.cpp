/*
 * Loads and saves PNG frames through SDL and measures how far one frame strays from another. Both
 * the count of mismatched pixels and the picture of them go through the same per-pixel
 * measurement, so a white pixel in the picture is one that was counted. Images are tightly packed
 * RGBA bytes, and a failed load gives an empty one.
 */
#include "gpu/screen_compare.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

namespace hexpop::test {

Image loadPng(const std::string& path) {
  Image img;
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return img;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return img;
  img.width = c->w;
  img.height = c->h;
  img.rgba.resize(size_t(c->w) * size_t(c->h) * 4);
  // Rows are copied one at a time because a surface's pitch may be larger than width * 4, while
  // the image has no padding.
  for (int y = 0; y < c->h; ++y)
    std::copy_n(static_cast<const uint8_t*>(c->pixels) + size_t(y) * size_t(c->pitch), size_t(c->w) * 4,
                img.rgba.data() + size_t(y) * size_t(c->w) * 4);
  SDL_FreeSurface(c);
  return img;
}

bool savePng(const Image& img, const std::string& path) {
  // The surface borrows the image's bytes without copying them, so freeing it leaves the image
  // intact.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height, 32,
                                                      img.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

namespace {

// Per channel (r, g, b; alpha is always opaque on a frame) the excess of the GPU pixel outside
// the software neighbourhood's range, and the plain difference.
void pixelDifference(const Image& g, const Image& s, int x, int y, int& plain, int& excess) {
  plain = excess = 0;
  const size_t at = (size_t(y) * size_t(g.width) + size_t(x)) * 4;
  for (int c = 0; c < 3; ++c) {
    int v = g.rgba[at + size_t(c)];
    int lo = 255, hi = 0;
    for (int ny = std::max(0, y - kRadius); ny <= std::min(s.height - 1, y + kRadius); ++ny)
      for (int nx = std::max(0, x - kRadius); nx <= std::min(s.width - 1, x + kRadius); ++nx) {
        int w = s.rgba[(size_t(ny) * size_t(s.width) + size_t(nx)) * 4 + size_t(c)];
        lo = std::min(lo, w);
        hi = std::max(hi, w);
      }
    plain = std::max(plain, std::abs(v - int(s.rgba[at + size_t(c)])));
    // Inside the range both terms are zero or negative and excess stays as it was. With a range of
    // 100 to 120, a value of 131 gives 11, which is above kSlack, and 126 gives 6, which passes.
    excess = std::max(excess, std::max(lo - v, v - hi));
  }
}

}  // namespace

Difference compare(const Image& g, const Image& s) {
  Difference d;
  if (g.width != s.width || g.height != s.height || g.rgba.empty()) {
    d.largest = d.worstExcess = 255;
    // Frames of different sizes have no matching pixels, so the larger one counts as mismatched in
    // full and firstX and firstY stay -1.
    d.mismatched = long(std::max(g.width * g.height, s.width * s.height));
    return d;
  }
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      int plain = 0, excess = 0;
      pixelDifference(g, s, x, y, plain, excess);
      d.largest = std::max(d.largest, plain);
      d.worstExcess = std::max(d.worstExcess, excess);
      if (excess > kSlack) {
        if (d.mismatched++ == 0) {
          d.firstX = x;
          d.firstY = y;
        }
      }
    }
  return d;
}

void writeDifference(const Image& g, const Image& s, const std::string& path) {
  if (g.width != s.width || g.height != s.height || g.rgba.empty()) return;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, g.width, g.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      int plain = 0, excess = 0;
      pixelDifference(g, s, x, y, plain, excess);
      // Grey stops at 160 to stay distinct from the white of a mismatch.
      uint8_t v = excess > kSlack ? 255 : uint8_t(std::min(160, plain));
      uint8_t* p = static_cast<uint8_t*>(out->pixels) + size_t(y) * size_t(out->pitch) + size_t(x) * 4;
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  IMG_SavePNG(out, path.c_str());
  SDL_FreeSurface(out);
}

}  // namespace hexpop::test
