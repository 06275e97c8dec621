// Blended fills and mesh triangles onto our own software frame.
//
// SDL's software renderer blends both pixel by pixel through its generic paths, several times
// slower than the work needs. What it writes is kept to the bit (screenshots drawn either way
// agree): a fill's result per channel is asked from SDL once per colour and looked up; a triangle
// is rasterised by SDL's software renderer unblended into a clear layer of our own, which decides
// exactly the pixels and texels it covers, and those are blended onto the frame with SDL's own
// arithmetic.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/backend/sdl/sdl_internal.h"

namespace hx {
namespace {

// Fill results kept, one table per colour and mode (a dimmed screen, a panel's tint, a flash).
constexpr size_t kMaxFillTables = 16;
// Pictures drawn as meshes (skeleton atlases) copied for the layer's renderer.
constexpr size_t kMaxMeshPictures = 16;

}  // namespace

FillTable* SdlBackend::fillTable(const SDL_Color& col, int sdlBlendMode) {
  const uint32_t key = uint32_t(col.r) | uint32_t(col.g) << 8 | uint32_t(col.b) << 16 | uint32_t(col.a) << 24;
  ++fillUses_;
  for (auto& t : fillTables_)
    if (t->key == key && t->mode == sdlBlendMode) {
      t->lastUse = fillUses_;
      return t.get();
    }
  if (!fillProbe_) {
    if (!fillProbeSurface_)
      fillProbeSurface_ = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (fillProbeSurface_) fillProbe_ = SDL_CreateSoftwareRenderer(fillProbeSurface_);
    if (!fillProbe_) return nullptr;
  }
  // One pixel per value, every channel holding it: the fill's answer for each channel at once.
  auto* px = static_cast<uint32_t*>(fillProbeSurface_->pixels);
  for (uint32_t i = 0; i < 256; ++i) px[i] = i * 0x01010101u;
  SDL_SetRenderDrawBlendMode(fillProbe_, SDL_BlendMode(sdlBlendMode));
  SDL_SetRenderDrawColor(fillProbe_, col.r, col.g, col.b, col.a);
  const SDL_Rect all{0, 0, 256, 1};
  SDL_RenderFillRect(fillProbe_, &all);
  SDL_RenderFlush(fillProbe_);
  auto t = std::make_unique<FillTable>();
  t->key = key;
  t->mode = sdlBlendMode;
  t->lastUse = fillUses_;
  for (int i = 0; i < 256; ++i) {
    const uint32_t v = px[i];
    t->a[i] = uint8_t(v >> 24);
    t->r[i] = uint8_t(v >> 16);
    t->g[i] = uint8_t(v >> 8);
    t->b[i] = uint8_t(v);
  }
  t->pixel = uint32_t(col.a) << 24 | uint32_t(col.r) << 16 | uint32_t(col.g) << 8 | col.b;
  checkFillTable(*t, sdlBlendMode == SDL_BLENDMODE_ADD);
  if (fillTables_.size() >= kMaxFillTables) {
    auto oldest = std::min_element(fillTables_.begin(), fillTables_.end(),
                                   [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
    fillTables_.erase(oldest);
  }
  fillTables_.push_back(std::move(t));
  return fillTables_.back().get();
}

bool SdlBackend::fillDirect(const SDL_Rect& cell, const SDL_Color& col, int sdlBlendMode) {
  if (target_ || !ownSurface_ || !surface_ || surface_->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  if (sdlBlendMode != SDL_BLENDMODE_BLEND && sdlBlendMode != SDL_BLENDMODE_ADD) return false;
  const PixelBox box = PixelBox{cell.x, cell.y, cell.x + cell.w, cell.y + cell.h}.intersect(frameClip());
  if (box.empty()) return true;
  FillTable* table = fillTable(col, sdlBlendMode);
  if (!table) return false;
  SDL_RenderFlush(renderer_);  // what SDL still holds goes under this
  const size_t pitch = size_t(surface_->pitch / 4);
  auto* to = static_cast<uint32_t*>(surface_->pixels) + size_t(box.y0) * pitch + size_t(box.x0);
  fillRows(*table, to, pitch, box.x1 - box.x0, box.y1 - box.y0, sdlBlendMode == SDL_BLENDMODE_ADD);
  return true;
}

bool SdlBackend::trianglesThroughLayer(SDL_Texture* tex, int sdlBlendMode) {
  if (!tex || target_ || !ownSurface_ || !surface_ || surface_->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  if (sdlBlendMode != SDL_BLENDMODE_BLEND && sdlBlendMode != SDL_BLENDMODE_ADD) return false;
  const PixelBox clip = frameClip();
  if (clip.empty()) return true;
  SDL_Texture* copy = meshPicture(tex);
  if (!copy) return false;  // SDL blends them itself
  // One triangle at a time: SDL may cover a pixel on an edge two triangles share with both, and
  // blends it twice; a layer holding several would keep only the last one's texel there.
  for (size_t t = 0; t + 3 <= rest_.size(); t += 3) layerTriangle(copy, t, clip, sdlBlendMode == SDL_BLENDMODE_ADD);
  return true;
}

SDL_Texture* SdlBackend::meshPicture(SDL_Texture* tex) {
  const PictureInfo* info = pictureInfo(tex);
  if (!info || !info->pixels) return nullptr;
  if (!meshRenderer_) {
    if (!meshLayer_) meshLayer_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (meshLayer_) meshRenderer_ = SDL_CreateSoftwareRenderer(meshLayer_);
    if (!meshRenderer_) return nullptr;
  }
  ++meshUses_;
  for (MeshPicture& m : meshPictures_)
    if (m.serial == info->serial) {
      m.lastUse = meshUses_;
      return m.texture;
    }
  // The layer's own renderer needs its own copy of the picture (pictures never change once made).
  const SDL_Surface* px = info->pixels;
  SDL_Texture* t = SDL_CreateTexture(meshRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, px->w, px->h);
  if (!t) return nullptr;
  if (SDL_UpdateTexture(t, nullptr, px->pixels, px->pitch) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  if (meshPictures_.size() >= kMaxMeshPictures) {
    auto oldest = std::min_element(meshPictures_.begin(), meshPictures_.end(),
                                   [](const MeshPicture& a, const MeshPicture& b) { return a.lastUse < b.lastUse; });
    SDL_DestroyTexture(oldest->texture);
    meshPictures_.erase(oldest);
  }
  meshPictures_.push_back({info->serial, t, meshUses_});
  return t;
}

void SdlBackend::dropMeshLayer() {
  meshPictures_.clear();
  if (meshRenderer_) SDL_DestroyRenderer(meshRenderer_);  // frees its pictures
  meshRenderer_ = nullptr;
  if (meshLayer_) SDL_FreeSurface(meshLayer_);
  meshLayer_ = nullptr;
}

void SdlBackend::layerTriangle(SDL_Texture* copy, size_t first, const PixelBox& clip, bool additive) {
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (size_t i = first; i < first + 3; ++i) {
    const SDL_FPoint& p = rest_[i].position;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Pixel centres inside the triangle lie inside its bounds; a pixel more for rounding.
  const PixelBox box = PixelBox{int(std::floor(minX)) - 1, int(std::floor(minY)) - 1, int(std::ceil(maxX)) + 1,
                                int(std::ceil(maxY)) + 1}
                           .intersect(clip);
  if (box.empty()) return;
  const size_t layerPitch = size_t(meshLayer_->pitch / 4), w = size_t(box.x1 - box.x0);
  auto* layer = static_cast<uint32_t*>(meshLayer_->pixels) + size_t(box.y0) * layerPitch + size_t(box.x0);
  for (int y = 0; y < box.y1 - box.y0; ++y) std::memset(layer + size_t(y) * layerPitch, 0, w * 4);
  // The frame's own clip, and the triangle as the frame would get it: the same pixels come out.
  const SDL_Rect c{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
  SDL_RenderSetClipRect(meshRenderer_, &c);
  SDL_RenderGeometry(meshRenderer_, copy, &rest_[first], 3, nullptr, 0);
  SDL_RenderFlush(meshRenderer_);
  SDL_RenderFlush(renderer_);  // what SDL still holds goes under this
  const size_t pitch = size_t(surface_->pitch / 4);
  auto* to = static_cast<uint32_t*>(surface_->pixels) + size_t(box.y0) * pitch + size_t(box.x0);
  blendOverRows(layer, layerPitch, to, pitch, int(w), box.y1 - box.y0, additive);
}

}  // namespace hx
