/*
 * Packs small pictures into shared texture pages and hands each back as a texture covering part of
 * a page. Both add overloads convert their input to bordered ARGB in the shared padded_ buffer,
 * which place uploads at once, before another add overwrites it. Each texture carries a release
 * callback that returns its spot to the page. A null result leaves the caller to make a separate
 * texture.
 */
#include "engine/backend/sdl/sdl_atlas.h"

#include <algorithm>
#include <string>

#include "engine/backend/sdl/sdl_internal.h"
#include "engine/io/log.h"

namespace hx {

namespace {

// Writes a w x h picture (rows read through row(y)) into out inside a border repeating its edge.
template <typename RowFn>
void pad(int w, int h, RowFn row, std::vector<uint32_t>& out) {
  const int pw = w + 2, ph = h + 2;
  out.resize(size_t(pw) * size_t(ph));
  for (int y = 0; y < ph; ++y) {
    uint32_t* dst = &out[size_t(y) * size_t(pw)];
    // Clamping repeats the first and last rows: with h = 1, output rows 0, 1 and 2 all read row 0.
    row(std::clamp(y - 1, 0, h - 1), dst + 1);
    dst[0] = dst[1];
    dst[pw - 1] = dst[w];
  }
}

bool fits(int w, int h) { return w > 0 && h > 0 && w <= SdlAtlas::kMaxSide && h <= SdlAtlas::kMaxSide; }

}  // namespace

std::unique_ptr<SdlTexture> SdlAtlas::add(SDL_Surface* s, const SdlRenderer* owner, const std::weak_ptr<int>& alive) {
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || !fits(s->w, s->h)) return nullptr;
  pad(s->w, s->h, [s](int y, uint32_t* dst) {
    // The surface pitch counts bytes and may exceed w * 4, so rows are stepped in bytes.
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
    std::copy(src, src + s->w, dst);
  }, padded_);
  return place(s->w + 2, s->h + 2, owner, alive);
}

std::unique_ptr<SdlTexture> SdlAtlas::add(int width, int height, const uint8_t* rgba, const SdlRenderer* owner,
                                          const std::weak_ptr<int>& alive) {
  if (!rgba || !fits(width, height)) return nullptr;
  pad(width, height, [width, rgba](int y, uint32_t* dst) {
    const uint8_t* p = rgba + size_t(y) * size_t(width) * 4;
    // RGBA bytes 10 20 30 FF (hex) become 0xFF102030.
    for (int x = 0; x < width; ++x, p += 4) dst[x] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }, padded_);
  return place(width + 2, height + 2, owner, alive);
}

std::unique_ptr<SdlTexture> SdlAtlas::place(int pw, int ph, const SdlRenderer* owner, const std::weak_ptr<int>& alive) {
  auto& pages = state_->pages;
  // An index equal to pages.size() means no spot found yet; it is also the index a new page will
  // get.
  size_t at = pages.size();
  Place spot{0, 0, pw, ph};
  // A place given back that holds it without wasting half of itself, else new room.
  for (size_t p = 0; p < pages.size() && at == pages.size(); ++p) {
    auto& free = pages[p].free;
    for (size_t k = 0; k < free.size(); ++k)
      if (free[k].w >= pw && free[k].h >= ph && free[k].w * free[k].h <= 2 * pw * ph) {
        // The spot keeps its full old size, so releasing it later gives back the whole area, not
        // just pw x ph.
        spot = free[k];
        free.erase(free.begin() + long(k));
        at = p;
        break;
      }
  }
  for (size_t p = 0; p < pages.size() && at == pages.size(); ++p)
    if (pages[p].packer.place(pw, ph, spot.x, spot.y)) at = p;
  if (at == pages.size()) {
    if (pages.size() >= kMaxPages) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (!t) {
      logWarn("sdl", std::string("no texture page (") + SDL_GetError() + "): pictures keep textures of their own");
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    pages.emplace_back();
    pages.back().texture = t;
    logInfo("sdl", "texture page " + std::to_string(pages.size()) + " of " + std::to_string(kMaxPages) + " made");
    if (!pages[at].packer.place(pw, ph, spot.x, spot.y)) return nullptr;
  }
  Page& page = pages[at];
  const SDL_Rect r{spot.x, spot.y, pw, ph};
  if (SDL_UpdateTexture(page.texture, &r, padded_.data(), pw * 4) != 0) {
    // The spot is already taken from the packer or free list, so it is listed as free again; live
    // has not counted it.
    page.free.push_back(spot);
    return nullptr;
  }
  ++page.live;
  const float size = float(kPageSize);
  // Skips the border: a 102-wide spot at x = 0 gives u from 1/2048, 100/2048 wide.
  const PagePlace place{float(spot.x + 1) / size, float(spot.y + 1) / size, float(pw - 2) / size, float(ph - 2) / size};
  // Held weakly, so a texture outliving the atlas releases nothing. The page is captured by index
  // because growing the vector moves the pages.
  std::weak_ptr<State> state = state_;
  return std::make_unique<SdlTexture>(page.texture, owner, alive, pw - 2, ph - 2, place, [state, at, spot] {
    if (auto st = state.lock()) {
      Page& p = st->pages[at];
      if (--p.live > 0) {
        p.free.push_back(spot);
      } else {
        // Packer and free list must be emptied together: a leftover free spot would overlap newly
        // packed ones.
        p.packer.clear();
        p.free.clear();
      }
    }
  });
}

}  // namespace hx
