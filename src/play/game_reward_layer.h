#pragma once
// The reward notice between a won tutorial level and its level-complete screen: a stock of one
// booster. Confirming adds it to the stock, advances the tutorial step and records the win.
#include "engine/core/ref.h"
#include "frame/popup.h"

namespace hexpop {

class GameRewardLayer : public Popup {
 public:
  static hx::Ref<GameRewardLayer> create(int kind, int count);
  const char* kindName() const override { return "GameRewardLayer"; }
  bool init(int kind, int count);

  int getToolKind() const { return toolKind; }
  int getToolCount() const { return toolCount; }

 private:
  void menuCallback();

  int toolKind = 0;
  int toolCount = 0;
};

}  // namespace hexpop
