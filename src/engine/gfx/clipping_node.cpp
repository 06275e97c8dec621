/*
 * Draws a subtree through a mask or a rectangle by bracketing the ordinary Node::visit() with
 * renderer calls. The stencil is not in the child list, so ClippingNode passes enter, exit and
 * cleanup on to it by hand, checking isRunning() so that enter and exit are not doubled.
 */
#include "engine/gfx/clipping_node.h"

#include "engine/backend/renderer.h"

namespace hx {

Ref<ClippingNode> ClippingNode::create() { return Ref<ClippingNode>(new ClippingNode()); }

Ref<ClippingNode> ClippingNode::create(Node* stencil) {
  Ref<ClippingNode> n(new ClippingNode());
  n->setStencil(stencil);
  return n;
}

ClippingNode::~ClippingNode() {
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil == stencil_.get()) return;
  // The old stencil must exit before the assignment, which may destroy it. The new one enters now
  // only if this node is running; otherwise onEnter() does it.
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  stencil_ = stencil;
  if (stencil_ && running_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (stencil_) stencil_->cleanup();
  Node::cleanup();
}

void ClippingNode::visit(Renderer& r, const Affine& parentWorld, float parentOpacity) {
  if (!visible_) return;
  if (!stencil_) {
    Node::visit(r, parentWorld, parentOpacity);
    return;
  }
  // This transform is for the stencil alone; Node::visit() below takes the parent's.
  Affine world = parentWorld * getNodeToParentTransform();
  r.beginStencil();
  // The mask is a shape: fades of the content must not thin it.
  stencil_->visit(r, world, 1.0f);
  // The order is fixed: the mask is complete before the content that it limits.
  r.beginClippedContent(inverted_, alphaThreshold_);
  Node::visit(r, parentWorld, parentOpacity);
  r.endClipping();
}

Ref<ClippingRectangleNode> ClippingRectangleNode::create() {
  return Ref<ClippingRectangleNode>(new ClippingRectangleNode());
}

Ref<ClippingRectangleNode> ClippingRectangleNode::create(const Rect& region) {
  Ref<ClippingRectangleNode> n(new ClippingRectangleNode());
  n->region_ = region;
  return n;
}

void ClippingRectangleNode::visit(Renderer& r, const Affine& parentWorld, float parentOpacity) {
  if (!visible_) return;
  if (!enabled_) {
    Node::visit(r, parentWorld, parentOpacity);
    return;
  }
  Affine world = parentWorld * getNodeToParentTransform();
  // Each push needs its pop, or the clip would spill onto nodes drawn later.
  r.pushScissor(applyToRect(world, region_));
  Node::visit(r, parentWorld, parentOpacity);
  r.popScissor();
}

}  // namespace hx
