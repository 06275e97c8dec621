#pragma once
// Pieces shared by the SDL backend's source files; not part of its interface.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"

namespace hx {

// What the backend knows about a picture beyond SDL's texture; SDL's user data of the texture
// points here.
struct PictureInfo {
  bool opaque = false;            // no see-through pixel: drawn opaque it can be copied, not blended
  SDL_Surface* pixels = nullptr;  // offscreen only: the picture in the frame's format, for direct blits
};

inline const PictureInfo* pictureInfo(SDL_Texture* t) {
  return static_cast<const PictureInfo*>(SDL_GetTextureUserData(t));
}

// A picture owned by an engine Texture. SDL frees every texture with its renderer, so one that
// outlives the backend must not free its own again: it watches the backend's liveness token.
class SdlTexture : public GpuTexture {
 public:
  SdlTexture(SDL_Texture* texture, const SdlBackend* owner, std::weak_ptr<int> alive, int w, int h,
             PictureInfo info = {})
      : texture_(texture), owner_(owner), alive_(std::move(alive)), width_(w), height_(h), info_(info) {
    SDL_SetTextureUserData(texture_, &info_);
  }
  ~SdlTexture() override {
    if (texture_ && !alive_.expired()) SDL_DestroyTexture(texture_);
    if (info_.pixels) SDL_FreeSurface(info_.pixels);
  }
  SDL_Texture* get() const { return texture_; }
  const SdlBackend* owner() const { return owner_; }
  bool isAlive() const { return !alive_.expired(); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  SDL_Texture* texture_;
  const SdlBackend* owner_;
  std::weak_ptr<int> alive_;
  int width_, height_;
  PictureInfo info_;
};

// Straight-alpha ARGB pixels of src over the frame's dst, alpha scaled by alphaMod (0..255), or
// added (additive light). Both rectangles w x h; pitches in pixels.
void blitOver(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h, unsigned alphaMod,
              bool additive);

// A mask draw kept until the clip's threshold is known (the threshold decides how it is drawn).
struct SdlBackend::RecordedDraw {
  SDL_Texture* texture = nullptr;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
};

// One open clipping node. Mask draws are recorded, then drawn into the mask layer when the content
// begins; content goes to the content layer; endClipping composes both onto the layer below.
struct SdlBackend::Clip {
  enum class Phase { Mask, Content } phase = Phase::Mask;
  std::vector<RecordedDraw> mask;
  bool inverted = false;
  bool unclipped = false;  // nested too deep: no layers, the content draws as it is
  float threshold = 1.0f;
  SDL_Texture* maskLayer = nullptr;
  SDL_Texture* contentLayer = nullptr;
  PixelBox maskBox;     // pixels the mask touched
  PixelBox contentBox;  // pixels the content layer may hold
  // Software only: a see-through solid fill that came first into the clear content layer is kept
  // back as its single resulting pixel value (what SDL's blend over transparent black gives) and
  // composed from that, sparing a frame-sized blend, read-back and clear for the usual dimmer.
  // Any other draw into the layer puts it down first.
  bool pending = false;
  PixelBox pendingBox;        // the fill's pixels, already cut by the scissor and the frame
  uint32_t pendingPixel = 0;  // ARGB, premultiplied as the layer holds it
};

}  // namespace hx
