#include "play/shot_offer.h"

#include "frame/game_common_utils.h"

namespace hexpop::shot_offer {

hx::Ref<hx::Label> amountLabel(int amount) {
  hx::Ref<hx::Label> label = GameCommonUtils::createGameLabel("+" + std::to_string(amount), 41, false);
  if (!label) return nullptr;
  label->setTextColor({255, 234, 0, 255});
  label->enableOutline({0, 0, 0, 255}, 2);
  label->enableShadow({0, 0, 0, 150}, {4, -4}, 5);
  return label;
}

}  // namespace hexpop::shot_offer
