#include "frame/view_follower.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/io/log.h"
#include "engine/ui/scroll_view.h"

namespace hexpop {
namespace {

bool near(float a, float b) { return std::fabs(a - b) <= 2.0f; }
bool sameSize(hx::Size a, hx::Size b) { return near(a.width, b.width) && near(a.height, b.height); }

// A layer or bare node at the origin that spans the view (or has no size of its own): its children
// are laid out against the view, so they follow it one by one.
bool isScreenContainer(const hx::Node* n, hx::Size before) {
  if (n->getPosition() != hx::Vec2(0, 0) || n->getScaleX() != 1 || n->getScaleY() != 1) return false;
  const hx::Size s = n->getContentSize();
  return sameSize(s, before) || (s.width == 0 && s.height == 0);
}

// The piece's box covers the whole old view: a backdrop or a dimmer.
bool coversView(const hx::Node* n, hx::Size before) {
  const float w = n->getContentSize().width * std::fabs(n->getScaleX());
  const float h = n->getContentSize().height * std::fabs(n->getScaleY());
  return w + 2 >= before.width && h + 2 >= before.height && w > 0 && h > 0;
}

void follow(hx::Node* n, hx::Size before, hx::Size after, int depth) {
  const float dy = after.height - before.height, dx = after.width - before.width;
  if (auto* scroll = dynamic_cast<hx::ScrollView*>(n)) {
    if (sameSize(scroll->getContentSize(), before)) scroll->setContentSize(after);
    return;  // what scrolls inside it keeps its place in the scrolled content
  }
  if (depth < 8 && isScreenContainer(n, before)) {
    if (sameSize(n->getContentSize(), before)) n->setContentSize(after);
    std::vector<hx::Node*> children = n->getChildren();
    for (hx::Node* c : children) follow(c, before, after, depth + 1);
    return;
  }
  hx::Vec2 p = n->getPosition();
  if (coversView(n, before)) {
    // Stretched to the view (a dimmer) grows to it; scaled to cover it (a backdrop) keeps its shape.
    const float grow = std::max(after.width / before.width, after.height / before.height);
    if (!near(n->getScaleX(), n->getScaleY())) {
      n->setScaleX(n->getScaleX() * after.width / before.width);
      n->setScaleY(n->getScaleY() * after.height / before.height);
    } else if (grow > 1) {
      n->setScale(n->getScaleX() * grow);
    }
  }
  // Each piece keeps its distance to the edge (or the middle) it was laid out from.
  if (p.y > before.height * 2 / 3) p.y += dy;
  else if (p.y > before.height / 3) p.y += dy / 2;
  if (p.x > before.width * 2 / 3) p.x += dx;
  else if (p.x > before.width / 3) p.x += dx / 2;
  n->setPosition(p);
}

}  // namespace

void followView(hx::Node* root, hx::Size before, hx::Size after) {
  if (!root || before.width <= 0 || before.height <= 0) return;
  std::vector<hx::Node*> children = root->getChildren();
  for (hx::Node* c : children) follow(c, before, after, 0);
}

void startFollowingView() {
  hx::Director::getInstance()->setVisibleSizeHook([](hx::Size before, hx::Size after) {
    hx::Scene* scene = hx::Director::getInstance()->getRunningScene();
    if (!scene) return;
    hx::logInfo("view", "the screen follows the view: " + std::to_string(int(before.width)) + " x " +
                            std::to_string(int(before.height)) + " to " + std::to_string(int(after.width)) + " x " +
                            std::to_string(int(after.height)));
    followView(scene, before, after);
  });
}

}  // namespace hexpop
