#pragma once
// A scene is the root of what is shown; a layer is a full-screen node for screens and popups.
#include "engine/core/node.h"

namespace hx {

class Scene : public Node {
 public:
  static Ref<Scene> create();
  Scene();
  const char* kindName() const override { return "Scene"; }
};

class Layer : public Node {
 public:
  static Ref<Layer> create();
  Layer();
  const char* kindName() const override { return "Layer"; }
};

// A layer filled with one colour (used for dimmers and overlays).
class LayerColor : public Layer {
 public:
  static Ref<LayerColor> create(Color4B color);
  static Ref<LayerColor> create(Color4B color, float width, float height);
  const char* kindName() const override { return "LayerColor"; }
  void draw(Renderer& renderer, const Affine& world, float opacity) override;
};

}  // namespace hx
