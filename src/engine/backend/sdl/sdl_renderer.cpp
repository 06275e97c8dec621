#include "engine/backend/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/backend/sdl/sdl_internal.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/io/log.h"
#include "engine/io/picture_header.h"

namespace hx {
namespace {

const char* kTag = "sdl";

// A surface in the frame's own format, so blits onto the frame take SDL's fast paths.
SDL_Surface* toFrameFormat(SDL_Surface* s) {
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return c;
}

// Pictures without a single see-through pixel (backgrounds) can be copied instead of blended.
bool isOpaque(SDL_Surface* s) {
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 255) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

}  // namespace

SdlRenderer::SdlRenderer(SdlWindow& win, FrameSource source)
    : win_(win), source_(std::move(source)), alive_(std::make_shared<int>(0)) {
  renderer_ = win_.renderer();
  surface_ = win_.surface();
  width_ = win_.frameWidth();
  height_ = win_.frameHeight();
}

SdlRenderer::~SdlRenderer() {
  // Textures still held by engine objects must not touch the renderer any more.
  alive_.reset();
}

std::unique_ptr<SdlTexture> SdlRenderer::onPage(SDL_Surface*) { return nullptr; }

std::unique_ptr<SdlTexture> SdlRenderer::onPage(int, int, const uint8_t*) { return nullptr; }

// --- Pictures -----------------------------------------------------------------------------------

bool SdlRenderer::loadImage(const std::string& fullPath, int& width, int& height,
                           std::unique_ptr<GpuTexture>& out) {
  out.reset();
  if (!pictureMayBeDecoded(fullPath)) return false;
  SDL_Surface* s = IMG_Load(fullPath.c_str());
  if (!s) return false;
  s = toFrameFormat(s);
  if (!s) return false;
  if (std::unique_ptr<SdlTexture> placed = onPage(s)) {
    width = s->w;
    height = s->h;
    SDL_FreeSurface(s);
    out = std::move(placed);
    return true;
  }
  SDL_Texture* t = lendsPixels() ? sharedTexture(s) : SDL_CreateTextureFromSurface(renderer_, s);
  width = s->w;
  height = s->h;
  PictureInfo info;
  info.opaque = isOpaque(s);
  if (lendsPixels() && t) info.pixels = texturePixels(t, s->w, s->h);  // for direct blits onto the frame
  SDL_FreeSurface(s);
  if (!t) {
    logWarn(kTag, fullPath + ": cannot make a texture: " + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, samplesNearest() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  out = std::make_unique<SdlTexture>(t, this, alive_, width, height, info);
  return true;
}

std::unique_ptr<GpuTexture> SdlRenderer::createTexture(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return nullptr;
  if (std::unique_ptr<SdlTexture> placed = onPage(width, height, rgba)) return placed;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     lendsPixels() ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) {
    logWarn(kTag, "createTexture " + std::to_string(width) + "x" + std::to_string(height) + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!argb) {
    SDL_DestroyTexture(t);
    logWarn(kTag, "createTexture " + std::to_string(width) + "x" + std::to_string(height) + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, SDL_PIXELFORMAT_ARGB8888, argb->pixels,
                    argb->pitch);
  SDL_UpdateTexture(t, nullptr, argb->pixels, argb->pitch);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, samplesNearest() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  PictureInfo info;
  info.opaque = isOpaque(argb);
  if (lendsPixels()) info.pixels = texturePixels(t, width, height);  // for direct blits onto the frame
  SDL_FreeSurface(argb);
  return std::make_unique<SdlTexture>(t, this, alive_, width, height, info);
}

// On our own software frame a picture's pixels are read directly (direct blits, our own scaled
// blend). A streaming texture of SDL's software renderer lends its own pixels for that, so each
// picture is held once, not twice.
SDL_Texture* SdlRenderer::sharedTexture(SDL_Surface* s) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
  if (t && SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) != 0) {
    SDL_DestroyTexture(t);
    t = nullptr;
  }
  return t;
}

SDL_Surface* SdlRenderer::texturePixels(SDL_Texture* t, int w, int h) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return nullptr;
  SDL_UnlockTexture(t);  // the software renderer's pixels stay where they are
  return SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
}

// --- The frame ----------------------------------------------------------------------------------

std::vector<uint8_t> SdlRenderer::readFrame() const {
  std::vector<uint8_t> px(size_t(width_) * size_t(height_) * 4);
  SDL_Texture* was = SDL_GetRenderTarget(renderer_);
  if (was) SDL_SetRenderTarget(renderer_, nullptr);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), width_ * 4) != 0) {
    logWarn(kTag, std::string("reading the frame failed: ") + SDL_GetError());
    std::fill(px.begin(), px.end(), 0);
  }
  if (was) SDL_SetRenderTarget(renderer_, was);
  return px;
}

Color4B SdlRenderer::readPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  uint8_t p[4] = {0, 0, 0, 0};
  SDL_Rect r{x, y, 1, 1};
  SDL_Texture* was = SDL_GetRenderTarget(renderer_);
  if (was) SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, p, 4);
  if (was) SDL_SetRenderTarget(renderer_, was);
  return {p[0], p[1], p[2], p[3]};
}

Vec2 SdlRenderer::designToPixel(float x, float y) const {
  return {barX_ + x * scale_, float(height_) - y * scale_};
}

// --- The frame's size ---------------------------------------------------------------------------

bool SdlRenderer::resize(int w, int h) {
  // The clipping layers and the compose texture are frame-sized: made afresh on next use.
  for (std::vector<SDL_Texture*>* pool : {&maskPool_, &contentPool_}) {
    for (SDL_Texture* t : *pool) SDL_DestroyTexture(t);
    pool->clear();
  }
  if (scratch_) SDL_DestroyTexture(scratch_);
  scratch_ = nullptr;
  if (bars_) SDL_DestroyTexture(bars_);
  bars_ = nullptr;
  if (!frameResizing(w, h)) {
    forceFull_ = true;  // it may have left the shared image
    return false;
  }
  width_ = w;
  height_ = h;
  // Nothing of the last frame is where it was: the next one is drawn and shown whole.
  forceFull_ = true;
  presentAll_ = true;
  return true;
}

}  // namespace hx
