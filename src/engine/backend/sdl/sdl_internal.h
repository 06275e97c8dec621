#pragma once
// Pieces shared by the SDL backend's source files; not part of its interface.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/compositor/blend.h"
#include "engine/backend/compositor/turned_copy.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/backend/sdl/sdl_software_renderer.h"
#include "engine/io/log.h"

namespace hx {

// What the backend knows about a picture beyond SDL's texture; SDL's user data of the texture
// points here.
struct PictureInfo {
  bool opaque = false;            // no see-through pixel: drawn opaque it can be copied, not blended
  SDL_Surface* pixels = nullptr;  // software only: the texture's own pixels (frame format), for direct blits
  uint64_t serial = 0;            // the owning SdlTexture's
};

inline const PictureInfo* pictureInfo(SDL_Texture* t) {
  return static_cast<const PictureInfo*>(SDL_GetTextureUserData(t));
}

// Where a picture packed into a shared page sits on it: the picture's texture coordinates (0..1)
// map to u0 + u * su, v0 + v * sv of the page.
struct PagePlace {
  float u0 = 0, v0 = 0, su = 1, sv = 1;
};

// A picture owned by an engine Texture. SDL frees every texture with its renderer, so one that
// outlives the backend must not free its own again: it watches the backend's liveness token.
class SdlTexture : public GpuTexture {
 public:
  SdlTexture(SDL_Texture* texture, const SdlRenderer* owner, std::weak_ptr<int> alive, int w, int h,
             PictureInfo info = {})
      : GpuTexture(&kMaker),
        texture_(texture), owner_(owner), alive_(std::move(alive)), width_(w), height_(h), info_(info),
        serial_(nextSerial()) {
    info_.serial = serial_;
    SDL_SetTextureUserData(texture_, &info_);
  }
  // A place on a shared page (the GPU path's atlases): the page stays the atlas's, release gives
  // the place back when the picture goes.
  SdlTexture(SDL_Texture* page, const SdlRenderer* owner, std::weak_ptr<int> alive, int w, int h, PagePlace place,
             std::function<void()> release)
      : GpuTexture(&kMaker),
        texture_(page), owner_(owner), alive_(std::move(alive)), width_(w), height_(h), serial_(nextSerial()),
        inPage_(true), place_(place), release_(std::move(release)) {
    info_.serial = serial_;
  }
  ~SdlTexture() override {
    if (inPage_) {
      if (release_ && !alive_.expired()) release_();
    } else if (texture_ && !alive_.expired()) {
      SDL_DestroyTexture(texture_);
    }
    if (info_.pixels) SDL_FreeSurface(info_.pixels);
  }
  SDL_Texture* get() const { return texture_; }
  const SdlRenderer* owner() const { return owner_; }
  bool isAlive() const { return !alive_.expired(); }
  int width() const { return width_; }
  int height() const { return height_; }
  // On a shared page: get() is the page, place() where on it.
  bool inPage() const { return inPage_; }
  const PagePlace& place() const { return place_; }
  // Unique for the program's life: a new picture at a freed one's address is still a new picture.
  uint64_t serial() const { return serial_; }
  // t as an SDL texture, or null when another backend made it.
  static const SdlTexture* of(const GpuTexture* t) {
    return t && t->maker() == &kMaker ? static_cast<const SdlTexture*>(t) : nullptr;
  }

 private:
  static inline const char kMaker = 0;
  static uint64_t nextSerial() {
    static uint64_t n = 0;
    return ++n;
  }

  SDL_Texture* texture_;
  const SdlRenderer* owner_;
  std::weak_ptr<int> alive_;
  int width_, height_;
  PictureInfo info_;
  uint64_t serial_;
  bool inPage_ = false;
  PagePlace place_;
  std::function<void()> release_;
};

// A fault that would repeat every frame is logged the first time only.
inline void warnOnceSdl(bool& flag, const std::string& message) {
  if (flag) return;
  flag = true;
  logWarn("sdl", message);
}

// Beyond this many pixels from the frame a vertex is garbage (a runaway scale); SDL's rasteriser
// works in fixed point and must not see it.
constexpr float kMaxCoord = 1.0e6f;

// The frame's comparison hashes: one value, or a run of bytes, mixed into h.
inline uint64_t mix64(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h *= 0xff51afd7ed558ccdull;
  return h ^ (h >> 32);
}

inline uint64_t mixBox(uint64_t h, int x0, int y0, int x1, int y1) {
  h = mix64(h, uint64_t(uint32_t(x0)) << 32 | uint32_t(y0));
  return mix64(h, uint64_t(uint32_t(x1)) << 32 | uint32_t(y1));
}

inline uint64_t mix64Bytes(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  if (n >= 64) {
    // Long runs (a triangle's pixels) in four independent lanes: the multiplies overlap.
    uint64_t lane[4] = {h ^ 0x243f6a8885a308d3ull, h ^ 0x13198a2e03707344ull, h ^ 0xa4093822299f31d0ull,
                        h ^ 0x082efa98ec4e6c89ull};
    for (; n >= 32; n -= 32, p += 32)
      for (int k = 0; k < 4; ++k) {
        uint64_t v;
        std::memcpy(&v, p + 8 * k, 8);
        lane[k] = (lane[k] ^ v) * 0x9fb21c651e98df25ull;
        lane[k] ^= lane[k] >> 29;
      }
    for (uint64_t l : lane) h = mix64(h, l);
  }
  for (; n >= 8; n -= 8, p += 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    h = mix64(h, v);
  }
  uint64_t tail = 0;
  std::memcpy(&tail, p, n);
  return mix64(h, tail ^ (uint64_t(n) << 56));
}

// The SDL texture of one of this backend's pictures; null for another backend's or a closed one's.
inline SDL_Texture* sdlTextureOf(const GpuTexture* t, const SdlRenderer* self) {
  const SdlTexture* st = SdlTexture::of(t);
  if (!st || st->owner() != self || !st->isAlive()) return nullptr;
  return st->get();
}

// SDL's triangle drawing has a rectangle shortcut that misdraws some windings: a triangle with an
// upright or level edge is moved off it by a hair first.
inline void nudgeOffUpright(SDL_Vertex* t) {
  for (int a = 0; a < 3; ++a) {
    const SDL_FPoint& p = t[a].position;
    const SDL_FPoint& q = t[(a + 1) % 3].position;
    if (p.x == q.x || p.y == q.y) {
      t[a].position.x += 1.0f / 64.0f;
      t[a].position.y += 1.0f / 64.0f;
      return;
    }
  }
}

// Which source pixel of a picture pictureLength long each frame pixel in [clip0, clip1) shows when
// SDL's scaled blender copies [srcAt, srcAt + srcLength) onto [cellAt, cellAt + cellLength) of a
// frame frameLength long, cut by that clip; -1 where it draws nothing. Asked from SDL itself.
std::vector<int> askSampleMap(int pictureLength, int srcAt, int srcLength, int cellAt, int cellLength, int clip0,
                              int clip1, int frameLength, bool vertical);

// Which source pixel each pixel of a picture cellLength long shows when SDL's plain scaled copy
// (SDL_BlitScaled without blending, one format) scales [srcAt, srcAt + srcLength) of a picture
// pictureLength long into all of it. Asked from SDL itself; empty when SDL cannot copy it.
std::vector<int> askStretchMap(int pictureLength, int srcAt, int srcLength, int cellLength, bool vertical);

// Whether the frame blends unscaled copies with blitBlendRows: on x86 where this SDL blends the
// same (asked once), on other processors always (its portable path carries the x86 blitter's
// arithmetic there).
bool blitBlendMatchesSdl();

// Whether SDL's software renderer rasterises a textured triangle from its corners in whole pixels
// and whole texels alone (cut toward zero), tried on `cases` random triangles moved within their
// pixels and texels; the frame then keeps a part's raster while it breathes by less than a pixel.
// The frame asks once, with a few cases.
bool trianglesSnapToWholePixels(int cases);

// A mask draw kept until the clip's threshold is known (the threshold decides how it is drawn).
struct SdlRenderer::RecordedDraw {
  SDL_Texture* texture = nullptr;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
};

// One recorded renderer call. Vertices and indices live in the backend's shared arrays.
struct SdlRenderer::Command {
  enum class Kind : uint8_t { Draw, BeginStencil, BeginContent, EndClipping, PushScissor, PopScissor } kind;
  BlendMode blend = BlendMode::Alpha;
  bool inverted = false;
  float threshold = 1.0f;
  const GpuTexture* texture = nullptr;
  uint64_t textureSerial = 0;
  int texW = 0, texH = 0;
  uint32_t vertex0 = 0, vertexCount = 0, index0 = 0, indexCount = 0;
  PixelBox scissor;  // PushScissor: the rectangle in pixels, not yet cut by the one below
};

// What an upright rectangle quad shows, in whole pixels.
struct SdlRenderer::RectCopy {
  SDL_Rect cell{}, src{};
  SDL_FRect dst{};
  SDL_Color color{};
  int flip = 0;
  bool empty = false;  // smaller than a pixel: draws nothing
};

// A one-quad draw that goes out as two triangles, as SDL rasterised them into the layer: kept by
// what decides those pixels (corners in whole pixels and texels, colours, picture, clip), so a
// quad that moved by a hair is neither rasterised again nor counted as changed.
struct SdlSoftwareRenderer::TriangleCache {
  struct Part {
    PixelBox box;  // the triangle's pixels under the clip it was drawn with
    std::vector<uint32_t> pixels;
  };
  Part parts[2];
  uint64_t pixelsHash = 0;
  unsigned long long frame = 0;  // the last frame that drew it
};

// An opaque scaled copy that the redrawn region cut, resampled whole once and kept while it stays
// the same (the background of every partial frame).
struct SdlSoftwareRenderer::CoverCache {
  uint64_t serial = 0;
  SDL_Rect src{}, cell{};
  PixelBox clip;  // the cell as cut by frame and scissor: what the pixels cover
  uint32_t color = 0;  // the tint, RGB
  std::vector<uint32_t> pixels;
};

// A picture part scaled to a size, as SDL scales a copy that leaves the frame: whole, into a
// picture of its own, before it is blitted unscaled. Kept while it is used: the source column of
// each of its columns and the source row of each row (nearest-neighbour scaling).
struct SdlSoftwareRenderer::Resampled {
  uint64_t serial = 0;
  SDL_Rect src{};
  int w = 0, h = 0;
  unsigned long long lastUse = 0;
  std::vector<int> columns, rows;
};

// A picture part made ready for drawing turned (premultiplied, bordered), kept while it turns.
struct SdlSoftwareRenderer::TurnedKept {
  uint64_t serial = 0;
  SDL_Rect src{};
  unsigned long long lastUse = 0;
  TurnedPicture picture;
};

// One open clipping node. Mask draws are recorded, then drawn into the mask layer when the content
// begins; content goes to the content layer; endClipping composes both onto the layer below.
struct SdlRenderer::Clip {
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
