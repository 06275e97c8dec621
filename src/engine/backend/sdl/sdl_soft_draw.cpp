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
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#if defined(__unix__)
#include <sys/mman.h>
#endif

#include "engine/backend/sdl/sdl_internal.h"

namespace hx {
namespace {

// Fill results kept, one table per colour and mode (a dimmed screen, a panel's tint, a flash).
constexpr size_t kMaxFillTables = 16;
// Pictures drawn as meshes (skeleton atlases) copied for the layer's renderer.
constexpr size_t kMaxMeshPictures = 16;

}  // namespace

FillTable* SdlSoftwareRenderer::fillTable(const SDL_Color& col, int sdlBlendMode) {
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

bool SdlSoftwareRenderer::fillDirect(const SDL_Rect& cell, const SDL_Color& col, int sdlBlendMode) {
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

bool SdlSoftwareRenderer::trianglesThroughLayer(SDL_Texture* tex, int sdlBlendMode) {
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

SdlSoftwareRenderer::MappedPixels::MappedPixels(size_t bytes) : bytes_(bytes) {
#if defined(__unix__)
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  data_ = p == MAP_FAILED ? nullptr : p;
#else
  data_ = std::calloc(bytes, 1);
#endif
}

SdlSoftwareRenderer::MappedPixels::~MappedPixels() {
  if (!data_) return;
#if defined(__unix__)
  munmap(data_, bytes_);
#else
  std::free(data_);
#endif
}

SdlSoftwareRenderer::MappedPixels& SdlSoftwareRenderer::MappedPixels::operator=(MappedPixels&& o) noexcept {
  std::swap(data_, o.data_);
  std::swap(bytes_, o.bytes_);
  return *this;
}

SDL_Texture* SdlSoftwareRenderer::meshPicture(SDL_Texture* tex) {
  const PictureInfo* info = pictureInfo(tex);
  if (!info || !info->pixels) return nullptr;
  if (!meshRenderer_) {
    if (!meshLayer_) {
      // Zeroed by the system, page by page as the triangles touch it: a skeleton on a phone-sized
      // frame keeps a few of its megabytes in memory, not all.
      meshLayerPixels_ = MappedPixels(size_t(width_) * size_t(height_) * 4);
      if (meshLayerPixels_.data())
        meshLayer_ = SDL_CreateRGBSurfaceWithFormatFrom(meshLayerPixels_.data(), width_, height_, 32, width_ * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    }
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

void SdlSoftwareRenderer::dropMeshLayer() {
  meshPictures_.clear();
  if (meshRenderer_) SDL_DestroyRenderer(meshRenderer_);  // frees its pictures
  meshRenderer_ = nullptr;
  if (meshLayer_) SDL_FreeSurface(meshLayer_);
  meshLayer_ = nullptr;
  meshLayerPixels_ = MappedPixels();
}

SdlSoftwareRenderer::PixelBox SdlSoftwareRenderer::rasterTriangle(SDL_Texture* copy, const SDL_Vertex* tri, const PixelBox& clip) {
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (int i = 0; i < 3; ++i) {
    minX = std::min(minX, tri[i].position.x);
    maxX = std::max(maxX, tri[i].position.x);
    minY = std::min(minY, tri[i].position.y);
    maxY = std::max(maxY, tri[i].position.y);
  }
  // Pixel centres inside the triangle lie inside its bounds; a pixel more for rounding.
  const PixelBox box = PixelBox{int(std::floor(minX)) - 1, int(std::floor(minY)) - 1, int(std::ceil(maxX)) + 1,
                                int(std::ceil(maxY)) + 1}
                           .intersect(clip);
  if (box.empty()) return box;
  const size_t layerPitch = size_t(meshLayer_->pitch / 4), w = size_t(box.x1 - box.x0);
  auto* layer = static_cast<uint32_t*>(meshLayer_->pixels) + size_t(box.y0) * layerPitch + size_t(box.x0);
  for (int y = 0; y < box.y1 - box.y0; ++y) std::memset(layer + size_t(y) * layerPitch, 0, w * 4);
  // The frame's own clip, and the triangle as the frame would get it: the same pixels come out.
  const SDL_Rect c{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
  SDL_RenderSetClipRect(meshRenderer_, &c);
  SDL_RenderGeometry(meshRenderer_, copy, tri, 3, nullptr, 0);
  SDL_RenderFlush(meshRenderer_);
  return box;
}

void SdlSoftwareRenderer::layerTriangle(SDL_Texture* copy, size_t first, const PixelBox& clip, bool additive) {
  const PixelBox box = rasterTriangle(copy, &rest_[first], clip);
  if (box.empty()) return;
  SDL_RenderFlush(renderer_);  // what SDL still holds goes under this
  const size_t layerPitch = size_t(meshLayer_->pitch / 4), pitch = size_t(surface_->pitch / 4);
  const auto* layer = static_cast<const uint32_t*>(meshLayer_->pixels) + size_t(box.y0) * layerPitch + size_t(box.x0);
  auto* to = static_cast<uint32_t*>(surface_->pixels) + size_t(box.y0) * pitch + size_t(box.x0);
  blendOverRows(layer, layerPitch, to, pitch, box.x1 - box.x0, box.y1 - box.y0, additive);
}

bool trianglesSnapToWholePixels(int cases) {
  constexpr int kSide = 64, kPicW = 24, kPicH = 20;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  SDL_Texture* pic = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPicW, kPicH) : nullptr;
  uint32_t seed = 2024;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  auto unit = [&next] { return float(next() >> 8) / float(1u << 24); };
  bool same = pic != nullptr;
  if (same) {
    std::vector<uint32_t> texels(size_t(kPicW) * kPicH);
    for (uint32_t& t : texels) t = next() | 0xff000000u;
    same = SDL_UpdateTexture(pic, nullptr, texels.data(), kPicW * 4) == 0;
    SDL_SetTextureBlendMode(pic, SDL_BLENDMODE_NONE);
  }
  const size_t n = size_t(kSide) * kSide;
  std::vector<uint32_t> first(n), second(n);
  auto draw = [&](const SDL_Vertex* tri, uint32_t* out) {
    std::memset(surface->pixels, 0, size_t(surface->pitch) * kSide);
    SDL_RenderGeometry(r, pic, tri, 3, nullptr, 0);
    SDL_RenderFlush(r);
    for (int y = 0; y < kSide; ++y)
      std::memcpy(out + size_t(y) * kSide, static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                  kSide * 4);
  };
  // A value moved elsewhere within the same whole step of 1 / scale.
  auto within = [&unit](float v, float scale) {
    const float at = std::floor(v * scale);
    const float moved = (at + 0.02f + 0.96f * unit()) / scale;
    return std::floor(moved * scale) == at ? moved : v;
  };
  for (int k = 0; k < cases && same; ++k) {
    SDL_Vertex tri[3], moved[3];
    for (SDL_Vertex& v : tri) {
      v.position = {4.0f + unit() * (kSide - 8), 4.0f + unit() * (kSide - 8)};
      v.tex_coord = {unit(), unit()};
      v.color = k % 2 ? SDL_Color{255, 255, 255, 255} : SDL_Color{uint8_t(next()), uint8_t(next()), uint8_t(next()), 255};
    }
    for (int i = 0; i < 3; ++i) {
      moved[i] = tri[i];
      moved[i].position = {within(tri[i].position.x, 1), within(tri[i].position.y, 1)};
      moved[i].tex_coord = {within(tri[i].tex_coord.x, kPicW), within(tri[i].tex_coord.y, kPicH)};
    }
    draw(tri, first.data());
    draw(moved, second.data());
    same = first == second;
  }
  if (r) SDL_DestroyRenderer(r);  // frees pic
  if (surface) SDL_FreeSurface(surface);
  return same;
}

namespace {

// seed: the picture and the clip.
uint64_t triangleKey(const SDL_Vertex (&tris)[2][3], int texW, int texH, uint64_t seed, uint64_t raw) {
  // SDL's software renderer takes a textured triangle's corners at whole pixels and whole texels
  // (both cut toward zero), so those and the colours decide what it rasterises: a part breathing
  // by a fraction of a pixel needs no new raster until a corner crosses one.
  uint64_t h = mix64(seed, uint64_t(uint32_t(texW)) << 32 | uint32_t(texH));
  for (const auto& tri : tris)
    for (const SDL_Vertex& v : tri) {
      const float u = v.tex_coord.x * float(texW), w = v.tex_coord.y * float(texH);
      // Corners are bounded already (kMaxCoord); texture coordinates may be anything.
      if (!(std::fabs(u) < kMaxCoord && std::fabs(w) < kMaxCoord)) return mix64(raw, 0xbad);
      h = mix64(h, uint64_t(uint32_t(int(v.position.x))) << 32 | uint32_t(int(v.position.y)));
      h = mix64(h, uint64_t(uint32_t(int(u))) << 32 | uint32_t(int(w)));
      h = mix64(h, uint64_t(v.color.r) | uint64_t(v.color.g) << 8 | uint64_t(v.color.b) << 16 |
                       uint64_t(v.color.a) << 24);
    }
  return h;
}

}  // namespace

SdlSoftwareRenderer::TriangleCache* SdlSoftwareRenderer::triangleCache(const Command& c, const PixelBox& clip, uint64_t raw) {
  if (!c.texture || !ownSurface_ || !surface_ || surface_->format->format != SDL_PIXELFORMAT_ARGB8888)
    return nullptr;
  const int* q = &commandIndices_[c.index0];
  if (c.vertexCount != 4 || c.indexCount != 6 || q[0] != 0 || q[1] != 1 || q[2] != 2 || q[3] != 0 || q[4] != 2 ||
      q[5] != 3)
    return nullptr;
  SDL_Texture* tex = sdlTextureOf(c.texture, this);
  if (!tex) return nullptr;
  // A quad that is a turned copy goes to SDL as one (its pixels differ from its triangles'), even
  // where it covers the same pixels as an earlier one that was not.
  if (isTurnedPicture(q)) return nullptr;
  // verts_ holds what submit hands SDL for this quad; the triangles are what submitSoftware
  // makes of it.
  SDL_Vertex tris[2][3];
  for (int t = 0; t < 2; ++t) {
    for (int k = 0; k < 3; ++k) tris[t][k] = verts_[size_t(q[t * 3 + k])];
    nudgeOffUpright(tris[t]);
  }
  const uint64_t seed = mixBox(mix64(0x7a12, c.textureSerial), clip.x0, clip.y0, clip.x1, clip.y1);
  static const bool snaps = trianglesSnapToWholePixels(16);
  const uint64_t key = snaps ? triangleKey(tris, c.texW, c.texH, seed, raw) : raw;  // the SDL texture's size
  // The same texels at the same pixels under the same clip as last frame: the same pixels.
  auto found = triangleCaches_.find(key);
  if (found != triangleCaches_.end()) {
    found->second->frame = cacheFrame_;
    return found->second.get();
  }
  SDL_Texture* copy = meshPicture(tex);
  if (!copy) return nullptr;
  std::unique_ptr<TriangleCache> cache;
  if (spareCaches_.empty()) {
    cache = std::make_unique<TriangleCache>();
  } else {
    cache = std::move(spareCaches_.back());
    spareCaches_.pop_back();
  }
  uint64_t hash = mix64(0x7a11, c.textureSerial);
  for (int t = 0; t < 2; ++t) {
    TriangleCache::Part& part = cache->parts[t];
    part.box = rasterTriangle(copy, tris[t], clip);
    part.pixels.clear();
    hash = mix64(mix64(hash, uint64_t(uint32_t(part.box.x0)) << 32 | uint32_t(part.box.y0)),
                 uint64_t(uint32_t(part.box.x1)) << 32 | uint32_t(part.box.y1));
    if (part.box.empty()) continue;
    const size_t layerPitch = size_t(meshLayer_->pitch / 4), w = size_t(part.box.x1 - part.box.x0);
    part.pixels.resize(w * size_t(part.box.y1 - part.box.y0));
    const auto* layer = static_cast<const uint32_t*>(meshLayer_->pixels);
    for (int y = part.box.y0; y < part.box.y1; ++y)
      std::memcpy(&part.pixels[size_t(y - part.box.y0) * w], layer + size_t(y) * layerPitch + size_t(part.box.x0),
                  w * 4);
    hash = mix64Bytes(hash, part.pixels.data(), part.pixels.size() * 4);
    trianglePixels_ += part.pixels.size();
  }
  cache->pixelsHash = hash;
  cache->frame = cacheFrame_;
  TriangleCache* out = cache.get();
  triangleCaches_[key] = std::move(cache);
  return out;
}

void SdlSoftwareRenderer::drawCachedTriangles(const TriangleCache& cache, BlendMode blend) {
  if (!scissors_.empty() && scissors_.back().empty()) return;
  const PixelBox clip = frameClip();
  if (clip.empty()) return;
  SDL_RenderFlush(renderer_);  // what SDL still holds goes under this
  const size_t pitch = size_t(surface_->pitch / 4);
  for (const TriangleCache::Part& part : cache.parts) {
    // SDL's triangles cut by a clip are their uncut pixels inside it.
    const PixelBox box = part.box.intersect(clip);
    if (box.empty()) continue;
    const size_t w = size_t(part.box.x1 - part.box.x0);
    const uint32_t* from = &part.pixels[size_t(box.y0 - part.box.y0) * w + size_t(box.x0 - part.box.x0)];
    auto* to = static_cast<uint32_t*>(surface_->pixels) + size_t(box.y0) * pitch + size_t(box.x0);
    blendOverRows(from, w, to, pitch, box.x1 - box.x0, box.y1 - box.y0, blend == BlendMode::Additive);
  }
}

}  // namespace hx
