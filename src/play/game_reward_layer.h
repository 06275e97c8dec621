#pragma once
// The reward notice between a won tutorial level and its level-complete screen: a stock of one
// booster. Confirming adds it to the stock, advances the tutorial step and records the win.
#include <functional>

#include "engine/core/ref.h"
#include "frame/popup.h"

namespace hexpop {

class GameRewardLayer : public Popup {
 public:
  // What the notice asks of the level it sits on.
  struct Handlers {
    // The gift is stored (stock and tutorial step): the level shows the stock of kind and records
    // the win.
    std::function<void(int kind)> accepted;
  };

  static hx::Ref<GameRewardLayer> create(int kind, int count, Handlers handlers = {});
  const char* kindName() const override { return "GameRewardLayer"; }
  bool init(int kind, int count, Handlers handlers);

  int getToolKind() const { return toolKind; }
  int getToolCount() const { return toolCount; }

 private:
  void menuCallback();

  int toolKind = 0;
  int toolCount = 0;
  Handlers handlers_;
};

}  // namespace hexpop
