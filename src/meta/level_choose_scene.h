#pragma once
// The level map: one node per level on a scrolling picture, the path, the marker, the clouds and the
// head-up display with lives, gold, shop, rating, lucky wheel and back.
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace hexpop {

class LevelChooseScene : public hx::Layer {
 public:
  // A scene holding one LevelChooseScene built from the profile.
  static hx::Ref<hx::Scene> createScene();

  const char* kindName() const override { return "LevelChooseScene"; }
  bool init();
};

}  // namespace hexpop
