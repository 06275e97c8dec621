// Stencil and rectangle clipping: what a clipping node hands the renderer, and in which order.
#include "engine/gfx/clipping_node.h"

#include <gtest/gtest.h>

#include "data/gfx_test_support.h"
#include "engine/core/scene.h"
#include "engine/gfx/sprite.h"

namespace hx {
namespace {

// The tests read what drawOnly returns. Each call starts a new record, so a second draw in the
// same test is compared without the events of the first.
class ClippingTest : public test::GfxTest<> {};

using Events = std::vector<std::string>;

TEST_F(ClippingTest, StencilThenClippedChildrenThenEnd) {
  auto clip = ClippingNode::create(Sprite::create("panel.png"));
  clip->addChild(Sprite::create("sheet.png"));
  clip->addChild(Sprite::create("sheet.png"));
  clip->setAlphaThreshold(0.5f);
  // The first draw is the stencil and the two after the content event are the children. The
  // threshold is part of the event text, printed with six decimals.
  EXPECT_EQ(drawOnly(clip).events, (Events{"stencil", "draw", "content 0.500000", "draw", "draw", "end"}));
  clip->setInverted(true);
  EXPECT_EQ(drawOnly(clip).events, (Events{"stencil", "draw", "content inverted 0.500000", "draw", "draw", "end"}));
}

TEST_F(ClippingTest, StencilIsDrawnInTheClippingNodeSpaceAtFullOpacity) {
  auto stencil = Sprite::create("panel.png");
  // With the anchor at the lower-left corner, the first vertex sits on the clipping node's origin
  // and can be compared directly with its position (100, 50).
  stencil->setAnchorPoint({0, 0});
  auto clip = ClippingNode::create(stencil);
  clip->setPosition(100, 50);
  clip->setOpacity(0);  // fading the content must not thin the mask
  auto& r = drawOnly(clip);
  // The clipping node has no children, so this single draw must be the stencil's.
  ASSERT_EQ(r.draws.size(), 1u);
  EXPECT_EQ(r.draws[0].vertices[0].x, 100);
  EXPECT_EQ(r.draws[0].vertices[0].y, 50);
  EXPECT_EQ(r.draws[0].vertices[0].color.a, 255);
}

TEST_F(ClippingTest, WithoutStencilOrWhenHiddenNoClip) {
  auto clip = ClippingNode::create();
  clip->addChild(Sprite::create("sheet.png"));
  // Without a stencil the children are drawn plainly, with no stencil, content or end event around
  // them.
  EXPECT_EQ(drawOnly(clip).events, (Events{"draw"}));
  clip->setStencil(Sprite::create("panel.png"));
  clip->setVisible(false);
  EXPECT_TRUE(drawOnly(clip).events.empty());
}

TEST_F(ClippingTest, StencilEntersAndLeavesWithItsClippingNode) {
  auto scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  auto stencil = Sprite::create("panel.png");
  auto clip = ClippingNode::create(stencil);
  // Handing the stencil to a clipping node is not enough to start it; it runs once that node joins
  // a running scene.
  EXPECT_FALSE(stencil->isRunning());
  scene->addChild(clip);
  EXPECT_TRUE(stencil->isRunning());
  // A stencil swapped in while running starts running; the old one stops.
  auto other = Sprite::create("panel.png");
  clip->setStencil(other);
  EXPECT_TRUE(other->isRunning());
  EXPECT_FALSE(stencil->isRunning());
  clip->removeFromParent();
  EXPECT_FALSE(other->isRunning());
}

TEST_F(ClippingTest, RectangleClipIsTheRegionInWorldSpace) {
  auto parent = Node::create();
  parent->setPosition(100, 50);
  auto clip = ClippingRectangleNode::create(Rect(0, 0, 10, 20));
  clip->setScale(2);
  clip->addChild(Sprite::create("sheet.png"));
  parent->addChild(clip);
  auto& r = drawOnly(parent);
  EXPECT_EQ(r.events, (Events{"scissor", "draw", "pop"}));
  ASSERT_EQ(r.scissors.size(), 1u);
  // The parent's offset gives the corner (100, 50), and the node's own scale of 2 turns 10 x 20
  // into 20 x 40.
  EXPECT_EQ(r.scissors[0], Rect(100, 50, 20, 40));
  // Switching clipping off drops the scissor and pop events but still draws the child.
  clip->setClippingEnabled(false);
  EXPECT_EQ(drawOnly(parent).events, (Events{"draw"}));
}

}  // namespace
}  // namespace hx
