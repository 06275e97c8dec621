#pragma once
// The GPU path (SDL's accelerated renderer): small pictures share a few texture pages, a frame
// drawn whole goes out in runs of one page and one blend as single geometry calls, and clips are
// composed by the GPU's blending alone (sdl_gpu_clip.cpp). Anything changed redraws the whole
// frame; an unchanged one presents nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/sdl/sdl_renderer.h"

namespace hx {

class SdlAtlas;

class SdlGpuRenderer : public SdlRenderer {
 public:
  SdlGpuRenderer(SdlWindow& win, FrameSource source);
  ~SdlGpuRenderer() override;

 private:
  std::unique_ptr<SdlTexture> onPage(SDL_Surface* s) override;
  std::unique_ptr<SdlTexture> onPage(int width, int height, const uint8_t* rgba) override;
  const Vertex* pageVertices(const SdlTexture& texture, const Vertex* vertices, int vertexCount) override;
  bool batchesWholeFrames() const override { return true; }
  uint32_t drawBatch(uint32_t first) override;
  bool composeClipOnGpu(Clip& clip, const PixelBox& region) override;
  bool submitTriangles(SDL_Texture* texture, int vertexCount, const int* indices, int indexCount,
                       int sdlBlendMode) override;

  // vertices with their texture coordinates moved onto the page place, appended to out.
  static void appendOnPage(const PagePlace& place, const Vertex* vertices, int vertexCount, std::vector<Vertex>& out);

  std::unique_ptr<SdlAtlas> atlas_;  // the shared texture pages
  std::vector<Vertex> pageVerts_, batchVerts_;
  std::vector<int> batchIndices_;
  bool blendChecked_ = false, blendOk_ = false;  // whether this renderer composes clips by blending
};

}  // namespace hx
