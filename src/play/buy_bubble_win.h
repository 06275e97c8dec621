#pragma once
// The buy-shots window of the cannon's buy button: 10 shots for 299 gold during play. Play goes on
// underneath; the shots arrive through "gameContinue" with code 3.
#include "engine/core/ref.h"
#include "frame/popup.h"

namespace hexpop {

class BuyBubbleWin : public Popup {
 public:
  static constexpr int kCloseTag = 0, kBuyTag = 1;

  // n has no effect (every opener passes 0).
  static hx::Ref<BuyBubbleWin> create(int n);
  const char* kindName() const override { return "BuyBubbleWin"; }
  bool init(int n);

 private:
  void menuCallback(hx::Button* sender);
};

}  // namespace hexpop
