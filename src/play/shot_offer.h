#pragma once
// What the out-of-shots windows share: the price of 10 shots, the amounts, and the "+N" label that
// shows an amount on them.
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/gfx/label.h"
#include "engine/ui/button.h"

namespace hexpop::shot_offer {

inline constexpr int kPrice = 299;     // gold for kGoldShots
inline constexpr int kGoldShots = 10;
inline constexpr int kVideoShots = 5;
// The gold offers go through only with more than 298 gold.
constexpr bool canPay(int gold) { return gold >= kPrice; }

// "+amount" in yellow with a black outline and a soft shadow; null when the font is missing.
hx::Ref<hx::Label> amountLabel(int amount);

// The price on a gold button: a coin and the number just under its picture.
void addPriceTag(hx::Button* button, int price);

// Not enough gold: the shop's notice rises over `on`, and then (0.8 s later) `then` runs, which
// sends the player to the free gold.
inline constexpr float kNoGoldPause = 0.8f;
void noGold(hx::Node* on, std::function<void()> then);

}  // namespace hexpop::shot_offer
