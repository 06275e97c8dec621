#pragma once
// The level-failed screen: back to the map with no level selected, or replay (the map opens with
// the failed level still current).
#include "engine/core/ref.h"
#include "frame/popup.h"

namespace hexpop {

class GameFailLayer : public Popup {
 public:
  static constexpr int kMapTag = 1, kReplayTag = 2;

  // level: the level failed (what replay opens the map with).
  static hx::Ref<GameFailLayer> create(int level);
  const char* kindName() const override { return "GameFailLayer"; }
  bool init(int level);
  // The map, once the curtain has closed.
  void backChooseLevel();

 private:
  void menuCallback(hx::Button* sender);

  int level_ = 0;
  int targetLevel = 0;
};

}  // namespace hexpop
