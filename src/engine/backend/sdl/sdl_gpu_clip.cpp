// Clipping on a GPU renderer without reading pixels back: the mask and the content layers are
// composed by the GPU's blending alone. Reading a frame-sized region back from a GPU stalls it
// (tens of milliseconds a clip on a phone or under Mesa), so this replaces the CPU compose there.
//
// The layers hold premultiplied colour (see sdl_render.cpp). With the mask's alpha made 0 or 1:
//   content ×= mask alpha            (plain clip)   or   content ×= 1 − mask alpha   (inverted)
//   below = content + below·(1 − content alpha)
// An alpha-tested mask is first turned into 0 or 1 where it was above the threshold: subtract the
// threshold from its alpha, then double what is left eight times (1/255 becomes 1, 0 stays 0).
#include "engine/backend/sdl/sdl_gpu_renderer.h"

#include "engine/backend/sdl/sdl_internal.h"

#include <algorithm>
#include <cmath>

namespace hx {
namespace {

SDL_BlendMode custom(SDL_BlendFactor src, SDL_BlendFactor dst, SDL_BlendOperation op = SDL_BLENDOPERATION_ADD) {
  return SDL_ComposeCustomBlendMode(src, dst, op, src, dst, op);
}

// dst.alpha − src.alpha, saturated at 0 (colour likewise; only alpha matters in a mask).
const SDL_BlendMode kSubtract = custom(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT);
// dst + dst.alpha·src (src white, opaque): doubles the alpha.
const SDL_BlendMode kDouble = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                                         SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_DST_ALPHA,
                                                         SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
const SDL_BlendMode kKeepInside = custom(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA);
const SDL_BlendMode kKeepOutside = custom(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
const SDL_BlendMode kOverPremultiplied = custom(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);

}  // namespace

bool SdlGpuRenderer::composeClipOnGpu(Clip& c, const PixelBox& region) {
  if (!c.maskLayer || !c.contentLayer || c.pending) return false;
  // A renderer that cannot blend like this (none of SDL's GPU drivers, but say so) composes on the CPU.
  if (!blendChecked_) {
    blendChecked_ = true;
    blendOk_ = SDL_SetTextureBlendMode(c.maskLayer, kKeepInside) == 0 &&
                  SDL_SetTextureBlendMode(c.maskLayer, kKeepOutside) == 0 &&
                  SDL_SetTextureBlendMode(c.contentLayer, kOverPremultiplied) == 0 &&
                  SDL_SetRenderDrawBlendMode(renderer_, kSubtract) == 0 &&
                  SDL_SetRenderDrawBlendMode(renderer_, kDouble) == 0;
    SDL_SetTextureBlendMode(c.maskLayer, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(c.contentLayer, SDL_BLENDMODE_NONE);
  }
  if (!blendOk_) return false;
  if (region.empty()) return true;
  SDL_Texture* parent = currentTarget();
  const SDL_Rect r{region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0};

  // The mask's alpha to 0 or 1 where it could be anything else.
  const PixelBox maskPart = region.intersect(c.maskBox);
  if (c.threshold < 1.0f && !maskPart.empty()) {
    const SDL_Rect m{maskPart.x0, maskPart.y0, maskPart.x1 - maskPart.x0, maskPart.y1 - maskPart.y0};
    const auto cut = Uint8(std::clamp(std::floor(c.threshold * 255.0f), 0.0f, 255.0f));
    setTarget(c.maskLayer);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (cut > 0) {
      SDL_SetRenderDrawBlendMode(renderer_, kSubtract);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, cut);
      SDL_RenderFillRect(renderer_, &m);
    }
    SDL_SetRenderDrawBlendMode(renderer_, kDouble);
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
    for (int i = 0; i < 8; ++i) SDL_RenderFillRect(renderer_, &m);
  }

  // Content through the mask, then onto what lies below.
  setTarget(c.contentLayer);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetTextureScaleMode(c.maskLayer, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(c.maskLayer, c.inverted ? kKeepOutside : kKeepInside);
  SDL_RenderCopy(renderer_, c.maskLayer, &r, &r);
  SDL_SetTextureBlendMode(c.maskLayer, SDL_BLENDMODE_NONE);

  setTarget(parent);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetTextureScaleMode(c.contentLayer, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(c.contentLayer, kOverPremultiplied);
  SDL_RenderCopy(renderer_, c.contentLayer, &r, &r);
  SDL_SetTextureBlendMode(c.contentLayer, SDL_BLENDMODE_NONE);
  return true;
}

}  // namespace hx
