// Linked by the test programs whose tests pay free gold: the coin shower flies its coins as it does
// in the game, which installs the same flight at start-up.
#include "frame/game_helper.h"
#include "widgets/coin_effects.h"

namespace {

[[maybe_unused]] const bool kInstalled = [] {
  hexpop::GameHelper::setCoinFlight(hexpop::CoinEffects::playGoldEffect);
  return true;
}();

}  // namespace
