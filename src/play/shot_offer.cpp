/*
 * Builds the labels and the refusal notice that the shot-selling windows share. The functions keep
 * no state and neither check nor spend gold; that stays with the caller, and noGold hands control
 * back through its callback.
 */
#include "play/shot_offer.h"

#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/gfx/sprite.h"
#include "frame/game_common_utils.h"
#include "frame/visible_rect.h"

namespace hexpop::shot_offer {

hx::Ref<hx::Label> amountLabel(int amount) {
  hx::Ref<hx::Label> label = GameCommonUtils::createGameLabel("+" + std::to_string(amount), 41, false);
  if (!label) return nullptr;
  label->setTextColor({255, 234, 0, 255});
  label->enableOutline({0, 0, 0, 255}, 2);
  label->enableShadow({0, 0, 0, 150}, {4, -4}, 5);
  return label;
}

void addPriceTag(hx::Button* button, int price) {
  if (!button) return;
  const hx::Size bs = button->getContentSize();
  hx::Ref<hx::Label> number = GameCommonUtils::createGameLabel(std::to_string(price), 34, true);
  if (!number) return;
  number->setTextColor({255, 234, 0, 255});
  number->enableOutline({60, 30, 0, 255}, 3);
  number->setName("priceTag");
  // The negative y puts the price below the button's bottom edge; as a child, it moves with the
  // button.
  number->setPosition(bs.width / 2 + 18, -14);
  button->addChild(number, 2);
  if (hx::Ref<hx::Sprite> coin = hx::Sprite::create("ui/jiemian_jinbi.png")) {
    coin->setScale(0.55f);
    coin->setPosition(bs.width / 2 - 36, -14);
    button->addChild(coin, 2);
  }
}

// With a null node nothing happens at all, and the callback is not called either.
void noGold(hx::Node* on, std::function<void()> then) {
  if (!on) return;
  if (hx::Ref<hx::Sprite> notice = hx::Sprite::create("ui/noGold.png")) {
    notice->setPosition(on->convertToNodeSpace(VisibleRect::center()));
    notice->setName("noGoldNotice");
    on->addChild(notice, 50);
    GameCommonUtils::setMoveNode(notice.get(), 0, 50, 1.0, 0.5, 0.5);
  }
  // The pause runs on the node itself, not on the notice, so the callback still follows when the
  // picture is missing.
  on->runAction(hx::Sequence::create({hx::DelayTime::create(kNoGoldPause).get(),
                                      hx::CallFunc::create(std::move(then)).get()}));
}

}  // namespace hexpop::shot_offer
