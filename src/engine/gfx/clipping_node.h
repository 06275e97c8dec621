#pragma once
// Clipping: children show only where a stencil node draws (or only where it does not, inverted),
// and a cheaper rectangular clip for scroll areas.
#include "engine/core/node.h"

namespace hx {

class ClippingNode : public Node {
 public:
  static Ref<ClippingNode> create();
  static Ref<ClippingNode> create(Node* stencil);

  const char* kindName() const override { return "ClippingNode"; }

  // The mask, drawn in this node's space but never shown. Owned; it runs actions like a child.
  void setStencil(Node* stencil);
  Node* getStencil() const { return stencil_.get(); }
  void setInverted(bool inverted) { inverted_ = inverted; }
  bool isInverted() const { return inverted_; }
  // Texels of the stencil with alpha above this (0..1) make the mask; 1 uses the stencil's whole
  // geometry, whatever its pixels.
  void setAlphaThreshold(float t) { alphaThreshold_ = t; }
  float getAlphaThreshold() const { return alphaThreshold_; }

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  // Without a stencil the children draw unclipped.
  void visit(Renderer& renderer, const Affine& parentWorld, float parentOpacity) override;

  ~ClippingNode() override;

 private:
  Ref<Node> stencil_;
  bool inverted_ = false;
  float alphaThreshold_ = 1.0f;
};

// Children show only inside an axis-aligned rectangle of this node's space (scissor in world space;
// under a rotation the clip is the rectangle's world bounding box).
class ClippingRectangleNode : public Node {
 public:
  static Ref<ClippingRectangleNode> create();
  static Ref<ClippingRectangleNode> create(const Rect& clippingRegion);

  const char* kindName() const override { return "ClippingRectangleNode"; }

  void setClippingRegion(const Rect& r) { region_ = r; }
  const Rect& getClippingRegion() const { return region_; }
  void setClippingEnabled(bool e) { enabled_ = e; }
  bool isClippingEnabled() const { return enabled_; }

  void visit(Renderer& renderer, const Affine& parentWorld, float parentOpacity) override;

 private:
  Rect region_;
  bool enabled_ = true;
};

}  // namespace hx
