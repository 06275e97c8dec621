#pragma once
// No window and no pixels: picture sizes come from the PNG headers, drawing only counts calls.
#include "engine/backend/backend.h"

namespace hx {

class NullRenderer : public Renderer {
 public:
  void drawTriangles(const GpuTexture*, const Vertex*, int vertexCount, const int*, int indexCount,
                     BlendMode) override;
  long long vertexTotal() const { return vertices_; }

 private:
  long long vertices_ = 0;
};

class NullBackend : public Backend {
 public:
  const char* name() const override { return "null"; }
  Renderer& renderer() override { return renderer_; }
  bool rendersPixels() const override { return false; }
  bool loadImage(const std::string& fullPath, int& width, int& height,
                 std::unique_ptr<GpuTexture>& out) override;
  std::unique_ptr<GpuTexture> createTexture(int, int, const uint8_t*) override { return nullptr; }

 private:
  NullRenderer renderer_;
};

// Reads width and height from a PNG file's header without decoding it.
bool readPngSize(const std::string& path, int& width, int& height);

}  // namespace hx
