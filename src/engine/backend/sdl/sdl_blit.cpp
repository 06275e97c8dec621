// Whether SDL's own unscaled blend is the one our kernel carries (asked of SDL once).
#include <cstdint>
#include <vector>

#include "engine/backend/compositor/blend.h"
#include "engine/backend/sdl/sdl_internal.h"

namespace hx {

bool blitBlendMatchesSdl() {
  // SDL picks its blitter by the machine; on x86 ours stands in only where it gives the same. On
  // other processors SDL's plain C blitter rounds otherwise, and ours, whose portable path is the
  // x86 blitter's arithmetic, is used anyway: a phone's frames are then the desktop's, pixel for
  // pixel.
#if !defined(__x86_64__) && !defined(__i386__)
  return true;
#else
  static const bool same = [] {
    constexpr int kN = 4096;
    std::vector<uint32_t> src(kN), below(kN), bySdl(kN), ours(kN);
    uint32_t r = 12345;
    auto next = [&r] { return r = r * 1664525u + 1013904223u; };
    for (int i = 0; i < kN; ++i) {
      src[size_t(i)] = next();
      if (i % 7 == 0) src[size_t(i)] |= 0xff000000u;
      if (i % 11 == 0) src[size_t(i)] &= 0x00ffffffu;
      below[size_t(i)] = next();
    }
    bySdl = below;
    ours = below;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), kN, 1, 32, kN * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(bySdl.data(), kN, 1, 32, kN * 4, SDL_PIXELFORMAT_ARGB8888);
    bool ok = s && d;
    if (ok) {
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      ok = SDL_BlitSurface(s, nullptr, d, nullptr) == 0;
    }
    if (s) SDL_FreeSurface(s);
    if (d) SDL_FreeSurface(d);
    blitBlendRows(src.data(), kN, ours.data(), kN, kN, 1);
    return ok && ours == bySdl;
  }();
  return same;
#endif
}

}  // namespace hx
