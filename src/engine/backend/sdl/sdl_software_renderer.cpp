// The software path: what it keeps between frames (quad rasters, underlays, the base), the
// changed regions drawn from them, and showing our own frame in the window.
#include "engine/backend/sdl/sdl_software_renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/backend/compositor/x11_present.h"
#include "engine/backend/sdl/sdl_internal.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/io/log.h"

namespace hx {
namespace {

const char* kTag = "sdl";
// An underlay is kept for a region grown by this much, so that an animation moving a little
// stays inside it; at most kMaxUnderlays are kept, none larger than a quarter of the frame, all
// together no more than half the frame (5 MB on a phone's 1080 x 2340), and none that no frame
// used for kUnderlayFrames (an animation that stopped).
constexpr int kUnderlayMargin = 32;
constexpr unsigned long long kUnderlayFrames = 120;
// The frame-wide base is made again higher up once the items above it have held still for a few
// frames in a row (SdlSoftwareRenderer::baseRecent_), and only for a good many items more (a
// popup's worth): an animation that now and then touches the item just above would otherwise have
// it made over and over. A raised base broken again within kBaseRaiseHeld frames doubles the
// frames the next raise waits for, up to kBaseRaiseWaitMax.
constexpr uint32_t kBaseRaiseItems = 16;
constexpr unsigned long long kBaseRaiseHeld = 60;
constexpr size_t kBaseRaiseWaitMax = 240;
// Quad rasters are kept this many frames after their last use, and at most this many pixels of
// them (8 MB; level 1's bear and chef come back to 1.3 million pixels of them breath after breath).
constexpr unsigned long long kTriangleFrames = 600;
constexpr size_t kTrianglePixels = size_t(1) << 21;

long long area(int x0, int y0, int x1, int y1) {
  return x1 > x0 && y1 > y0 ? (long long)(x1 - x0) * (long long)(y1 - y0) : 0;
}

}  // namespace

SdlSoftwareRenderer::SdlSoftwareRenderer(SdlWindow& win, FrameSource source)
    : SdlRenderer(win, std::move(source)), ownSurface_(win.ownsSurface()) {
  partial_ = ownSurface_ && !win.isOffscreen();  // a window redraws what changed, offscreen shots are whole
}

SdlSoftwareRenderer::~SdlSoftwareRenderer() {
  if (probe_) SDL_DestroyRenderer(probe_);
  if (probeSurface_) SDL_FreeSurface(probeSurface_);
  dropMeshLayer();
  if (fillProbe_) SDL_DestroyRenderer(fillProbe_);
  if (fillProbeSurface_) SDL_FreeSurface(fillProbeSurface_);
}

void SdlSoftwareRenderer::windowExposed() {
  // Our own frame still holds it all: it is sent again.
  if (ownSurface_) presentAll_ = true;
  else forceFull_ = true;
}

bool SdlSoftwareRenderer::frameResizing(int w, int h) {
  dropMeshLayer();
  triangleCaches_.clear();
  spareCaches_.clear();
  trianglePixels_ = 0;
  // Our own frame takes the new size; pictures resampled for the old frame go.
  if (ownSurface_ && !win_.resizeSurface(w, h)) return false;
  covers_.clear();
  resampled_.clear();
  sampleMaps_.clear();
  return true;
}

// --- Quad rasters -------------------------------------------------------------------------------

void SdlSoftwareRenderer::beginItems() {
  ++cacheFrame_;
  commandCaches_.assign(commands_.size(), nullptr);
}

bool SdlSoftwareRenderer::keptRaster(uint32_t i, const Command& c, const PixelBox& clip, uint64_t& hash) {
  // Two triangles: compared by what SDL rasterises, which changes less often than the vertices of
  // a part turning slowly.
  const TriangleCache* t = triangleCache(c, clip, hash);
  if (!t) return false;
  commandCaches_[i] = t;
  hash = mix64(mix64(0x7a11, t->pixelsHash), uint64_t(c.blend));
  return true;
}

void SdlSoftwareRenderer::endItems() {
  // A breathing part comes back to the same pixels every breath: rasters stay a while after their
  // last use, within a budget.
  if (cacheFrame_ % 60 == 0 || trianglePixels_ > kTrianglePixels) dropTriangleCaches(cacheFrame_ - std::min(cacheFrame_, kTriangleFrames));
}

bool SdlSoftwareRenderer::drawKept(uint32_t i, const Command& c) {
  if (i >= commandCaches_.size() || !commandCaches_[i]) return false;
  drawCachedTriangles(*commandCaches_[i], c.blend);
  return true;
}

uint64_t SdlSoftwareRenderer::underlayHash(const PixelBox& box, uint32_t items) const {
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

void SdlSoftwareRenderer::takeUnderlay(Underlay& u, const PixelBox& region) {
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

void SdlSoftwareRenderer::putUnderlay(const Underlay& u, const PixelBox& region) {
  const size_t w = size_t(u.box.x1 - u.box.x0), pitch = size_t(surface_->pitch / 4);
  const size_t n = size_t(region.x1 - region.x0) * 4;
  auto* px = static_cast<uint32_t*>(surface_->pixels);
  for (int y = region.y0; y < region.y1; ++y)
    std::memcpy(px + size_t(y) * pitch + size_t(region.x0),
                &u.pixels[size_t(y - u.box.y0) * w + size_t(region.x0 - u.box.x0)], n);
}

void SdlSoftwareRenderer::redrawOver(const Underlay& u, const PixelBox& region) {
  ++underlayHits_;
  SDL_RenderFlush(renderer_);
  putUnderlay(u, region);
  replay(region, false, u.items);
}

void SdlSoftwareRenderer::redrawRegion(const PixelBox& region, const std::vector<char>& kept) {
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

void SdlSoftwareRenderer::prepareBase(const std::vector<char>& kept) {
  baseReady_ = false;
  if (!underlaysOn_ || !ownSurface_ || !surface_) return;
  underlays_.dropUnused(framesDrawn_, kUnderlayFrames);
  uint32_t unchanged = 0;  // the items below the lowest one that changed anywhere
  while (unchanged < items_.size() && kept[unchanged]) ++unchanged;
  if (unchanged == 0 || unchanged == items_.size()) return;
  const bool baseHolds = base_ && base_->items <= unchanged &&
                         base_->pixels.size() == size_t(width_) * size_t(height_) &&
                         underlayHash(frameBox(), base_->items) == base_->hash;
  // A raised base that something soon broke again (an animation that touches the items above it
  // now and then) makes the next raise wait twice as long; one that held resets the wait.
  if (baseRaisedAt_ != 0 && framesDrawn_ < baseRaisedAt_ + kBaseRaiseHeld && !baseHolds) {
    baseRaiseWait_ = std::min(2 * baseRaiseWait_, kBaseRaiseWaitMax);
    baseRaisedAt_ = 0;
  } else if (baseRaisedAt_ != 0 && framesDrawn_ >= baseRaisedAt_ + kBaseRaiseHeld) {
    baseRaiseWait_ = baseRecent_.size();
    baseRaisedAt_ = 0;
  }
  bool raise = false;
  if (baseHolds) {
    // A base made while more was moving (a popup opening, reels turning) stays right but leaves
    // every region to redraw what has since come to rest: once the items above it have held
    // still for a few frames, it is made again as high as the last of those frames allow.
    if (base_->items < unchanged) {
      baseRecent_[baseBehind_ % baseRecent_.size()] = unchanged;
      ++baseBehind_;
    } else {
      baseBehind_ = 0;
    }
    const uint32_t low = *std::min_element(baseRecent_.begin(), baseRecent_.end());
    if (baseBehind_ < baseRaiseWait_ || low < base_->items + kBaseRaiseItems ||
        framesDrawn_ < baseBuiltAt_ + baseRecent_.size()) {
      baseReady_ = true;
      return;
    }
    unchanged = low;
    raise = true;
  } else if (framesDrawn_ < baseBuiltAt_ + 30 && baseBuiltAt_ != 0) {
    // Made afresh at most twice a second: a backdrop that keeps changing is not worth it.
    return;
  }
  baseBehind_ = 0;
  if (raise) baseRaisedAt_ = framesDrawn_ + 1;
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

// --- Changed regions ---------------------------------------------------------------------------

void SdlSoftwareRenderer::beforeDrawing() {
  // The frame is the image the server may still be reading.
  if (X11Present* x11 = win_.sharedImage()) x11->waitUntilRead();
}

void SdlSoftwareRenderer::checkRedraw() {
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

void SdlSoftwareRenderer::presentWindowSurface() {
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

void SdlSoftwareRenderer::dropTriangleCaches(unsigned long long before) {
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

void SdlSoftwareRenderer::setUnderlays(bool on) {
  underlaysOn_ = on;
  if (!on) underlays_.clear();
}

void SdlSoftwareRenderer::leaveSharedImage() {
  win_.leaveSharedImage();
  forceFull_ = true;
}

void SdlSoftwareRenderer::showFrame() {
  if (ownSurface_) presentWindowSurface();
  else SdlRenderer::showFrame();
}

}  // namespace hx
