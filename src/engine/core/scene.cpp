/*
 * Builds scenes and layers that take the director's window size once, in their constructors, so
 * the director must know that size before one is made. LayerColor draws its rectangle as two
 * triangles with one colour at all four corners.
 */
#include "engine/core/scene.h"

#include "engine/backend/renderer.h"
#include "engine/core/director.h"

namespace hx {

Ref<Scene> Scene::create() { return Ref<Scene>(new Scene()); }

Scene::Scene() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getWinSize());
}

Ref<Layer> Layer::create() { return Ref<Layer>(new Layer()); }

Layer::Layer() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getWinSize());
}

Ref<LayerColor> LayerColor::create(Color4B c) {
  Size s = Director::getInstance()->getWinSize();
  return create(c, s.width, s.height);
}

Ref<LayerColor> LayerColor::create(Color4B c, float w, float h) {
  Ref<LayerColor> l(new LayerColor());
  l->setContentSize({w, h});
  l->setColor({c.r, c.g, c.b});
  l->setOpacity(c.a);
  return l;
}

void LayerColor::draw(Renderer& r, const Affine& world, float opacity) {
  // Only the opacity passed in sets the alpha here; color_ supplies just red, green and blue.
  // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
  Color4B c(color_, uint8_t(opacity * 255.0f + 0.5f));
  Vertex v[4];
  Vec2 corners[4] = {{0, 0}, {size_.width, 0}, {size_.width, size_.height}, {0, size_.height}};
  for (int i = 0; i < 4; ++i) {
    Vec2 p = world.apply(corners[i]);
    v[i].x = p.x;
    v[i].y = p.y;
    v[i].color = c;
  }
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  r.drawTriangles(nullptr, v, 4, idx, 6, BlendMode::Alpha);
}

}  // namespace hx
