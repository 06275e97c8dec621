#pragma once
// The drawing seam. Nodes hand triangles in design units to a Renderer; a backend maps them to pixels.
#include <cstdint>
#include <memory>

#include "engine/core/geometry.h"

namespace hx {

// A picture living in the backend (a GPU or software texture). Owned by gfx::Texture.
class GpuTexture {
 public:
  virtual ~GpuTexture() = default;
  // Which backend made it (the address of a tag of that backend's own): the backend finds its own
  // textures among the ones it is handed without a type query on every draw.
  const void* maker() const { return maker_; }

 protected:
  explicit GpuTexture(const void* maker = nullptr) : maker_(maker) {}

 private:
  const void* maker_;
};

struct Vertex {
  float x = 0, y = 0;   // design units, origin bottom-left
  float u = 0, v = 0;   // texture coordinates, 0..1, v = 0 at the picture's top
  Color4B color;        // multiplied with the texel (straight alpha)
};

enum class BlendMode { Alpha, Additive };

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void beginFrame(Color4B clear) {}
  virtual void endFrame() {}
  // Draws an indexed triangle list. A null texture draws flat vertex colour.
  virtual void drawTriangles(const GpuTexture* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount, BlendMode blend) = 0;

  // Stencil clipping: draws between beginStencil and beginClippedContent make the mask (their alpha,
  // compared with alphaThreshold); draws until endClipping show only inside the mask, or only outside
  // it when inverted. Clips nest.
  virtual void beginStencil() {}
  virtual void beginClippedContent(bool inverted, float alphaThreshold) {}
  virtual void endClipping() {}

  // Axis-aligned rectangular clip in design units (scroll views). Scissors nest by intersection.
  virtual void pushScissor(const Rect& designRect) {}
  virtual void popScissor() {}

  int drawCallCount() const { return drawCalls_; }
  void resetStats() { drawCalls_ = 0; }

 protected:
  int drawCalls_ = 0;
};

}  // namespace hx
