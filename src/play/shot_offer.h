#pragma once
// What the out-of-shots windows share: the price of 10 shots, the amounts, and the "+N" label that
// shows an amount on them.
#include <string>

#include "engine/core/ref.h"
#include "engine/gfx/label.h"

namespace hexpop::shot_offer {

inline constexpr int kPrice = 299;     // gold for kGoldShots
inline constexpr int kGoldShots = 10;
inline constexpr int kVideoShots = 5;
// The gold offers go through only with more than 298 gold.
constexpr bool canPay(int gold) { return gold >= kPrice; }

// "+amount" in yellow with a black outline and a soft shadow; null when the font is missing.
hx::Ref<hx::Label> amountLabel(int amount);

}  // namespace hexpop::shot_offer
