// Runs one blend kernel (or the turned copy) `reps` times over a 64 x 64 sprite-like picture on one
// path, for bench/blend_insns.sh to count the instructions qemu executes (built for arm64 by the
// script, not by the project's build).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "engine/backend/compositor/blend.h"
#include "engine/backend/compositor/turned_copy.h"

int main(int argc, char** argv) {
  using namespace hx;
  if (argc != 4) {
    std::fprintf(stderr, "usage: blend_insns over|scaled|blit|blitover|compose|turned portable|best REPS\n");
    return 2;
  }
  const char* kernel = argv[1];
  const bool portable = std::strcmp(argv[2], "portable") == 0;
  setBlendPath(portable ? BlendPath::Portable : BlendPath::Best);
  const int reps = std::atoi(argv[3]);
  const int w = 64, h = 64;
  std::mt19937 rng(1);
  std::vector<uint32_t> src(size_t(w) * h), dst(src.size());
  for (auto& p : src) {
    p = rng();
    const unsigned kind = rng() % 3;
    if (kind == 0) p &= 0x00ffffffu;
    if (kind == 1) p |= 0xff000000u;
  }
  for (auto& p : dst) p = rng() | 0xff000000u;
  std::vector<int> cols(static_cast<size_t>(w)), rows(static_cast<size_t>(h));
  for (int i = 0; i < w; ++i) cols[size_t(i)] = i * 3 / 4;
  for (int i = 0; i < h; ++i) rows[size_t(i)] = i * 3 / 4;
  // The picture turned a twelfth round about the frame's centre, as the prize's rays turn.
  const TurnedPicture turned(src.data(), size_t(w), w, h);
  TurnedPlace place;
  place.exX = 0.8660254, place.exY = 0.5, place.eyX = -0.5, place.eyY = 0.8660254;
  place.x = w / 2.0 - (place.exX * w + place.eyX * h) / 2, place.y = h / 2.0 - (place.exY * w + place.eyY * h) / 2;
  for (int r = 0; r < reps; ++r) {
    if (!std::strcmp(kernel, "over")) blendOverRows(src.data(), w, dst.data(), w, w, h, false);
    else if (!std::strcmp(kernel, "scaled"))
      blendScaledRows(src.data(), w, cols.data(), rows.data(), w, h, dst.data(), w, 255, 200, 255, 230, false);
    else if (!std::strcmp(kernel, "blit")) blitBlendRows(src.data(), w, dst.data(), w, w, h);
    else if (!std::strcmp(kernel, "blitover")) blitOver(src.data(), w, dst.data(), w, w, h, 200, false);
    else if (!std::strcmp(kernel, "compose"))
      for (int y = 0; y < h; ++y)  // the picture as its own mask, as a clip's content
        composeMaskedSpan(&src[size_t(y) * w], &src[size_t(y) * w], 0, &dst[size_t(y) * w], w, 0, false);
    else if (!std::strcmp(kernel, "turned")) {
      if (portable) turned.drawPortable(place, dst.data(), size_t(w), {0, 0, w, h}, {}, false);
      else turned.draw(place, dst.data(), size_t(w), {0, 0, w, h}, {}, false);
    }
  }
  std::printf("%u\n", dst[100]);  // keeps the work
  return 0;
}
