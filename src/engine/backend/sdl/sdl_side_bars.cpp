// The side bars beside a frame wider than the design: the scene's backdrop widened to the whole
// frame and dimmed, kept as one picture for a backdrop and a frame size.
#include <cmath>
#include <string>

#include "engine/backend/sdl/sdl_internal.h"
#include "engine/io/log.h"

namespace hx {
namespace {

const char* kTag = "sdl";
constexpr Uint8 kBarDim = 110;  // of 255: the bars' backdrop stays behind the scene

}  // namespace

void SdlRenderer::noteBackdrop() {
  // The bars are redrawn only when the scene's backdrop changes: a new one redraws the whole frame.
  const SdlTexture* t = SdlTexture::of(backdropNow());
  const uint64_t serial = t ? t->serial() : 0;
  if (serial != backdropSerial_) forceFull_ = true;
  backdropSerial_ = serial;
}

const GpuTexture* SdlRenderer::backdropNow() const {
  return source_.backdrop ? source_.backdrop() : nullptr;
}

SDL_Texture* SdlRenderer::barsPicture() {
  // Made once for a backdrop and a frame size, then copied pixel for pixel: a bar redrawn in part
  // gets the very pixels a whole redraw gives, and a frame costs one copy a bar.
  const SdlTexture* t = SdlTexture::of(backdropNow());
  if (t && t->owner() != this) t = nullptr;
  const uint64_t serial = t ? t->serial() : 0;
  if (bars_ && barsSerial_ == serial && barsW_ == width_ && barsH_ == height_) return bars_;
  if (bars_) SDL_DestroyTexture(bars_);
  bars_ = nullptr;
  barsSerial_ = serial;
  barsW_ = width_;
  barsH_ = height_;
  if (!t) return nullptr;
  bars_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
  if (!bars_) {
    static bool warned = false;
    if (!warned) logWarn(kTag, std::string("cannot keep the side bars' picture: ") + SDL_GetError());
    warned = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(bars_, SDL_BLENDMODE_NONE);
  SDL_Rect from{0, 0, t->width(), t->height()};
  if (t->inPage()) {
    int pw = 0, ph = 0;
    SDL_QueryTexture(t->get(), nullptr, nullptr, &pw, &ph);
    const PagePlace& p = t->place();
    from = {int(std::lround(p.u0 * float(pw))), int(std::lround(p.v0 * float(ph))), int(std::lround(p.su * float(pw))),
            int(std::lround(p.sv * float(ph)))};
  }
  SDL_Texture* was = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, bars_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  Uint8 red = 255, green = 255, blue = 255, alpha = 255;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureColorMod(t->get(), &red, &green, &blue);
  SDL_GetTextureAlphaMod(t->get(), &alpha);
  SDL_GetTextureBlendMode(t->get(), &blend);
  SDL_SetTextureColorMod(t->get(), kBarDim, kBarDim, kBarDim);
  SDL_SetTextureAlphaMod(t->get(), 255);
  SDL_SetTextureBlendMode(t->get(), SDL_BLENDMODE_BLEND);
  const SDL_Rect whole{0, 0, width_, height_};
  SDL_RenderCopy(renderer_, t->get(), &from, &whole);
  SDL_SetTextureColorMod(t->get(), red, green, blue);
  SDL_SetTextureAlphaMod(t->get(), alpha);
  SDL_SetTextureBlendMode(t->get(), blend);
  SDL_SetRenderTarget(renderer_, was);
  return bars_;
}

void SdlRenderer::drawSideBars() {
  const int bar = int(std::lround(barX_));
  if (bar <= 0) return;
  // The backdrop widened to the whole frame and dimmed, seen only in the bars; black without one.
  SDL_Texture* kept = barsPicture();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Only inside the region being redrawn: outside it the bars are drawn already.
  for (const PixelBox& side : {PixelBox{0, 0, bar, height_}, PixelBox{width_ - bar, 0, width_, height_}}) {
    const PixelBox b = side.intersect(limit_);
    if (b.empty()) continue;
    const SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
    if (kept) SDL_RenderCopy(renderer_, kept, &r, &r);
    else SDL_RenderFillRect(renderer_, &r);
  }
}

}  // namespace hx
