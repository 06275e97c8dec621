#pragma once
// A running scene with one node on it, on a freshly reset director; frames are stepped by hand.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace hx::test {

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->reset();
    scene_ = Scene::create();
    Director::getInstance()->runWithScene(scene_);
    node_ = Node::create();
    scene_->addChild(node_);
  }
  void TearDown() override { Director::getInstance()->reset(); }

  void frames(int n, float dt = 1 / 60.f) {
    for (int i = 0; i < n; ++i) Director::getInstance()->drawScene(dt);
  }

  Ref<Scene> scene_;
  Ref<Node> node_;
};

}  // namespace hx::test
