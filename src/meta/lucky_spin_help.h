#pragma once
// The lucky spin's "?" panel: what the luck bonus is, and the prize table the reels pay, read from
// the wheel's own prize rows so it never tells another story than the reels.
#include <string>

#include "engine/core/ref.h"
#include "frame/popup.h"

namespace hexpop {

class LuckySpinHelp : public Popup {
 public:
  static constexpr int kCloseTag = 0;
  static hx::Ref<LuckySpinHelp> create();
  const char* kindName() const override { return "LuckySpinHelp"; }
  bool init();
  // The words of a prize: "50 Gold", "3 x Bomb".
  static std::string prizeText(int kind, int amount);
};

}  // namespace hexpop
