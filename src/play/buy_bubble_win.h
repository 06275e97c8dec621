#pragma once
// The buy-shots window of the cannon's buy button: 10 shots for 299 gold during play. Play goes on
// underneath; the shots arrive through "gameContinue" with code 3.
#include <functional>

#include "engine/core/ref.h"
#include "frame/popup.h"

namespace hexpop {

class BuyBubbleWin : public Popup {
 public:
  static constexpr int kCloseTag = 0, kBuyTag = 1;

  // n has no effect (every opener passes 0).
  // What the window's taps need of the level (its scene wires them).
  struct Handlers {
    std::function<void()> needGold;          // not enough gold: the free-gold window
    std::function<bool(int code)> accepts;   // does the level take these shots now?
  };

  static hx::Ref<BuyBubbleWin> create(int n, Handlers handlers = {});
  const char* kindName() const override { return "BuyBubbleWin"; }
  bool init(int n, Handlers handlers);

 private:
  void menuCallback(hx::Button* sender);

  Handlers handlers_;
};

}  // namespace hexpop
