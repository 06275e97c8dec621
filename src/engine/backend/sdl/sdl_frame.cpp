// Recording the frame and drawing only what changed.
//
// The renderer calls of a frame are recorded, cut into items (a draw, or a clipping node with all
// it holds) and each item hashed with everything that decides its pixels: picture, vertices,
// blend, scissor. FrameDiff (compositor/frame_diff.h) matches them with the last frame's and gives
// the regions that changed. An unchanged frame is left as it is; a path that draws regions
// (the software one) redraws those, with every item that touches them, in order; any other draws
// the frame whole.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "engine/backend/sdl/sdl_internal.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/io/log.h"

namespace hx {
namespace {

const char* kTag = "sdl";
// Pixels around a draw's vertices it may still touch (rounding; a turned copy's own bounds).
constexpr int kSlack = 3;
// Batches of up to this many quads are compared quad by quad (larger ones, such as particles, as
// one: their many small regions would cost more to join than to redraw).
constexpr int kMaxSplitQuads = 32;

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
  if (splitsBatches() && splitsIntoQuads(vertexCount, indices, indexCount)) {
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
  beginItems();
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
          if (!(inFrame && keptRaster(i, c, clip, h))) uncut = hasTurnedCopy(c);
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
  endItems();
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
        if (drawKept(i, c)) break;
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

// --- The frame's end --------------------------------------------------------------------------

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
  beforeDrawing();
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

double SdlRenderer::lastRedrawnFraction() const {
  long long total = 0;
  for (const Box& b : redrawn_) total += (long long)b.w * b.h;
  return width_ > 0 && height_ > 0 ? double(total) / (double(width_) * double(height_)) : 0.0;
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

void SdlRenderer::present() {
  if (win_.sdl()) {
    const unsigned long long before = framesPresented_;
    showFrame();
    if (before == 0 && framesPresented_ == 1) logFirstFrame();
  }
  presentBoxes_.clear();
  presentAll_ = false;
}

void SdlRenderer::showFrame() {
  if (!presentAll_ && presentBoxes_.empty()) return;
  SDL_RenderPresent(renderer_);
  ++framesPresented_;
}

}  // namespace hx
