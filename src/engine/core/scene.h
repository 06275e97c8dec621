#pragma once
// A scene is the root of what is shown; a layer is a full-screen node for screens and popups.
#include <utility>

#include "engine/core/node.h"
#include "engine/gfx/texture.h"

namespace hx {

class Scene : public Node {
 public:
  static Ref<Scene> create();
  Scene();
  const char* kindName() const override { return "Scene"; }

  // The picture behind the scene, which a window wider than the scene shows widened and dimmed in
  // its side bars; null: plain bars.
  void setBackdrop(Ref<Texture> picture) { backdrop_ = std::move(picture); }
  Texture* getBackdrop() const { return backdrop_.get(); }

 private:
  Ref<Texture> backdrop_;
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
