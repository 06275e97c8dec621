/*
 * Turns a picture's pixel rectangle into corner coordinates and hands textured quads to the
 * renderer as indexed triangles. quadUV supplies the texture side, and either QuadBatch gathers
 * many quads for one call or drawQuad sends a single quad from stack arrays. A node first asks
 * resolveDrawTexture whether to draw at all, then gets its vertex colour from vertexColor.
 */
#include "engine/gfx/quad.h"

#include <algorithm>
#include <unordered_set>

#include "engine/backend/backend.h"
#include "engine/core/director.h"
#include "engine/gfx/texture.h"
#include "engine/io/log.h"

namespace hx {

// A rotated picture swaps width and height to get its area in the sheet. A 30x40 picture at (10,
// 20) in a 100x100 texture covers x 0.1 to 0.5 and y 0.2 to 0.5, so its bottom-left corner reads
// (0.1, 0.2). Flips come last and swap finished corners, so they act on the picture as shown,
// rotated or not.
QuadUV quadUV(const Rect& r, bool rotated, Size tex, bool flipX, bool flipY) {
  float tw = tex.width > 0 ? tex.width : 1, th = tex.height > 0 ? tex.height : 1;
  float w = rotated ? r.size.height : r.size.width;
  float h = rotated ? r.size.width : r.size.height;
  float L = r.origin.x / tw, R = (r.origin.x + w) / tw;
  float T = r.origin.y / th, B = (r.origin.y + h) / th;
  QuadUV q;
  if (!rotated) {
    q = {{L, B}, {R, B}, {L, T}, {R, T}};
  } else {
    // Turned clockwise in the sheet: the picture's left edge is the stored top edge.
    q = {{L, T}, {L, B}, {R, T}, {R, B}};
  }
  if (flipX) {
    std::swap(q.bl, q.br);
    std::swap(q.tl, q.tr);
  }
  if (flipY) {
    std::swap(q.bl, q.tl);
    std::swap(q.br, q.tr);
  }
  return q;
}

void QuadBatch::addQuad(const Affine& world, const Rect& local, const QuadUV& uv, Color4B color) {
  Vec2 c[4] = {world.apply({local.getMinX(), local.getMinY()}), world.apply({local.getMaxX(), local.getMinY()}),
               world.apply({local.getMaxX(), local.getMaxY()}), world.apply({local.getMinX(), local.getMaxY()})};
  addQuad(c, uv, color);
}

void QuadBatch::addQuad(const Vec2 c[4], const QuadUV& uv, Color4B color) {
  // Taken before the vertices are added, so the indices point at this quad: the second one gets 4,
  // 5, 6, 4, 6, 7.
  int base = int(vertices_.size());
  // Corners run round the outline, while QuadUV declares tl before tr; without this reordering the
  // top corners would swap their texture points.
  const Vec2 t[4] = {uv.bl, uv.br, uv.tr, uv.tl};
  for (int i = 0; i < 4; ++i) {
    Vertex v;
    v.x = c[i].x;
    v.y = c[i].y;
    v.u = t[i].x;
    v.v = t[i].y;
    v.color = color;
    vertices_.push_back(v);
  }
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void QuadBatch::draw(Renderer& renderer, const GpuTexture* texture, BlendMode blend) const {
  if (indices_.empty()) return;
  renderer.drawTriangles(texture, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()),
                         blend);
}

void drawQuad(Renderer& renderer, const GpuTexture* texture, BlendMode blend, const Affine& world,
              const Rect& local, const QuadUV& uv, Color4B color) {
  const Vec2 pos[4] = {{local.getMinX(), local.getMinY()}, {local.getMaxX(), local.getMinY()},
                       {local.getMaxX(), local.getMaxY()}, {local.getMinX(), local.getMaxY()}};
  const Vec2 tex[4] = {uv.bl, uv.br, uv.tr, uv.tl};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = world.apply(pos[i]);
    v[i].x = p.x;
    v[i].y = p.y;
    v[i].u = tex[i].x;
    v[i].v = tex[i].y;
    v[i].color = color;
  }
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  renderer.drawTriangles(texture, v, 4, idx, 6, blend);
}

bool resolveDrawTexture(const Texture* texture, const GpuTexture*& out) {
  out = nullptr;
  if (!texture) return false;
  out = texture->getGpuTexture();
  if (out) return true;
  return !Director::getInstance()->getBackend()->rendersPixels();
}

Color4B vertexColor(Color3B color, float opacity) {
  // Adding a half rounds to nearest when the cast truncates: 0.5 gives 128, and 1 gives 255.5,
  // which still fits as 255.
  float a = std::clamp(opacity, 0.0f, 1.0f) * 255.0f + 0.5f;
  return Color4B(color, uint8_t(a));
}

void warnOnce(const std::string& key, const std::string& message) {
  // The initialiser runs once, so one reset hook is registered. The set is never deleted, which
  // keeps the hook's pointer valid.
  static std::unordered_set<std::string>* seen = [] {
    auto* s = new std::unordered_set<std::string>();
    Director::getInstance()->addResetHook([s] { s->clear(); });
    return s;
  }();
  if (seen->insert(key).second) logWarn("gfx", message);
}

}  // namespace hx
