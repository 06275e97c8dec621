// The GPU path's own drawing: pictures onto pages, runs of draws as one geometry call.
#include "engine/backend/sdl/sdl_gpu_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/sdl_atlas.h"
#include "engine/backend/sdl/sdl_internal.h"

namespace hx {

// Places pictures on the atlas's shared texture pages and merges consecutive draw commands into
// single geometry calls. Vertices of a picture on a page get their texture coordinates remapped by
// appendOnPage, both for a single draw through pageVertices and for a run gathered by drawBatch.
// The vertex and index buffers are members that are cleared and refilled, so their contents last
// only until the next use. submitTriangles hands SDL the vertices already waiting in verts_.
SdlGpuRenderer::SdlGpuRenderer(SdlWindow& win, FrameSource source)
    : SdlRenderer(win, std::move(source)), atlas_(std::make_unique<SdlAtlas>(renderer_)) {}

SdlGpuRenderer::~SdlGpuRenderer() = default;

std::unique_ptr<SdlTexture> SdlGpuRenderer::onPage(SDL_Surface* s) { return atlas_->add(s, this, alive_); }

std::unique_ptr<SdlTexture> SdlGpuRenderer::onPage(int width, int height, const uint8_t* rgba) {
  return atlas_->add(width, height, rgba, this, alive_);
}

// The returned pointer is into pageVerts_, so it holds only until the next call, which clears and
// may reallocate that buffer.
const Vertex* SdlGpuRenderer::pageVertices(const SdlTexture& texture, const Vertex* vertices, int vertexCount) {
  pageVerts_.clear();
  appendOnPage(texture.place(), vertices, vertexCount, pageVerts_);
  return pageVerts_.data();
}

// With u0 0.25 and su 0.125, a u of 1.5 is clamped to 1 and lands at 0.375, the picture's far
// edge.
void SdlGpuRenderer::appendOnPage(const PagePlace& place, const Vertex* vertices, int vertexCount, std::vector<Vertex>& out) {
  for (int i = 0; i < vertexCount; ++i) {
    Vertex v = vertices[i];
    // A place's neighbours on the page are other pictures: coordinates stay on the picture, as a
    // texture of its own would clamp them.
    v.u = place.u0 + std::clamp(v.u, 0.0f, 1.0f) * place.su;
    v.v = place.v0 + std::clamp(v.v, 0.0f, 1.0f) * place.sv;
    out.push_back(v);
  }
}

// Returns the index of the last command it consumed, so the caller continues at the one after it.
uint32_t SdlGpuRenderer::drawBatch(uint32_t first) {
  const Command& head = commands_[first];
  SDL_Texture* page = head.texture ? sdlTextureOf(head.texture, this) : nullptr;
  // The negated comparisons also reject NaN. The index check matters more in a batch, where a
  // stray index would reach another command's vertices.
  auto drawable = [this](const Command& c) {
    const Vertex* v = &commandVertices_[c.vertex0];
    for (uint32_t k = 0; k < c.vertexCount; ++k)
      if (!(std::fabs(barX_ + v[k].x * scale_) < kMaxCoord) || !(std::fabs(float(height_) - v[k].y * scale_) < kMaxCoord))
        return false;
    const int* idx = &commandIndices_[c.index0];
    for (uint32_t k = 0; k < c.indexCount; ++k)
      if (idx[k] < 0 || uint32_t(idx[k]) >= c.vertexCount) return false;
    return true;
  };
  auto alone = [&] {
    runDraw(head.texture, &commandVertices_[head.vertex0], int(head.vertexCount), &commandIndices_[head.index0],
            int(head.indexCount), head.blend);
    return first;
  };
  if ((head.texture && !page) || !drawable(head)) return alone();  // skipped there, with its warning
  batchVerts_.clear();
  batchIndices_.clear();
  uint32_t last = first;
  for (uint32_t j = first; j < uint32_t(commands_.size()); ++j) {
    const Command& c = commands_[j];
    if (c.kind != Command::Kind::Draw || c.blend != head.blend) break;
    SDL_Texture* t = c.texture ? sdlTextureOf(c.texture, this) : nullptr;
    // A texture that fails to resolve gives null, which would equal the page of an untextured run,
    // so it is tested separately.
    if (t != page || (c.texture && !t) || (j > first && !drawable(c))) break;
    const int base = int(batchVerts_.size());
    const SdlTexture* st = SdlTexture::of(c.texture);
    if (st && st->inPage()) appendOnPage(st->place(), &commandVertices_[c.vertex0], int(c.vertexCount), batchVerts_);
    else batchVerts_.insert(batchVerts_.end(), &commandVertices_[c.vertex0], &commandVertices_[c.vertex0] + c.vertexCount);
    // Indices are relative to their own command: after a first command of 4 vertices, the second's
    // index 2 becomes 6.
    for (uint32_t k = 0; k < c.indexCount; ++k) batchIndices_.push_back(base + commandIndices_[c.index0 + k]);
    last = j;
  }
  drawResolved(page, batchVerts_.data(), int(batchVerts_.size()), batchIndices_.data(), int(batchIndices_.size()),
               head.blend);
  return last;
}

bool SdlGpuRenderer::submitTriangles(SDL_Texture* tex, int n, const int* idx, int ni, int sdlBlendMode) {
  const SDL_BlendMode mode = SDL_BlendMode(sdlBlendMode);
  // SDL takes the blend mode from the texture when there is one, and from the renderer's draw
  // state otherwise.
  if (tex) SDL_SetTextureBlendMode(tex, mode);
  else SDL_SetRenderDrawBlendMode(renderer_, mode);
  if (SDL_RenderGeometry(renderer_, tex, verts_.data(), n, idx, ni) != 0) {
    static bool warned = false;
    warnOnceSdl(warned, std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace hx
