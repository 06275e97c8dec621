#pragma once
// The flying coin and the reward burst: they land on the gold counter the screen publishes
// (frame/effect_targets.h), or on the running scene when none is published.
#include <string>

#include "engine/core/geometry.h"

namespace hexpop::CoinEffects {

// A coin flies from p to the gold icon and adds amount gold when it arrives, 1.1 s plus delay
// after the call (0: gold already stored, the coin only shows it).
void playGoldEffect(const hx::Vec2& p, int amount, float delay);
// A reward picture with "x<count>" bursts out at p over a turning glow, optionally with
// confetti; it swallows touches for the 2.3 s it lasts.
void playRewardEffect(const std::string& image, const hx::Vec2& p, int count, bool confetti);

}  // namespace hexpop::CoinEffects
