// Recording the frame and drawing only what changed.
//
// The renderer calls of a frame are recorded, cut into items (a draw, or a clipping node with all
// it holds) and each item hashed with everything that decides its pixels: picture, vertices,
// blend, scissor. FrameDiff (compositor/frame_diff.h) matches them with the last frame's and gives
// the regions that changed; those are redrawn here, with every item that touches them, in order.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "engine/backend/compositor/x11_present.h"
#include "engine/backend/sdl/sdl_internal.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/io/log.h"

namespace hx {
namespace {

const char* kTag = "sdl";
// Pixels around a draw's vertices it may still touch (rounding; a turned copy's own bounds).
constexpr int kSlack = 3;
// An underlay is kept for a region grown by this much, so that an animation moving a little
// stays inside it; at most kMaxUnderlays are kept, none larger than a quarter of the frame, all
// together no more than half the frame (5 MB on a phone's 1080 x 2340), and none that no frame
// used for kUnderlayFrames (an animation that stopped).
constexpr int kUnderlayMargin = 32;
constexpr unsigned long long kUnderlayFrames = 120;
// The frame-wide base is made again higher up once the items above it have held still for this
// many frames in a row, and only for a good many items more (a popup's worth): an animation that
// now and then touches the item just above would otherwise have it made over and over.
constexpr int kBaseBehindFrames = 20;
constexpr uint32_t kBaseRaiseItems = 16;
// Batches of up to this many quads are compared quad by quad (larger ones, such as particles, as
// one: their many small regions would cost more to join than to redraw).
constexpr int kMaxSplitQuads = 32;
// Quad rasters are kept this many frames after their last use, and at most this many pixels of
// them (8 MB; level 1's bear and chef come back to 1.3 million pixels of them breath after breath).
constexpr unsigned long long kTriangleFrames = 600;
constexpr size_t kTrianglePixels = size_t(1) << 21;

long long area(int x0, int y0, int x1, int y1) {
  return x1 > x0 && y1 > y0 ? (long long)(x1 - x0) * (long long)(y1 - y0) : 0;
}

}  // namespace

// --- Recording ----------------------------------------------------------------------------------

void SdlRenderer::beginFrame(Color4B clear) {
  if (!drawing_) return;
  static bool warned = false;
  if (recording_ && !warned) {
    warned = true;
    logWarn(kTag, "a frame began before the last one ended; its draws were dropped");
  }
  recording_ = true;
  recordDepth_ = 0;
  commands_.clear();
  commandVertices_.clear();
  commandIndices_.clear();
  clear_ = clear;
  scale_ = source_.scale ? source_.scale() : 1.0f;
  if (!(scale_ > 0) || !std::isfinite(scale_)) scale_ = 1.0f;
  barX_ = source_.barWidth ? source_.barWidth() : 0.0f;
  if (!(barX_ >= 0) || !std::isfinite(barX_)) barX_ = 0;
  noteBackdrop();
}

void SdlRenderer::drawTriangles(const GpuTexture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode blend) {
  ++drawCalls_;
  if (!drawing_ || !recording_ || !vertices || !indices || vertexCount <= 0) return;
  indexCount -= indexCount % 3;
  if (indexCount <= 0) return;
  if (blend == BlendMode::Alpha && recordDepth_ == 0) {
    // Blended at no opacity onto the frame (a layer faded out but still shown): the pixels stay as
    // they are, so the draw is left out rather than redrawn wherever it lies (often the whole frame).
    bool seen = false;
    for (int i = 0; i < vertexCount && !seen; ++i) seen = vertices[i].color.a != 0;
    if (!seen) return;
  }
  Command c;
  c.kind = Command::Kind::Draw;
  c.blend = blend;
  c.texture = texture;
  if (texture) {
    const SdlTexture* st = SdlTexture::of(texture);
    c.textureSerial = st ? st->serial() : uint64_t(reinterpret_cast<uintptr_t>(texture));
    if (st) c.texW = st->width(), c.texH = st->height();
  }
  if (software_ && splitsIntoQuads(vertexCount, indices, indexCount)) {
    // A batch of a few quads (a skeleton's parts, a panel's patches) is compared quad by quad:
    // a part that moved is redrawn, not the whole batch. SDL draws them in the same order.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int q = 0; q < indexCount; q += 6) {
      c.vertex0 = uint32_t(commandVertices_.size());
      c.vertexCount = 4;
      c.index0 = uint32_t(commandIndices_.size());
      c.indexCount = 6;
      for (int k : {0, 1, 2, 5}) commandVertices_.push_back(vertices[indices[q + k]]);
      commandIndices_.insert(commandIndices_.end(), kQuad, kQuad + 6);
      commands_.push_back(c);
    }
    return;
  }
  c.vertex0 = uint32_t(commandVertices_.size());
  c.vertexCount = uint32_t(vertexCount);
  c.index0 = uint32_t(commandIndices_.size());
  c.indexCount = uint32_t(indexCount);
  commandVertices_.insert(commandVertices_.end(), vertices, vertices + vertexCount);
  commandIndices_.insert(commandIndices_.end(), indices, indices + indexCount);
  commands_.push_back(c);
}

bool SdlRenderer::commandPixels(const Command& c) {
  const float h = float(height_);
  const Vertex* v = &commandVertices_[c.vertex0];
  verts_.resize(c.vertexCount);
  bool inFrame = true;
  for (uint32_t i = 0; i < c.vertexCount; ++i) {
    const float px = barX_ + v[i].x * scale_, py = h - v[i].y * scale_;
    inFrame &= std::fabs(px) < kMaxCoord && std::fabs(py) < kMaxCoord;
    verts_[i] = {{px, py}, {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a}, {v[i].u, v[i].v}};
  }
  return inFrame;
}

bool SdlRenderer::hasTurnedCopy(const Command& c) {
  if (!c.texture || c.indexCount < 6) return false;
  const int* q = &commandIndices_[c.index0];
  for (uint32_t k = 0; k + 6 <= c.indexCount; k += 6) {
    bool inRange = true;
    for (int j = 0; j < 6; ++j) inRange &= q[k + j] >= 0 && uint32_t(q[k + j]) < c.vertexCount;
    RectCopy r;
    if (inRange && !rectangleCopy(q + k, c.texW, c.texH, true, r) && isTurnedPicture(q + k)) return true;
  }
  return false;
}

bool SdlRenderer::splitsIntoQuads(int vertexCount, const int* indices, int indexCount) const {
  if (indexCount <= 6 || indexCount % 6 != 0 || indexCount / 6 > kMaxSplitQuads) return false;
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] < 0 || indices[i] >= vertexCount) return false;  // drawn (and reported) as it is
  for (int q = 0; q < indexCount; q += 6)
    if (indices[q + 3] != indices[q] || indices[q + 4] != indices[q + 2]) return false;
  return true;
}

uint64_t SdlRenderer::drawHash(const Command& c, const PixelBox& clip, bool* rectangle) {
  if (rectangle) *rectangle = false;
  const int* q = &commandIndices_[c.index0];
  if (c.vertexCount == 4 && c.indexCount == 6 && q[0] == 0 && q[1] == 1 && q[2] == 2 && q[3] == 0 && q[4] == 2 &&
      q[5] == 3) {
    // An upright rectangle's pixels follow from whole-pixel cell, part, mirroring and colour: a
    // sprite breathing by a fraction of a pixel draws the same until an edge crosses a pixel.
    RectCopy r;
    if (rectangleCopy(q, c.texW, c.texH, c.texture != nullptr, r)) {
      if (rectangle) *rectangle = true;
      uint64_t k = mix64(mix64(0x7ec7, c.textureSerial), uint64_t(c.blend));
      if (r.empty) return mixBox(mix64(k, 1), clip.x0, clip.y0, clip.x1, clip.y1);
      k = mixBox(k, r.cell.x, r.cell.y, r.cell.x + r.cell.w, r.cell.y + r.cell.h);
      k = mixBox(k, r.src.x, r.src.y, r.src.x + r.src.w, r.src.y + r.src.h);
      const uint32_t rgba = uint32_t(r.color.r) | uint32_t(r.color.g) << 8 | uint32_t(r.color.b) << 16 |
                            uint32_t(r.color.a) << 24;
      // An unscaled copy may go out as a direct blit, decided on the unrounded size.
      const bool direct = std::fabs(r.dst.w - float(r.src.w)) <= 0.01f && std::fabs(r.dst.h - float(r.src.h)) <= 0.01f;
      k = mix64(mix64(k, rgba), uint64_t(r.flip) << 1 | uint64_t(direct));
      return mixBox(k, clip.x0, clip.y0, clip.x1, clip.y1);
    }
  }
  uint64_t k = mix64(0x5eed, c.textureSerial);
  k = mix64(k, uint64_t(c.blend));
  k = mix64Bytes(k, &commandVertices_[c.vertex0], sizeof(Vertex) * c.vertexCount);
  k = mix64Bytes(k, &commandIndices_[c.index0], sizeof(int) * c.indexCount);
  return mixBox(k, clip.x0, clip.y0, clip.x1, clip.y1);
}

void SdlRenderer::beginStencil() {
  if (!drawing_ || !recording_) return;
  ++recordDepth_;
  Command c;
  c.kind = Command::Kind::BeginStencil;
  commands_.push_back(c);
}

void SdlRenderer::beginClippedContent(bool inverted, float alphaThreshold) {
  if (!drawing_ || !recording_) return;
  Command c;
  c.kind = Command::Kind::BeginContent;
  c.inverted = inverted;
  c.threshold = alphaThreshold;
  commands_.push_back(c);
}

void SdlRenderer::endClipping() {
  if (!drawing_ || !recording_) return;
  if (recordDepth_ > 0) --recordDepth_;
  Command c;
  c.kind = Command::Kind::EndClipping;
  commands_.push_back(c);
}

void SdlRenderer::pushScissor(const Rect& designRect) {
  if (!drawing_ || !recording_) return;
  Command c;
  c.kind = Command::Kind::PushScissor;
  c.scissor = scissorBox(designRect);
  commands_.push_back(c);
}

void SdlRenderer::popScissor() {
  if (!drawing_ || !recording_) return;
  Command c;
  c.kind = Command::Kind::PopScissor;
  commands_.push_back(c);
}

// --- Items --------------------------------------------------------------------------------------

SdlRenderer::PixelBox SdlRenderer::drawBox(const Command& c) const {
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  const float h = float(height_);
  const Vertex* v = &commandVertices_[c.vertex0];
  for (uint32_t i = 0; i < c.vertexCount; ++i) {
    const float px = barX_ + v[i].x * scale_, py = h - v[i].y * scale_;
    if (!(std::fabs(px) < kMaxCoord) || !(std::fabs(py) < kMaxCoord)) return {};  // such a draw is skipped
    minX = std::min(minX, px);
    maxX = std::max(maxX, px);
    minY = std::min(minY, py);
    maxY = std::max(maxY, py);
  }
  PixelBox box{int(std::floor(minX)) - kSlack, int(std::floor(minY)) - kSlack, int(std::ceil(maxX)) + kSlack,
               int(std::ceil(maxY)) + kSlack};
  return box.intersect(frameBox());
}

void SdlRenderer::buildItems() {
  items_.clear();
  ++cacheFrame_;
  commandCaches_.assign(commands_.size(), nullptr);
  std::vector<PixelBox>& scissors = diff_.scissors;
  scissors.clear();
  auto top = [&] { return scissors.empty() ? frameBox() : scissors.back(); };
  int depth = 0;
  Item group;
  for (uint32_t i = 0; i < uint32_t(commands_.size()); ++i) {
    const Command& c = commands_[i];
    switch (c.kind) {
      case Command::Kind::Draw: {
        const PixelBox clip = top();
        const bool inFrame = commandPixels(c);  // verts_, for the three below
        bool rectangle = false;
        uint64_t h = drawHash(c, clip, &rectangle);
        const PixelBox box = drawBox(c).intersect(clip);
        bool uncut = false;
        if (depth == 0 && !rectangle) {
          // Two triangles: compared by what SDL rasterises, which changes less often than the
          // vertices of a part turning slowly.
          if (const TriangleCache* t = inFrame ? triangleCache(c, clip, h) : nullptr) {
            commandCaches_[i] = t;
            h = mix64(mix64(0x7a11, t->pixelsHash), uint64_t(c.blend));
          } else {
            uncut = hasTurnedCopy(c);
          }
        }
        if (depth == 0) {
          items_.push_back({h, box, i, i + 1, uncut});
        } else {
          group.hash = mix64(group.hash, h);
          group.box.add(box);
        }
        break;
      }
      case Command::Kind::PushScissor:
        scissors.push_back(c.scissor.intersect(top()));
        if (depth > 0) group.hash = mixBox(mix64(group.hash, 1), c.scissor.x0, c.scissor.y0, c.scissor.x1, c.scissor.y1);
        break;
      case Command::Kind::PopScissor:
        if (!scissors.empty()) scissors.pop_back();
        if (depth > 0) group.hash = mix64(group.hash, 2);
        break;
      case Command::Kind::BeginStencil:
        if (depth == 0) group = {mix64(0xc11b, 3), {}, i, i};
        else group.hash = mix64(group.hash, 3);
        ++depth;
        break;
      case Command::Kind::BeginContent:
        if (depth > 0) {
          uint32_t t = 0;
          std::memcpy(&t, &c.threshold, sizeof t);
          group.hash = mix64(mix64(group.hash, 4 + uint64_t(c.inverted)), t);
        }
        break;
      case Command::Kind::EndClipping:
        if (depth == 0) break;  // unmatched: runs as it is, part of no item
        group.hash = mix64(group.hash, 5);
        if (--depth == 0) {
          group.end = i + 1;
          items_.push_back(group);
        }
        break;
    }
  }
  if (depth > 0) {
    group.end = uint32_t(commands_.size());
    items_.push_back(group);
  }
  // A breathing part comes back to the same pixels every breath: rasters stay a while after their
  // last use, within a budget.
  if (cacheFrame_ % 60 == 0 || trianglePixels_ > kTrianglePixels) dropTriangleCaches(cacheFrame_ - std::min(cacheFrame_, kTriangleFrames));
}

void SdlRenderer::dropTriangleCaches(unsigned long long before) {
  auto drop = [this](decltype(triangleCaches_)::iterator it) {
    for (const TriangleCache::Part& p : it->second->parts) trianglePixels_ -= p.pixels.size();
    if (spareCaches_.size() < 16) spareCaches_.push_back(std::move(it->second));  // its buffers serve again
    return triangleCaches_.erase(it);
  };
  for (auto it = triangleCaches_.begin(); it != triangleCaches_.end();) it = it->second->frame < before ? drop(it) : std::next(it);
  if (trianglePixels_ <= kTrianglePixels) return;
  // Still over: the least recently drawn go first.
  auto& byUse = diff_.cacheUses;
  byUse.clear();
  for (const auto& [key, cache] : triangleCaches_) byUse.push_back({cache->frame, key});
  std::sort(byUse.begin(), byUse.end());
  for (const auto& [frame, key] : byUse) {
    if (trianglePixels_ <= kTrianglePixels / 2 || frame == cacheFrame_) break;
    drop(triangleCaches_.find(key));
  }
}

// --- Drawing the frame --------------------------------------------------------------------------

void SdlRenderer::replay(const PixelBox& limit, bool whole, uint32_t from, Underlay* build) {
  limit_ = whole ? frameBox() : build ? build->box : limit;
  runClear(clear_, whole, from == 0);
  // A GPU frame is drawn whole: runs of draws from one page with one blend go out as one call.
  const bool batch = batchesWholeFrames() && whole && !build;
  size_t next = 0;  // the next item to start
  for (uint32_t i = 0; i < uint32_t(commands_.size()); ++i) {
    if (next < items_.size() && items_[next].begin == i) {
      if (build && next == build->items) {
        takeUnderlay(*build, limit);
        build = nullptr;
      }
      const Item& item = items_[next++];
      if (!whole && (next <= from || item.box.intersect(limit_).empty())) {
        i = item.end - 1;
        continue;
      }
    }
    const Command& c = commands_[i];
    switch (c.kind) {
      case Command::Kind::Draw:
        if (i < commandCaches_.size() && commandCaches_[i]) {
          drawCachedTriangles(*commandCaches_[i], c.blend);
          break;
        }
        if (batch) {
          i = drawBatch(i);
          while (next < items_.size() && items_[next].begin <= i) ++next;
          break;
        }
        runDraw(c.texture, &commandVertices_[c.vertex0], int(c.vertexCount), &commandIndices_[c.index0],
                int(c.indexCount), c.blend);
        break;
      case Command::Kind::BeginStencil:
        runBeginStencil();
        break;
      case Command::Kind::BeginContent:
        runBeginContent(c.inverted, c.threshold);
        break;
      case Command::Kind::EndClipping:
        runEndClipping();
        break;
      case Command::Kind::PushScissor:
        runPushScissor(c.scissor);
        break;
      case Command::Kind::PopScissor:
        runPopScissor();
        break;
    }
  }
  runFinish();
  limit_ = frameBox();
}

// --- Underlays ----------------------------------------------------------------------------------

void SdlRenderer::setUnderlays(bool on) {
  underlaysOn_ = on;
  if (!on) underlays_.clear();
}

uint64_t SdlRenderer::underlayHash(const PixelBox& box, uint32_t items) const {
  uint32_t scaleBits = 0, barBits = 0;
  std::memcpy(&scaleBits, &scale_, sizeof scaleBits);
  std::memcpy(&barBits, &barX_, sizeof barBits);
  uint64_t h = mixBox(0x0dd1a7, box.x0, box.y0, box.x1, box.y1);
  h = mix64(mix64(h, uint64_t(uint32_t(width_)) << 32 | uint32_t(height_)), uint64_t(scaleBits) << 32 | barBits);
  h = mix64(h, backdropSerial_);  // the bars show the backdrop
  h = mix64(mix64(h, uint64_t(clear_.r) | uint64_t(clear_.g) << 8 | uint64_t(clear_.b) << 16 | uint64_t(clear_.a) << 24), items);
  for (uint32_t i = 0; i < items && i < items_.size(); ++i)
    if (!items_[i].box.intersect(box).empty()) h = mix64(h, items_[i].hash);
  return h;
}

void SdlRenderer::takeUnderlay(Underlay& u, const PixelBox& region) {
  SDL_RenderFlush(renderer_);
  const PixelBox& b = u.box;
  const size_t w = size_t(b.x1 - b.x0), pitch = size_t(surface_->pitch / 4);
  auto* px = static_cast<uint32_t*>(surface_->pixels);
  // u's pixels held what the frame held before: the two trade places, and around the region the
  // frame is back as it was (the region keeps the underlay).
  for (int y = b.y0; y < b.y1; ++y) {
    uint32_t* row = px + size_t(y) * pitch + size_t(b.x0);
    std::swap_ranges(row, row + w, &u.pixels[size_t(y - b.y0) * w]);
  }
  putUnderlay(u, region);
  limit_ = region;
  applyScissor();
}

void SdlRenderer::putUnderlay(const Underlay& u, const PixelBox& region) {
  const size_t w = size_t(u.box.x1 - u.box.x0), pitch = size_t(surface_->pitch / 4);
  const size_t n = size_t(region.x1 - region.x0) * 4;
  auto* px = static_cast<uint32_t*>(surface_->pixels);
  for (int y = region.y0; y < region.y1; ++y)
    std::memcpy(px + size_t(y) * pitch + size_t(region.x0),
                &u.pixels[size_t(y - u.box.y0) * w + size_t(region.x0 - u.box.x0)], n);
}

void SdlRenderer::redrawOver(const Underlay& u, const PixelBox& region) {
  ++underlayHits_;
  SDL_RenderFlush(renderer_);
  putUnderlay(u, region);
  replay(region, false, u.items);
}

void SdlRenderer::redrawRegion(const PixelBox& region, const std::vector<char>& kept) {
  if (!underlaysOn_ || !ownSurface_ || !surface_ || target_) {
    replay(region, false);
    return;
  }
  ++underlayUses_;
  // From the frame-wide underlay of the items unchanged everywhere, or from nothing.
  auto fromBase = [&] {
    if (baseReady_) redrawOver(*base_, region);
    else replay(region, false);
  };
  const auto hashNow = [this](const PixelBox& box, uint32_t items) { return underlayHash(box, items); };
  if (const Underlay* u = underlays_.find(region, uint32_t(items_.size()), hashNow, underlayUses_, framesDrawn_)) {
    redrawOver(*u, region);
    return;
  }
  // None holds. A region that was not redrawn in about the same place last frame has moved (an
  // aim being dragged): an underlay made for it would not serve again.
  auto samePlace = [&region](const PixelBox& r) {
    const PixelBox both = r.intersect(region);
    PixelBox either = r;
    either.add(region);
    return 5 * area(both.x0, both.y0, both.x1, both.y1) >= 4 * area(either.x0, either.y0, either.x1, either.y1);
  };
  if (std::none_of(lastRegions_.begin(), lastRegions_.end(), samePlace)) {
    fromBase();
    return;
  }
  // The items below the lowest one that changed near the region make a new one.
  const PixelBox grown = PixelBox{region.x0 - kUnderlayMargin, region.y0 - kUnderlayMargin,
                                  region.x1 + kUnderlayMargin, region.y1 + kUnderlayMargin}
                             .intersect(frameBox());
  const long long frameArea = area(0, 0, width_, height_);
  uint32_t lowest = 0;
  while (lowest < items_.size() && (kept[lowest] || items_[lowest].box.intersect(grown).empty())) ++lowest;
  if (lowest == 0 || lowest == items_.size() || 4 * area(grown.x0, grown.y0, grown.x1, grown.y1) > frameArea) {
    fromBase();  // too large for an underlay of its own (a long aiming line)
    return;
  }
  Underlay& u = underlays_.add(grown, lowest, underlayHash(grown, lowest), underlayUses_, framesDrawn_, frameArea);
  SDL_RenderFlush(renderer_);
  const size_t w = size_t(grown.x1 - grown.x0), pitch = size_t(surface_->pitch / 4);
  const auto* px = static_cast<const uint32_t*>(surface_->pixels);
  for (int y = grown.y0; y < grown.y1; ++y)
    std::memcpy(&u.pixels[size_t(y - grown.y0) * w], px + size_t(y) * pitch + size_t(grown.x0), w * 4);
  replay(region, false, 0, &u);
}

void SdlRenderer::prepareBase(const std::vector<char>& kept) {
  baseReady_ = false;
  if (!underlaysOn_ || !ownSurface_ || !surface_) return;
  underlays_.dropUnused(framesDrawn_, kUnderlayFrames);
  uint32_t unchanged = 0;  // the items below the lowest one that changed anywhere
  while (unchanged < items_.size() && kept[unchanged]) ++unchanged;
  if (unchanged == 0 || unchanged == items_.size()) return;
  if (base_ && base_->items <= unchanged && base_->pixels.size() == size_t(width_) * size_t(height_) &&
      underlayHash(frameBox(), base_->items) == base_->hash) {
    // A base made while more was moving (a popup opening, reels turning) stays right but leaves
    // every region to redraw what has since come to rest: once the items above it have held
    // still for a while, it is made again as high as the lowest change of that while reached.
    if (base_->items < unchanged) {
      baseLow_ = baseBehind_ == 0 ? unchanged : std::min(baseLow_, unchanged);
      ++baseBehind_;
    } else {
      baseBehind_ = 0;
    }
    if (baseBehind_ < kBaseBehindFrames || baseLow_ < base_->items + kBaseRaiseItems ||
        framesDrawn_ < baseBuiltAt_ + 30) {
      baseReady_ = true;
      return;
    }
    unchanged = baseLow_;
  }
  baseBehind_ = 0;
  // Made afresh at most twice a second: a backdrop that keeps changing is not worth it.
  if (framesDrawn_ < baseBuiltAt_ + 30 && baseBuiltAt_ != 0) return;
  if (!base_) base_ = std::make_unique<Underlay>();
  base_->box = frameBox();
  base_->items = unchanged;
  base_->hash = underlayHash(frameBox(), unchanged);
  SDL_RenderFlush(renderer_);
  const size_t w = size_t(width_), pitch = size_t(surface_->pitch / 4);
  const auto* px = static_cast<const uint32_t*>(surface_->pixels);
  base_->pixels.resize(w * size_t(height_));
  for (int y = 0; y < height_; ++y) std::memcpy(&base_->pixels[size_t(y) * w], px + size_t(y) * pitch, w * 4);
  // Drawn whole up to the first changed item, kept, and the frame put back as it was.
  replay(PixelBox{}, false, 0, base_.get());
  baseBuiltAt_ = framesDrawn_ + 1;
  baseReady_ = true;
}

void SdlRenderer::endFrame() {
  if (!drawing_ || !recording_) return;
  recording_ = false;
  buildItems();
  std::vector<PixelBox>& regions = diff_.regions;
  std::vector<char>& kept = diff_.kept;
  bool whole = true;
  if (!forceFull_ && lastScale_ == scale_ && lastBarX_ == barX_ && lastClear_ == clear_) {
    whole = !frameDiff_.changedRegions(items_, lastItems_, width_, height_, regions, kept) || !isPartialRedraw();
    if (!whole && regions.empty()) {
      // Nothing changed: the frame holds these pixels already.
      redrawn_.clear();
      lastRegions_.clear();
      lastItems_.swap(items_);
      return;
    }
  }
  redrawn_.clear();
  // The frame is the image the server may still be reading.
  if (X11Present* x11 = win_.sharedImage()) x11->waitUntilRead();
  if (whole) {
    replay(frameBox(), true);
    presentAll_ = true;
    redrawn_.push_back({0, 0, width_, height_});
  } else {
    prepareBase(kept);
    for (const PixelBox& r : regions) {
      redrawRegion(r, kept);
      presentBoxes_.push_back(r);
      redrawn_.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    }
    if (redrawCheck_) checkRedraw();
  }
  if (whole) lastRegions_.clear();
  else lastRegions_.assign(regions.begin(), regions.end());
  ++framesDrawn_;
  forceFull_ = false;
  lastScale_ = scale_;
  lastBarX_ = barX_;
  lastClear_ = clear_;
  lastItems_.swap(items_);
}

void SdlRenderer::checkRedraw() {
  if (!surface_) return;
  SDL_RenderFlush(renderer_);
  const size_t pitch = size_t(surface_->pitch / 4), w = size_t(width_), h = size_t(height_);
  auto* px = static_cast<uint32_t*>(surface_->pixels);
  std::vector<uint32_t> parts(w * h);
  for (size_t y = 0; y < h; ++y) std::memcpy(&parts[y * w], px + y * pitch, w * 4);
  replay(frameBox(), true);
  SDL_RenderFlush(renderer_);
  size_t wrong = 0, first = 0;
  for (size_t y = 0; y < h; ++y)
    for (size_t x = 0; x < w; ++x)
      if (px[y * pitch + x] != parts[y * w + x] && wrong++ == 0) first = y * w + x;
  if (wrong > 0) {
    ++redrawMismatches_;
    const size_t fx = first % w, fy = first / w;
    char line[200];
    std::snprintf(line, sizeof line, "frame %llu drawn in parts differs from the whole frame at %zu pixels, first (%zu, %zu): %08x, whole %08x",
                  static_cast<unsigned long long>(framesDrawn_), wrong, fx, fy, parts[first], px[fy * pitch + fx]);
    logError(kTag, line);
  }
  for (size_t y = 0; y < h; ++y) std::memcpy(px + y * pitch, &parts[y * w], w * 4);
}

double SdlRenderer::lastRedrawnFraction() const {
  long long total = 0;
  for (const Box& b : redrawn_) total += (long long)b.w * b.h;
  return width_ > 0 && height_ > 0 ? double(total) / (double(width_) * double(height_)) : 0.0;
}

// --- A cut scaled copy --------------------------------------------------------------------------

bool SdlRenderer::copyOutside(const PictureInfo* info, const SDL_Rect& src, const SDL_Rect& cell, int sdlBlendMode,
                             const SDL_Color& col) {
  const PixelBox clip = frameClip();
  if (clip.empty()) return true;
  const PixelBox shown = PixelBox{cell.x, cell.y, cell.x + cell.w, cell.y + cell.h}.intersect(clip);
  if (shown.empty()) return true;
  static unsigned long long uses = 0;
  ++uses;
  Resampled* hit = nullptr;
  for (auto& r : resampled_)
    if (r->serial == info->serial && r->src.x == src.x && r->src.y == src.y && r->src.w == src.w &&
        r->src.h == src.h && r->w == cell.w && r->h == cell.h)
      hit = r.get();
  if (!hit) {
    // Only which source pixel each column and row of SDL's whole resample shows is kept: the
    // part on the frame is gathered from the picture when drawn (a whole resample of a
    // background that reaches past a phone's screen is tens of megabytes).
    auto r = std::make_unique<Resampled>();
    r->serial = info->serial;
    r->src = src;
    r->w = cell.w;
    r->h = cell.h;
    r->columns = askStretchMap(info->pixels->w, src.x, src.w, cell.w, false);
    r->rows = askStretchMap(info->pixels->h, src.y, src.h, cell.h, true);
    if (r->columns.size() != size_t(cell.w) || r->rows.size() != size_t(cell.h)) return false;  // SDL draws it
    if (resampled_.size() >= 64) {
      auto oldest = std::min_element(resampled_.begin(), resampled_.end(),
                                     [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
      resampled_.erase(oldest);
    }
    resampled_.push_back(std::move(r));
    hit = resampled_.back().get();
  }
  hit->lastUse = uses;
  const SDL_Surface* pic = info->pixels;
  const size_t picPitch = size_t(pic->pitch / 4);
  const auto* picPixels = static_cast<const uint32_t*>(pic->pixels);
  const int w = shown.x1 - shown.x0, h = shown.y1 - shown.y0;
  const int* columns = &hit->columns[size_t(shown.x0 - cell.x)];
  const int* rows = &hit->rows[size_t(shown.y0 - cell.y)];
  // Row y of the shown part of the resample into out; a row that shows the same source row as
  // the one before (a picture scaled up) is a copy of it.
  auto gather = [&](uint32_t* out, size_t outPitch) {
    for (int y = 0; y < h; ++y) {
      uint32_t* to = out + size_t(y) * outPitch;
      if (y > 0 && rows[y] == rows[y - 1]) {
        std::memcpy(to, to - outPitch, size_t(w) * 4);
        continue;
      }
      const uint32_t* from = picPixels + size_t(rows[y]) * picPitch;
      for (int x = 0; x < w; ++x) to[x] = from[columns[x]];
    }
  };
  const bool untinted = col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255;
  const bool cover = sdlBlendMode == SDL_BLENDMODE_NONE && col.r == 255 && col.g == 255 && col.b == 255;
  const bool blend = sdlBlendMode == SDL_BLENDMODE_BLEND && untinted && blitBlendMatchesSdl();
  const size_t pitch = size_t(surface_->pitch / 4);
  if (cover && surface_->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // An untinted cover is a plain copy of the resample.
    SDL_RenderFlush(renderer_);  // what SDL still holds goes under this
    gather(static_cast<uint32_t*>(surface_->pixels) + size_t(shown.y0) * pitch + size_t(shown.x0), pitch);
    return true;
  }
  if (blend && surface_->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // An untinted blend is SDL's own, a row at a time: the part is never held whole (nor cleared
    // first), and a row showing the same source row as the one before is blended again as it is.
    SDL_RenderFlush(renderer_);
    outsideRow_.resize(size_t(w));
    uint32_t* row = outsideRow_.data();
    auto* dst = static_cast<uint32_t*>(surface_->pixels) + size_t(shown.y0) * pitch + size_t(shown.x0);
    for (int y = 0; y < h; ++y) {
      if (y == 0 || rows[y] != rows[y - 1]) {
        const uint32_t* from = picPixels + size_t(rows[y]) * picPitch;
        for (int x = 0; x < w; ++x) row[x] = from[columns[x]];
      }
      blitBlendRows(row, size_t(w), dst + size_t(y) * pitch, pitch, w, 1);
    }
    return true;
  }
  std::vector<uint32_t> part(size_t(w) * size_t(h));
  gather(part.data(), size_t(w));
  // An unscaled blit does the same to each pixel wherever the picture starts: the shown part
  // blitted in its place gives what the whole resample would.
  SDL_Surface* t = SDL_CreateRGBSurfaceWithFormatFrom(part.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!t) return false;
  SDL_RenderFlush(renderer_);  // what SDL still holds goes under this
  SDL_SetSurfaceBlendMode(t, SDL_BlendMode(sdlBlendMode));
  SDL_SetSurfaceColorMod(t, col.r, col.g, col.b);
  SDL_SetSurfaceAlphaMod(t, col.a);
  SDL_Rect was;
  SDL_GetClipRect(surface_, &was);
  const SDL_Rect c{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
  SDL_SetClipRect(surface_, &c);
  SDL_Rect d{shown.x0, shown.y0, w, h};
  SDL_BlitSurface(t, nullptr, surface_, &d);
  SDL_SetClipRect(surface_, &was);
  SDL_FreeSurface(t);
  return true;
}

bool SdlRenderer::copyCut(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& cell, int sdlBlendMode,
                         const SDL_Color& col, bool cover) {
  if (target_ || !surface_) return false;
  const PixelBox cellBox{cell.x, cell.y, cell.x + cell.w, cell.y + cell.h};
  // SDL scales a copy that leaves the frame into a picture of its own first, then blits that
  // unscaled: the same here, with the scaled picture kept for the next frame.
  if (cellBox.x0 < 0 || cellBox.y0 < 0 || cellBox.x1 > width_ || cellBox.y1 > height_) {
    const PictureInfo* info = pictureInfo(tex);
    if (!info || !info->pixels) return false;
    return copyOutside(info, src, cell, cover ? SDL_BLENDMODE_NONE : sdlBlendMode, col);
  }
  if (!cover) return false;
  const PixelBox shown = cellBox.intersect(scissors_.empty() ? frameBox() : scissors_.back());
  const PixelBox need = shown.intersect(limit_);
  if (need.empty()) return true;
  if (need.x0 == shown.x0 && need.y0 == shown.y0 && need.x1 == shown.x1 && need.y1 == shown.y1) return false;
  const PictureInfo* info = pictureInfo(tex);
  if (!info || !info->pixels) return false;
  SDL_RenderFlush(renderer_);
  SDL_Surface* pic = info->pixels;
  const int sw = shown.x1 - shown.x0, sh = shown.y1 - shown.y0;
  SDL_Rect dst{cell.x - shown.x0, cell.y - shown.y0, cell.w, cell.h};
  auto resample = [&](uint32_t* pixels, SDL_BlendMode mode) {
    SDL_Surface* t = SDL_CreateRGBSurfaceWithFormatFrom(pixels, sw, sh, 32, sw * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!t) return false;
    SDL_SetSurfaceBlendMode(pic, mode);
    SDL_SetSurfaceColorMod(pic, col.r, col.g, col.b);
    SDL_SetSurfaceAlphaMod(pic, col.a);
    SDL_BlitScaled(pic, &src, t, &dst);
    SDL_SetSurfaceColorMod(pic, 255, 255, 255);
    SDL_SetSurfaceAlphaMod(pic, 255);
    SDL_FreeSurface(t);
    return true;
  };
  const size_t framePitch = size_t(surface_->pitch / 4);
  auto* frame = static_cast<uint32_t*>(surface_->pixels);
  const int nw = need.x1 - need.x0;
  const uint32_t* from = nullptr;
  {
    // What an opaque copy writes does not depend on what lies below: resampled once, kept.
    const uint64_t serial = info->serial;
    CoverCache* hit = nullptr;
    for (auto& c : covers_)
      if (c->serial == serial && c->src.x == src.x && c->src.y == src.y && c->src.w == src.w && c->src.h == src.h &&
          c->cell.x == cell.x && c->cell.y == cell.y && c->cell.w == cell.w && c->cell.h == cell.h &&
          c->clip.x0 == shown.x0 && c->clip.y0 == shown.y0 && c->clip.x1 == shown.x1 && c->clip.y1 == shown.y1 &&
          c->color == (uint32_t(col.r) | uint32_t(col.g) << 8 | uint32_t(col.b) << 16))
        hit = c.get();
    if (!hit) {
      auto c = std::make_unique<CoverCache>();
      c->serial = serial;
      c->src = src;
      c->cell = cell;
      c->clip = shown;
      c->color = uint32_t(col.r) | uint32_t(col.g) << 8 | uint32_t(col.b) << 16;
      c->pixels.assign(size_t(sw) * size_t(sh), 0);
      if (!resample(c->pixels.data(), SDL_BLENDMODE_NONE)) return false;
      if (covers_.size() >= 3) covers_.erase(covers_.begin());
      covers_.push_back(std::move(c));
      hit = covers_.back().get();
    }
    from = hit->pixels.data();
  }
  for (int y = need.y0; y < need.y1; ++y)
    std::memcpy(frame + size_t(y) * framePitch + size_t(need.x0),
                from + size_t(y - shown.y0) * size_t(sw) + size_t(need.x0 - shown.x0), size_t(nw) * 4);
  return true;
}

bool SdlRenderer::blendScaled(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& cell, int sdlBlendMode,
                             const SDL_Color& col) {
  if (target_ || !ownSurface_) return false;
  if (sdlBlendMode != SDL_BLENDMODE_BLEND && sdlBlendMode != SDL_BLENDMODE_ADD) return false;
  const PixelBox cellBox{cell.x, cell.y, cell.x + cell.w, cell.y + cell.h};
  if (cellBox.x0 < 0 || cellBox.y0 < 0 || cellBox.x1 > width_ || cellBox.y1 > height_) return false;
  const PictureInfo* info = pictureInfo(tex);
  if (!info || !info->pixels) return false;
  const SDL_Surface* pic = info->pixels;
  if (src.x < 0 || src.y < 0 || src.x + src.w > pic->w || src.y + src.h > pic->h) return false;
  const PixelBox shown = cellBox.intersect(scissors_.empty() ? frameBox() : scissors_.back());
  const PixelBox need = shown.intersect(limit_);
  if (need.empty()) return true;
  // Maps live in one table; emptied here, never between the two lookups below.
  if (sampleMaps_.size() > 1024) sampleMaps_.clear();
  const std::vector<int>& mx = sampleMap(pic->w, src.x, src.w, cell.x, cell.w, shown.x0, shown.x1, false);
  const std::vector<int>& my = sampleMap(pic->h, src.y, src.h, cell.y, cell.h, shown.y0, shown.y1, true);
  SDL_RenderFlush(renderer_);  // what SDL still holds goes under this
  const size_t picPitch = size_t(pic->pitch / 4), framePitch = size_t(surface_->pitch / 4);
  const auto* from = static_cast<const uint32_t*>(pic->pixels);
  auto* to = static_cast<uint32_t*>(surface_->pixels) + size_t(need.y0) * framePitch + size_t(need.x0);
  blendScaledRows(from, picPitch, &mx[size_t(need.x0 - shown.x0)], &my[size_t(need.y0 - shown.y0)], need.x1 - need.x0,
                  need.y1 - need.y0, to, framePitch, col.r, col.g, col.b, col.a, sdlBlendMode == SDL_BLENDMODE_ADD);
  return true;
}

const std::vector<int>& SdlRenderer::sampleMap(int pictureLength, int srcAt, int srcLength, int cellAt, int cellLength,
                                              int clip0, int clip1, bool vertical) {
  // A copy not cut by the clip shows the same source pixels wherever it lies: one map per size
  // and part serves it at every place (an animated sprite moves every frame).
  if (clip0 == cellAt && clip1 == cellAt + cellLength) cellAt = clip0 = 0, clip1 = cellLength;
  auto key = std::make_tuple(pictureLength, srcAt, srcLength, cellAt, cellLength, clip0, clip1, vertical);
  auto it = sampleMaps_.find(key);
  if (it != sampleMaps_.end()) return it->second;
  std::vector<int>& map = sampleMaps_[key];
  map = askSampleMap(pictureLength, srcAt, srcLength, cellAt, cellLength, clip0, clip1, vertical ? height_ : width_,
                     vertical);
  return map;
}

std::vector<int> askSampleMap(int pictureLength, int srcAt, int srcLength, int cellAt, int cellLength, int clip0,
                              int clip1, int frameLength, bool vertical) {
  std::vector<int> map(size_t(std::max(0, clip1 - clip0)), -1);
  // Asked from SDL: a row (or column) of numbered opaque pixels as long as the picture's, copied
  // by its blender from the same part to the same place under the same clip.
  std::vector<uint32_t> numbers(static_cast<size_t>(pictureLength));
  std::vector<uint32_t> out(static_cast<size_t>(frameLength), 0u);
  for (int i = 0; i < pictureLength; ++i) numbers[size_t(i)] = 0xff000000u | uint32_t(i);
  SDL_Surface* from = vertical ? SDL_CreateRGBSurfaceWithFormatFrom(numbers.data(), 1, pictureLength, 32, 4,
                                                                    SDL_PIXELFORMAT_ARGB8888)
                               : SDL_CreateRGBSurfaceWithFormatFrom(numbers.data(), pictureLength, 1, 32,
                                                                    pictureLength * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* to = vertical ? SDL_CreateRGBSurfaceWithFormatFrom(out.data(), 1, frameLength, 32, 4, SDL_PIXELFORMAT_ARGB8888)
                             : SDL_CreateRGBSurfaceWithFormatFrom(out.data(), frameLength, 1, 32, frameLength * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888);
  if (from && to) {
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
    SDL_Rect clip = vertical ? SDL_Rect{0, clip0, 1, clip1 - clip0} : SDL_Rect{clip0, 0, clip1 - clip0, 1};
    SDL_SetClipRect(to, &clip);
    SDL_Rect s = vertical ? SDL_Rect{0, srcAt, 1, srcLength} : SDL_Rect{srcAt, 0, srcLength, 1};
    SDL_Rect d = vertical ? SDL_Rect{0, cellAt, 1, cellLength} : SDL_Rect{cellAt, 0, cellLength, 1};
    SDL_BlitScaled(from, &s, to, &d);
    for (int p = clip0; p < clip1; ++p) {
      const uint32_t v = out[size_t(p)];
      if (v >> 24) map[size_t(p - clip0)] = int(v & 0xffffffu);
    }
  }
  if (from) SDL_FreeSurface(from);
  if (to) SDL_FreeSurface(to);
  return map;
}

std::vector<int> askStretchMap(int pictureLength, int srcAt, int srcLength, int cellLength, bool vertical) {
  // As askSampleMap, for SDL's plain scaled copy (no blending or multipliers, one format): the
  // numbered pixels copied whole into a picture cellLength long.
  std::vector<uint32_t> numbers(static_cast<size_t>(pictureLength));
  std::vector<uint32_t> out(static_cast<size_t>(cellLength), 0u);
  for (int i = 0; i < pictureLength; ++i) numbers[size_t(i)] = 0xff000000u | uint32_t(i);
  const int fw = vertical ? 1 : pictureLength, fh = vertical ? pictureLength : 1;
  const int tw = vertical ? 1 : cellLength, th = vertical ? cellLength : 1;
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(numbers.data(), fw, fh, 32, fw * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), tw, th, 32, tw * 4, SDL_PIXELFORMAT_ARGB8888);
  bool copied = false;
  if (from && to) {
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_Rect s = vertical ? SDL_Rect{0, srcAt, 1, srcLength} : SDL_Rect{srcAt, 0, srcLength, 1};
    SDL_Rect d{0, 0, tw, th};
    copied = SDL_BlitScaled(from, &s, to, &d) == 0;
  }
  if (from) SDL_FreeSurface(from);
  if (to) SDL_FreeSurface(to);
  std::vector<int> map;
  if (!copied) return map;  // none: SDL could not say
  map.resize(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const int at = int(out[i] & 0xffffffu);
    if (!(out[i] >> 24) || at >= pictureLength) return {};
    map[i] = at;
  }
  return map;
}

// --- Presenting ---------------------------------------------------------------------------------

void SdlRenderer::logFirstFrame() {
  // The wall clock lets a script subtract its own start time; the process's age is rounded to
  // the kernel's clock ticks.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::string age;
#if defined(__linux__)
  if (FILE* f = std::fopen("/proc/self/stat", "r")) {
    char buf[1024];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // Field 22 (start time in ticks after boot) counts from after the command name's ")".
    const char* p = std::strrchr(buf, ')');
    unsigned long long start = 0;
    for (int field = 2; p && *p && field < 22; ++p)
      if (*p == ' ') ++field;
    if (p && std::sscanf(p, "%llu", &start) == 1) {
      timespec boot{};
      clock_gettime(CLOCK_BOOTTIME, &boot);
      const double ticks = double(sysconf(_SC_CLK_TCK));
      const double ms = (double(boot.tv_sec) + double(boot.tv_nsec) * 1e-9 - double(start) / ticks) * 1000.0;
      age = ", " + std::to_string(int(ms + 0.5)) + " ms after the process started";
    }
  }
#endif
  char when[64];
  std::snprintf(when, sizeof when, "%lld.%06ld", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
  logInfo(kTag, std::string("first frame shown at ") + when + age);
}

void SdlRenderer::presentWindowSurface() {
  std::vector<SDL_Rect>& rects = presentRects_;
  rects.clear();
  if (presentAll_) {
    rects.push_back({0, 0, width_, height_});
  } else {
    for (const PixelBox& b : presentBoxes_) rects.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
  }
  if (rects.empty()) return;
  if (X11Present* x11 = win_.sharedImage()) {
    const PixelBox all = frameBox();
    if (presentAll_ ? x11->show(&all, 1) : x11->show(presentBoxes_.data(), int(presentBoxes_.size()))) {
      ++framesPresented_;
      return;
    }
    logWarn(kTag, "the display stopped taking the shared image; SDL shows the frames from now on");
    leaveSharedImage();
    rects.assign(1, SDL_Rect{0, 0, width_, height_});
  }
  SDL_Surface* shown = SDL_GetWindowSurface(win_.sdl());
  if (!shown) {
    static bool warned = false;
    if (!warned) {
      warned = true;
      logWarn(kTag, std::string("the window has no surface to show the frame on: ") + SDL_GetError());
    }
    return;
  }
  for (SDL_Rect& r : rects) {
    SDL_Rect d = r;
    SDL_BlitSurface(surface_, &r, shown, &d);
  }
  SDL_UpdateWindowSurfaceRects(win_.sdl(), rects.data(), int(rects.size()));
  ++framesPresented_;
}

void SdlRenderer::present() {
  if (win_.sdl()) {
    const unsigned long long before = framesPresented_;
    if (ownSurface_) {
      presentWindowSurface();
    } else if (presentAll_ || !presentBoxes_.empty()) {
      SDL_RenderPresent(renderer_);
      ++framesPresented_;
    }
    if (before == 0 && framesPresented_ == 1) logFirstFrame();
  }
  presentBoxes_.clear();
  presentAll_ = false;
}

}  // namespace hx
