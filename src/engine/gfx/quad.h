#pragma once
// Quad building shared by the textured nodes: texture coordinates of a frame and batches of quads
// handed to the renderer as one indexed triangle list.
#include <string>
#include <vector>

#include "engine/backend/renderer.h"
#include "engine/core/geometry.h"

namespace hx {

class Texture;

// Texture coordinates of the four corners of a picture as it is shown (bottom-left, bottom-right,
// top-left, top-right), after rotation and flips.
struct QuadUV {
  Vec2 bl, br, tl, tr;
};

// pixelRect: where the picture lies in a texture of texSize pixels (y from the top), with the
// picture's own width and height; a rotated picture is stored turned 90 degrees clockwise.
QuadUV quadUV(const Rect& pixelRect, bool rotated, Size texSize, bool flipX = false, bool flipY = false);

// Quads collected into one vertex and index list.
class QuadBatch {
 public:
  void clear() {
    vertices_.clear();
    indices_.clear();
  }
  void reserve(size_t quads) {
    vertices_.reserve(quads * 4);
    indices_.reserve(quads * 6);
  }
  // The node-space rectangle `local`, moved to design units by `world`.
  void addQuad(const Affine& world, const Rect& local, const QuadUV& uv, Color4B color);
  // A quad from four corners already in design units (bl, br, tr, tl).
  void addQuad(const Vec2 corners[4], const QuadUV& uv, Color4B color);
  bool empty() const { return indices_.empty(); }
  int quadCount() const { return int(indices_.size() / 6); }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  // One draw call for all quads; nothing when empty.
  void draw(Renderer& renderer, const GpuTexture* texture, BlendMode blend) const;

 private:
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

// One quad in one draw call, without touching the heap (sprites, labels).
void drawQuad(Renderer& renderer, const GpuTexture* texture, BlendMode blend, const Affine& world,
              const Rect& local, const QuadUV& uv, Color4B color);

// Whether a node with this texture draws at all, and with which backend picture. A texture without
// a backend picture is drawn (as a counted call) only on backends that keep no pixels; a backend
// that does would otherwise paint a flat rectangle.
bool resolveDrawTexture(const Texture* texture, const GpuTexture*& out);

// Colour of a node's vertices: its displayed colour with the visited opacity as alpha.
Color4B vertexColor(Color3B color, float opacity);

// Logs a warning the first time a key is seen (until Director::reset), so a missing asset asked for
// every frame gives one line.
void warnOnce(const std::string& key, const std::string& message);

}  // namespace hx
