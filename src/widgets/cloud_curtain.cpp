/*
 * Fills two nodes with overlapping cloud sprites and slides them sideways by one visible width, in
 * for closing and out for opening. closeThen makes the two nodes, hands them to addClouds and sets
 * a timer on the host for what follows. Both nodes are removed when the slide ends, so the caller
 * has nothing to clean up.
 */
#include "widgets/cloud_curtain.h"

#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/core/ref.h"
#include "engine/core/weak_ref.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture_cache.h"
#include "engine/io/log.h"
#include "frame/visible_rect.h"

namespace hexpop::CloudCurtain {

void addClouds(hx::Node* leftNode, hx::Node* rightNode, bool open) {
  if (!leftNode && !rightNode) {
    hx::logWarn("ui", "CloudCurtain::addClouds: no nodes");
    return;
  }
  const hx::Rect visible = VisibleRect::getVisibleRect();
  const float W = visible.size.width, H = visible.size.height;
  if (leftNode) leftNode->setPosition(VisibleRect::leftBottom());
  if (rightNode) rightNode->setPosition(VisibleRect::rightBottom());

  // The cloud's size sets the rows' spacing; without the picture the curtain still moves and
  // ends on time, so the scene change that follows it is not held up.
  hx::Ref<hx::Texture> cloud = hx::TextureCache::getInstance()->addImage("ui/yun.png");
  if (cloud) {
    const float cw = float(cloud->getPixelsWide()), ch = float(cloud->getPixelsHigh());
    // The row count comes from the height alone: 960 gives rows 0 to 11, 1000 gives 0 to 12.
    for (int r = 0; float(r) < H / 80.0f; ++r) {
      for (int i = 0; i < 12; ++i) {
        // Columns lie a third of a cloud apart, and each row is shifted by one column in a cycle
        // of three, so k runs from i down to i - 2 and can be negative at the edge.
        const int k = i - r % 3;
        const float wave = ch * float(i % 2) * 0.25f;
        hx::Node* holder = i < 6 ? leftNode : rightNode;
        if (!holder) continue;
        hx::Ref<hx::Sprite> c = hx::Sprite::createWithTexture(cloud);
        if (!c) continue;
        if (i < 6) {
          c->setPosition(cw * float(k) / 3.0f + (open ? 0 : -W), float(r) * ch * 0.5f + wave);
        } else {
          c->setPosition(W - cw * float(k) / 3.0f + (open ? 0 : W), float(r) * ch * 0.5f - wave);
        }
        holder->addChild(c);
      }
    }
  }

  // A closing half starts one W outside its place and this move takes that offset back, so it ends
  // where an opening half starts.
  const float shift = open ? -W : W;
  hx::WeakRef<hx::Node> left(leftNode), right(rightNode);
  auto removeBoth = hx::CallFunc::create([left, right] {
    if (hx::Node* n = left.get()) n->removeFromParent();
    if (hx::Node* n = right.get()) n->removeFromParent();
  });
  // The removal rides on the right half's move (on the left's when there is no right half).
  if (leftNode) {
    hx::Ref<hx::MoveBy> move = hx::MoveBy::create(1.0f, hx::Vec2(shift, 0));
    if (rightNode) {
      leftNode->runAction(move);
    } else {
      leftNode->runAction(hx::Sequence::create({move.get(), removeBoth.get()}));
    }
  }
  if (rightNode) {
    rightNode->runAction(hx::Sequence::create({hx::MoveBy::create(1.0f, hx::Vec2(-shift, 0)).get(),
                                               removeBoth.get()}));
  }
}

void closeThen(hx::Node* host, std::function<void()> then) {
  if (!host) return;
  hx::Ref<hx::Node> left = hx::Node::create(), right = hx::Node::create();
  host->addChild(left, 100);
  host->addChild(right, 100);
  addClouds(left, right, false);
  // The wait is separate from the 1 s moves in addClouds; change one and the other must follow.
  host->scheduleOnce([then = std::move(then)](float) { if (then) then(); }, kSeconds, "sceneFlowCurtain");
}

}  // namespace hexpop::CloudCurtain
