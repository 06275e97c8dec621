// Replaying the frame's commands on either path: triangle lists to the path's submitTriangles,
// scissors, and stencil clipping composed from target textures.
//
// Layers hold premultiplied colour: drawing straight-alpha pixels with the usual blend onto a
// transparent layer gives rgb = c·a, alpha = a, and later draws keep that form. So a layer goes
// onto what lies below it as "layer + below·(1 − layer alpha)", the same formula whether below is
// the frame or an outer layer, and additive light drawn in a layer (alpha 0, rgb > 0) survives.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/backend/sdl/sdl_internal.h"
#include "engine/io/log.h"

namespace hx {
namespace {

// Clipping nodes inside clipping nodes: deeper ones are drawn unclipped (layers cost memory).
constexpr size_t kMaxClipDepth = 8;

}  // namespace

// --- Frame --------------------------------------------------------------------------------------

void SdlRenderer::runClear(Color4B clear, bool whole, bool fill) {
  clips_.clear();
  scissors_.clear();
  ignoredClips_ = 0;
  setTarget(nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  if (whole) {
    SDL_RenderClear(renderer_);
    return;
  }
  if (!fill) {
    applyScissor();
    return;
  }
  const SDL_Rect r{limit_.x0, limit_.y0, limit_.x1 - limit_.x0, limit_.y1 - limit_.y0};
  SDL_RenderFillRect(renderer_, &r);
  applyScissor();
}

void SdlRenderer::runFinish() {
  static bool warned = false;
  if (!clips_.empty() || ignoredClips_ > 0) {
    warnOnceSdl(warned, "a frame ended inside a clipping node; closing it");
    ignoredClips_ = 0;
    while (!clips_.empty()) runEndClipping();
  }
  scissors_.clear();
  setTarget(nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  drawSideBars();
  SDL_RenderFlush(renderer_);
}

void SdlRenderer::setTarget(SDL_Texture* t) {
  if (t == target_) return;
  SDL_SetRenderTarget(renderer_, t);
  target_ = t;
}

SDL_Texture* SdlRenderer::currentTarget() const {
  for (auto it = clips_.rbegin(); it != clips_.rend(); ++it)
    if ((*it)->phase == Clip::Phase::Content && (*it)->contentLayer) return (*it)->contentLayer;
  return nullptr;
}

// --- Triangles ----------------------------------------------------------------------------------

void SdlRenderer::runDraw(const GpuTexture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                         int indexCount, BlendMode blend) {
  SDL_Texture* tex = nullptr;
  if (texture) {
    tex = sdlTextureOf(texture, this);
    if (!tex) {
      static bool warned = false;
      warnOnceSdl(warned, "drawTriangles: a texture of another backend (or of a closed one) was skipped");
      return;
    }
    if (const SdlTexture* st = SdlTexture::of(texture); st->inPage()) vertices = pageVertices(*st, vertices, vertexCount);
  }
  drawResolved(tex, vertices, vertexCount, indices, indexCount, blend);
}

uint32_t SdlRenderer::drawBatch(uint32_t first) {
  const Command& c = commands_[first];
  runDraw(c.texture, &commandVertices_[c.vertex0], int(c.vertexCount), &commandIndices_[c.index0], int(c.indexCount),
          c.blend);
  return first;
}

void SdlRenderer::drawResolved(SDL_Texture* tex, const Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount, BlendMode blend) {
  if (!clips_.empty() && clips_.back()->phase == Clip::Phase::Mask) {
    RecordedDraw d;
    d.texture = tex;
    d.vertices.assign(vertices, vertices + vertexCount);
    d.indices.assign(indices, indices + indexCount);
    clips_.back()->mask.push_back(std::move(d));
    return;
  }
  if (!scissors_.empty() && scissors_.back().empty()) return;
  if (!target_ && frameClip().empty()) return;
  submit(tex, vertices, vertexCount, indices, indexCount, blend, false);
}

void SdlRenderer::submit(SDL_Texture* tex, const Vertex* v, int n, const int* idx, int ni, BlendMode blend,
                        bool solidWhite) {
  for (int i = 0; i < ni; ++i) {
    if (idx[i] < 0 || idx[i] >= n) {
      static bool warned = false;
      warnOnceSdl(warned, "drawTriangles: index " + std::to_string(idx[i]) + " outside the " + std::to_string(n) +
                              " vertices; the draw was skipped");
      return;
    }
  }
  verts_.resize(size_t(n));
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  const float h = float(height_);
  for (int i = 0; i < n; ++i) {
    float px = barX_ + v[i].x * scale_, py = h - v[i].y * scale_;
    if (!(std::fabs(px) < kMaxCoord) || !(std::fabs(py) < kMaxCoord)) {
      static bool warned = false;
      warnOnceSdl(warned, "drawTriangles: a vertex lies outside any frame (" + std::to_string(v[i].x) + ", " +
                              std::to_string(v[i].y) + "); the draw was skipped");
      return;
    }
    SDL_Vertex& o = verts_[size_t(i)];
    o.position = {px, py};
    o.color = solidWhite ? SDL_Color{255, 255, 255, 255} : SDL_Color{v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a};
    o.tex_coord = {v[i].u, v[i].v};
    minX = std::min(minX, px);
    maxX = std::max(maxX, px);
    minY = std::min(minY, py);
    maxY = std::max(maxY, py);
  }
  if (!submitTriangles(tex, n, idx, ni, blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND))
    return;
  // Record what the draw may have touched in the open layer (one pixel of slack for rounding).
  if (clips_.empty()) return;
  PixelBox box{int(std::floor(minX)) - 1, int(std::floor(minY)) - 1, int(std::ceil(maxX)) + 1,
               int(std::ceil(maxY)) + 1};
  box = box.intersect(frameBox());
  Clip& c = *clips_.back();
  if (target_ == c.maskLayer && c.maskLayer) {
    c.maskBox.add(box);
  } else {
    if (!scissors_.empty()) box = box.intersect(scissors_.back());
    for (auto it = clips_.rbegin(); it != clips_.rend(); ++it) {
      if ((*it)->phase == Clip::Phase::Content && (*it)->contentLayer == target_) {
        (*it)->contentBox.add(box);
        break;
      }
    }
  }
}

// Triangles (a, b, c), (a, c, d) that make an upright rectangle of one colour, with the texture
// running along its edges (u with x, v with y, either way round).
bool SdlRenderer::isRectangle(const int* q) const {
  if (q[3] != q[0] || q[4] != q[2]) return false;
  const SDL_Vertex &a = verts_[size_t(q[0])], &b = verts_[size_t(q[1])], &c = verts_[size_t(q[2])],
                   &d = verts_[size_t(q[5])];
  auto same = [](const SDL_Color& x, const SDL_Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  };
  if (!same(a.color, b.color) || !same(a.color, c.color) || !same(a.color, d.color)) return false;
  const bool abVertical = a.position.x == b.position.x && b.position.y == c.position.y &&
                          c.position.x == d.position.x && d.position.y == a.position.y;
  const bool abHorizontal = a.position.y == b.position.y && b.position.x == c.position.x &&
                            c.position.y == d.position.y && d.position.x == a.position.x;
  if (!abVertical && !abHorizontal) return false;
  if (a.position.x == c.position.x || a.position.y == c.position.y) return false;  // no area
  // Along a vertical edge u stays, along a horizontal one v stays.
  auto edgeOk = [](const SDL_Vertex& p, const SDL_Vertex& r, bool vertical) {
    return vertical ? p.tex_coord.x == r.tex_coord.x : p.tex_coord.y == r.tex_coord.y;
  };
  bool v0 = abVertical;
  if (!edgeOk(a, b, v0) || !edgeOk(b, c, !v0) || !edgeOk(c, d, v0) || !edgeOk(d, a, !v0)) return false;
  for (const SDL_Vertex* p : {&a, &c})
    if (p->tex_coord.x < 0 || p->tex_coord.x > 1 || p->tex_coord.y < 0 || p->tex_coord.y > 1) return false;
  return true;
}

SDL_Rect SdlRenderer::rectangleCell(const int* q) const {
  const SDL_Vertex &a = verts_[size_t(q[0])], &c = verts_[size_t(q[2])];
  const float x0 = std::min(a.position.x, c.position.x), x1 = std::max(a.position.x, c.position.x);
  const float y0 = std::min(a.position.y, c.position.y), y1 = std::max(a.position.y, c.position.y);
  // Whole pixels, each edge rounded on its own: rectangles that touch (map tiles, scale-9 parts)
  // still touch after scaling, where SDL would cut each size down separately.
  const int px0 = int(std::lround(x0)), py0 = int(std::lround(y0));
  return {px0, py0, int(std::lround(x1)) - px0, int(std::lround(y1)) - py0};
}

bool SdlRenderer::rectangleCopy(const int* q, int texW, int texH, bool textured, RectCopy& out) const {
  if (!isRectangle(q)) return false;
  const SDL_Vertex &a = verts_[size_t(q[0])], &c = verts_[size_t(q[2])];
  const float x0 = std::min(a.position.x, c.position.x), x1 = std::max(a.position.x, c.position.x);
  const float y0 = std::min(a.position.y, c.position.y), y1 = std::max(a.position.y, c.position.y);
  out = {};
  out.dst = {x0, y0, x1 - x0, y1 - y0};
  out.cell = rectangleCell(q);
  out.color = a.color;
  if (out.cell.w <= 0 || out.cell.h <= 0) {
    out.empty = true;  // smaller than a pixel: nothing to show
    return true;
  }
  if (!textured) return true;
  // Texture coordinates at the rectangle's left / right and top / bottom edges.
  const bool aLeft = a.position.x == x0, aTop = a.position.y == y0;
  const float uL = aLeft ? a.tex_coord.x : c.tex_coord.x, uR = aLeft ? c.tex_coord.x : a.tex_coord.x;
  const float vT = aTop ? a.tex_coord.y : c.tex_coord.y, vB = aTop ? c.tex_coord.y : a.tex_coord.y;
  const int sx0 = int(std::lround(std::min(uL, uR) * float(texW))), sx1 = int(std::lround(std::max(uL, uR) * float(texW)));
  const int sy0 = int(std::lround(std::min(vT, vB) * float(texH))), sy1 = int(std::lround(std::max(vT, vB) * float(texH)));
  if (sx1 <= sx0 || sy1 <= sy0) return false;
  out.src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
  out.flip = SDL_FLIP_NONE;
  if (uL > uR) out.flip |= SDL_FLIP_HORIZONTAL;
  if (vT > vB) out.flip |= SDL_FLIP_VERTICAL;
  return true;
}

// Triangles (a, b, c), (a, c, d) of one colour that make a turned rectangle (no shear) showing an
// upright part of a picture: a rotated sprite. SDL copies those with a rotated blit, several times
// faster than its triangles.
bool SdlRenderer::isTurnedPicture(const int* q) const {
  if (q[3] != q[0] || q[4] != q[2]) return false;
  const SDL_Vertex* k[4] = {&verts_[size_t(q[0])], &verts_[size_t(q[1])], &verts_[size_t(q[2])], &verts_[size_t(q[5])]};
  for (int i = 1; i < 4; ++i) {
    const SDL_Color &x = k[0]->color, &y = k[i]->color;
    if (x.r != y.r || x.g != y.g || x.b != y.b || x.a != y.a) return false;
  }
  const float e1x = k[1]->position.x - k[0]->position.x, e1y = k[1]->position.y - k[0]->position.y;
  const float e2x = k[3]->position.x - k[0]->position.x, e2y = k[3]->position.y - k[0]->position.y;
  const float l1 = std::hypot(e1x, e1y), l2 = std::hypot(e2x, e2y);
  if (l1 < 0.5f || l2 < 0.5f) return false;
  if (std::fabs(e1x * e2x + e1y * e2y) > 1e-3f * l1 * l2) return false;  // sheared
  if (std::fabs(k[0]->position.x + e1x + e2x - k[2]->position.x) > 0.01f ||
      std::fabs(k[0]->position.y + e1y + e2y - k[2]->position.y) > 0.01f)
    return false;
  // u changes along one edge only and v along the other.
  const float du1 = k[1]->tex_coord.x - k[0]->tex_coord.x, dv1 = k[1]->tex_coord.y - k[0]->tex_coord.y;
  const float du2 = k[3]->tex_coord.x - k[0]->tex_coord.x, dv2 = k[3]->tex_coord.y - k[0]->tex_coord.y;
  bool along = (du1 != 0 && dv1 == 0 && du2 == 0 && dv2 != 0) || (du1 == 0 && dv1 != 0 && du2 != 0 && dv2 == 0);
  if (!along || k[2]->tex_coord.x != k[0]->tex_coord.x + du1 + du2 || k[2]->tex_coord.y != k[0]->tex_coord.y + dv1 + dv2)
    return false;
  for (const SDL_Vertex* p : k)
    if (p->tex_coord.x < 0 || p->tex_coord.x > 1 || p->tex_coord.y < 0 || p->tex_coord.y > 1) return false;
  return true;
}

// --- Scissors -----------------------------------------------------------------------------------

SdlRenderer::PixelBox SdlRenderer::scissorBox(const Rect& r) const {
  auto px = [this](float v) { return int(std::lround(std::clamp(v * scale_, -kMaxCoord, kMaxCoord))); };
  // Design y grows upwards; the frame's grows downwards. A rectangle of garbage clips everything.
  PixelBox box;
  if (std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
      std::isfinite(r.size.height)) {
    const int bar = int(std::lround(barX_));
    box = {bar + px(r.getMinX()), height_ - px(r.getMaxY()), bar + px(r.getMaxX()), height_ - px(r.getMinY())};
    box = box.intersect(frameBox());
  }
  return box;
}

void SdlRenderer::runPushScissor(const PixelBox& pushed) {
  PixelBox box = pushed;
  if (!scissors_.empty()) box = box.intersect(scissors_.back());
  scissors_.push_back(box);
  applyScissor();
}

void SdlRenderer::runPopScissor() {
  if (scissors_.empty()) {
    static bool warned = false;
    warnOnceSdl(warned, "popScissor without pushScissor");
    return;
  }
  scissors_.pop_back();
  applyScissor();
}

SdlRenderer::PixelBox SdlRenderer::frameClip() const {
  PixelBox b = scissors_.empty() ? frameBox() : scissors_.back();
  return b.intersect(limit_);
}

void SdlRenderer::applyScissor() {
  // Layers are drawn whole (their content is composed only inside the region); the frame is cut.
  const bool cut = !target_ && (limit_.x0 > 0 || limit_.y0 > 0 || limit_.x1 < width_ || limit_.y1 < height_);
  if (scissors_.empty() && !cut) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const PixelBox b = cut ? frameClip() : scissors_.back();
  if (b.empty()) return;  // draws are skipped while the scissor is empty
  SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
  SDL_RenderSetClipRect(renderer_, &r);
}

// --- Stencil clipping ---------------------------------------------------------------------------

SdlRenderer::Clip* SdlRenderer::layerOwner(SDL_Texture* t) {
  if (!t) return nullptr;
  for (auto it = clips_.rbegin(); it != clips_.rend(); ++it)
    if ((*it)->phase == Clip::Phase::Content && (*it)->contentLayer == t) return it->get();
  return nullptr;
}

void SdlRenderer::settleFill(Clip& c) {
  if (!c.pending) return;
  c.pending = false;
  // The layer is clear under the fill, so storing its one result equals blending it there.
  SDL_Texture* was = target_;
  setTarget(c.contentLayer);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  const uint32_t p = c.pendingPixel;
  SDL_SetRenderDrawColor(renderer_, Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24));
  const SDL_Rect r{c.pendingBox.x0, c.pendingBox.y0, c.pendingBox.x1 - c.pendingBox.x0, c.pendingBox.y1 - c.pendingBox.y0};
  SDL_RenderFillRect(renderer_, &r);
  c.contentBox.add(c.pendingBox);
  setTarget(was);
  applyScissor();
}

SDL_Texture* SdlRenderer::layerTexture(std::vector<SDL_Texture*>& pool, size_t depth) {
  while (pool.size() <= depth) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!t) {
      static bool warned = false;
      warnOnceSdl(warned, std::string("cannot create a clipping layer: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_Texture* was = target_;
    setTarget(t);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    setTarget(was);
    pool.push_back(t);
  }
  return pool[depth];
}

SDL_Texture* SdlRenderer::scratchTexture() {
  if (!scratch_) {
    scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (scratch_) SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_NONE);
  }
  return scratch_;
}

void SdlRenderer::clearBox(SDL_Texture* target, const PixelBox& box) {
  if (!target || box.empty()) return;
  setTarget(target);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_Rect r{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
  SDL_RenderFillRect(renderer_, &r);
}

void SdlRenderer::runBeginStencil() {
  if (!clips_.empty() && clips_.back()->phase == Clip::Phase::Mask) {
    // A clipping node inside a mask: its stencil and content simply add to the outer mask.
    ++ignoredClips_;
    return;
  }
  if (clips_.size() >= kMaxClipDepth) {
    // Each level holds two frame-sized layers; past this its content is drawn unclipped.
    static bool warned = false;
    warnOnceSdl(warned, "clipping nodes nested deeper than " + std::to_string(kMaxClipDepth) + "; the inner ones do not clip");
    clips_.push_back(std::make_unique<Clip>());
    clips_.back()->unclipped = true;
    return;
  }
  clips_.push_back(std::make_unique<Clip>());
}

void SdlRenderer::runBeginContent(bool inverted, float alphaThreshold) {
  if (ignoredClips_ > 0) return;
  if (clips_.empty() || clips_.back()->phase != Clip::Phase::Mask) {
    static bool warned = false;
    warnOnceSdl(warned, "beginClippedContent without beginStencil");
    return;
  }
  Clip& c = *clips_.back();
  size_t depth = clips_.size() - 1;
  c.phase = Clip::Phase::Content;
  c.inverted = inverted;
  c.threshold = std::isfinite(alphaThreshold) ? alphaThreshold : 1.0f;
  if (!c.unclipped) {
    c.maskLayer = layerTexture(maskPool_, depth);
    c.contentLayer = layerTexture(contentPool_, depth);
  }
  if (!c.maskLayer || !c.contentLayer) {
    // No layers: the content draws unclipped rather than not at all.
    c.maskLayer = c.contentLayer = nullptr;
    c.mask.clear();
    setTarget(currentTarget());
    applyScissor();
    return;
  }
  // At 1 the mask is the stencil's geometry whatever its pixels: drawn solid.
  bool solid = c.threshold >= 1.0f;
  setTarget(c.maskLayer);
  SDL_RenderSetClipRect(renderer_, nullptr);
  for (const RecordedDraw& d : c.mask)
    submit(solid ? nullptr : d.texture, d.vertices.data(), int(d.vertices.size()), d.indices.data(),
           int(d.indices.size()), BlendMode::Alpha, solid);
  c.mask.clear();
  c.mask.shrink_to_fit();
  setTarget(c.contentLayer);
  applyScissor();
}

void SdlRenderer::runEndClipping() {
  if (ignoredClips_ > 0) {
    --ignoredClips_;
    return;
  }
  if (clips_.empty()) {
    static bool warned = false;
    warnOnceSdl(warned, "endClipping without beginStencil");
    return;
  }
  std::unique_ptr<Clip> c = std::move(clips_.back());
  clips_.pop_back();
  if (c->phase == Clip::Phase::Content && c->contentLayer) {
    PixelBox region = c->contentBox;
    if (c->pending) region.add(c->pendingBox);
    if (!c->inverted) region = region.intersect(c->maskBox);
    // Onto the frame only the region being redrawn; a layer below takes all of it.
    if (!currentTarget()) region = region.intersect(limit_);
    composeClip(*c, region);
    clearBox(c->maskLayer, c->maskBox);
    clearBox(c->contentLayer, c->contentBox);
    // What was composed now lies in the layer below.
    for (auto it = clips_.rbegin(); it != clips_.rend(); ++it) {
      if ((*it)->phase == Clip::Phase::Content && (*it)->contentLayer) {
        (*it)->contentBox.add(region);
        break;
      }
    }
  }
  setTarget(currentTarget());
  applyScissor();
}

void SdlRenderer::composeClip(Clip& c, const PixelBox& region) {
  if (composeClipOnGpu(c, region)) return;
  if (region.empty()) return;
  SDL_Texture* parent = currentTarget();
  if (Clip* below = layerOwner(parent)) settleFill(*below);  // the layer below is read and written
  const int w = region.x1 - region.x0, h = region.y1 - region.y0;
  const SDL_Rect r{region.x0, region.y0, w, h};
  const size_t n = size_t(w) * size_t(h);
  // Outside its box the mask layer is clear: only that part is read, the rest is known.
  const PixelBox maskPart = region.intersect(c.maskBox);
  const int mw = maskPart.x1 - maskPart.x0, mh = maskPart.y1 - maskPart.y0;
  if (!maskPart.empty()) {
    bufMask_.resize(size_t(mw) * size_t(mh));
    const SDL_Rect mr{maskPart.x0, maskPart.y0, mw, mh};
    setTarget(c.maskLayer);
    SDL_RenderReadPixels(renderer_, &mr, SDL_PIXELFORMAT_ARGB8888, bufMask_.data(), mw * 4);
  }
  const bool flat = c.pending;  // then the content is pendingPixel over all of region
  if (!flat) {
    bufContent_.resize(n);
    setTarget(c.contentLayer);
    SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, bufContent_.data(), w * 4);
  }
  setTarget(parent);

  // Mask alphas above this let the content in (at 1: anything the stencil covered).
  const uint32_t threshold = c.threshold >= 1.0f ? 0u : uint32_t(std::clamp(std::floor(c.threshold * 255.0f), 0.0f, 255.0f));
  const uint32_t inverted = c.inverted ? 1u : 0u;

  // Offscreen, the frame is our own surface: compose straight into it once SDL has drawn.
  // Elsewhere what lies below is read, composed and sent back through the scratch texture.
  const bool direct = !parent && surface_ && surface_->format->format == SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* scratch = nullptr;
  uint32_t* out = nullptr;
  size_t outPitch = 0;
  if (direct) {
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    outPitch = size_t(surface_->pitch / 4);
    out = static_cast<uint32_t*>(surface_->pixels) + size_t(region.y0) * outPitch + size_t(region.x0);
  } else {
    scratch = scratchTexture();
    if (!scratch) {
      static bool warned = false;
      warnOnceSdl(warned, std::string("cannot create the compose texture: ") + SDL_GetError());
      return;
    }
    bufParent_.resize(n);
    SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, bufParent_.data(), w * 4);
    out = bufParent_.data();
    outPitch = size_t(w);
  }

  const uint32_t pixel = c.pendingPixel;
  for (int y = 0; y < h; ++y) {
    uint32_t* row = out + size_t(y) * outPitch;
    const uint32_t* content = flat ? nullptr : &bufContent_[size_t(y) * size_t(w)];
    // [from, to) in frame columns; mask: that span's mask row, or null where the mask is clear.
    auto span = [&](int from, int to, const uint32_t* mask) {
      if (to <= from) return;
      const int at = from - region.x0, len = to - from;
      if (!mask && !inverted) return;  // a clear mask lets nothing in
      composeMaskedSpan(mask, flat ? nullptr : content + at, pixel, row + at, len, threshold, inverted != 0);
    };
    const int fy = region.y0 + y;
    if (!maskPart.empty() && fy >= maskPart.y0 && fy < maskPart.y1) {
      span(region.x0, maskPart.x0, nullptr);
      span(maskPart.x0, maskPart.x1, &bufMask_[size_t(fy - maskPart.y0) * size_t(mw)]);
      span(maskPart.x1, region.x1, nullptr);
    } else {
      span(region.x0, region.x1, nullptr);
    }
  }

  if (direct) {
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    return;
  }
  SDL_UpdateTexture(scratch, &r, bufParent_.data(), w * 4);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, scratch, &r, &r);
}

}  // namespace hx
