/*
 * Checks that a WeakRef starts out null, follows a node without keeping it alive, and reads as
 * null once the last Ref is gone.
 */
#include "engine/core/weak_ref.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"

namespace {

TEST(WeakRef, TurnsNullWhenTheNodeDies) {
  hx::Director::getInstance()->reset();
  hx::WeakRef<hx::Node> weak;
  EXPECT_EQ(weak.get(), nullptr);
  {
    hx::Ref<hx::Node> node = hx::Node::create();
    weak = node.get();
    hx::WeakRef<hx::Node> copy = weak;
    EXPECT_EQ(copy.get(), node.get());
  }
  EXPECT_EQ(weak.get(), nullptr);
  EXPECT_FALSE(weak);
}

}  // namespace
