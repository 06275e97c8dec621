/*
 * Offers a gold gift when the day number stored in the profile differs from today's. openIfDue()
 * makes that check and creates the popup, init() builds it and fixes the day it stands for, and
 * the button runs collect(), which pays, stores that day, closes the popup and calls the handler.
 */
#include "meta/daily_gift_popup.h"

#include "engine/core/actions_ease.h"
#include "engine/core/actions_interval.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/global_parameter.h"
#include "frame/localized_strings.h"
#include "frame/visible_rect.h"

namespace hexpop {

// Decimal packing keeps each date distinct and readable: year 2024, month 3, day 7 gives 20240000
// + 300 + 7 = 20240307.
int DailyGiftPopup::dayOf(long t) {
  const ZDYTime d = GlobalParameter::time2ZDYTime(t);
  return d.year * 10000 + d.month * 100 + d.day;
}

// The test is for a different day, not a later one, so a clock set back to another date also makes
// the gift due. The default 0 matches no real date, so a profile without the key is due at once.
bool DailyGiftPopup::dueOn(long now) {
  return hx::KeyValueStore::getInstance()->getIntegerForKey(kDayKey, 0) != dayOf(now);
}

DailyGiftPopup* DailyGiftPopup::openIfDue(PopupHolder& holder, long now, Handlers handlers) {
  if (!dueOn(now)) return nullptr;
  return holder.open("dailyGift", hx::createNode<DailyGiftPopup>(now, std::move(handlers)), 20);
}

bool DailyGiftPopup::init(long now, Handlers handlers) {
  // Fixed when the popup opens: if it is collected after midnight, the day it was opened is
  // stored, and the new day's gift is still due.
  day_ = dayOf(now);
  handlers_ = std::move(handlers);
  setName("dailyGift");
  addBlocker();
  // The panel is the one required part, as the rest is placed on it by its size. A label or
  // picture that cannot be made is simply left out.
  hx::Node* panel = addFramePanel("ui/bigPubFrame.png", {508, 600});
  if (!panel) return false;
  const float w = panel->getContentSize().width, h = panel->getContentSize().height;

  if (hx::Ref<hx::Label> t = GameCommonUtils::createGameLabel(LocalizedStrings::getStringByKey("dailyGiftTitle"), 53, true)) {
    t->setPosition(w * 0.5f, h - 45);
    t->setName("dailyGiftTitle");
    panel->addChild(t);
  }
  // The wobble turns 6 degrees in 0.4 s, 12 in 0.8 s and 6 in 0.4 s, a steady 15 degrees a second,
  // and ends upright so each 1.6 s round joins the next.
  if (hx::Ref<hx::Sprite> gift = hx::Sprite::create("ui/dailyGift.png")) {
    gift->setPosition(w * 0.5f, h * 0.5f + 60);
    gift->setName("dailyGiftPicture");
    panel->addChild(gift);
    // A gentle wobble, so the box looks alive.
    gift->runAction(hx::RepeatForever::create(hx::Sequence::create(
        {hx::RotateTo::create(0.4f, 6), hx::RotateTo::create(0.8f, -6), hx::RotateTo::create(0.4f, 0)})));
  }
  const std::string text = LocalizedStrings::format(LocalizedStrings::getStringByKey("dailyGiftText"), kGold);
  if (hx::Ref<hx::Label> l = GameCommonUtils::createGameLabel(text, 34, false)) {
    l->setAlignment(hx::TextHAlignment::CENTER, hx::TextVAlignment::CENTER);
    l->setPosition(w * 0.5f, 200);
    l->setName("dailyGiftText");
    panel->addChild(l);
  }
  hx::Button* take = addButton("ui/next.png", {w * 0.5f, 90}, kCollectTag, Tap::Ends, Click::Before,
                               [this](hx::Button*) { collect(); });
  if (take) {
    if (hx::Ref<hx::Label> word = GameCommonUtils::createGameLabel(LocalizedStrings::getStringByKey("dailyGiftTake"), 40, true)) {
      word->setPosition(take->getContentSize().width * 0.5f, take->getContentSize().height * 0.5f);
      take->addChild(word);
    }
  }
  // Starts at nothing and springs to full size in half a second, carrying its children along.
  panel->setScale(0);
  panel->runAction(hx::EaseElasticOut::create(hx::ScaleTo::create(0.5f, 1.0f), 0.3f));
  return true;
}

// The inner block ends the transaction's scope before the popup closes and the handler runs.
void DailyGiftPopup::collect() {
  {
    // The gold and the day go together: a killed process leaves both or neither.
    GlobalParameter::Transaction gift;
    GlobalParameter::getInstance()->addTotalGoldNum(kGold);
    hx::KeyValueStore::getInstance()->setIntegerForKey(kDayKey, day_);
  }
  hx::logInfo("dailyGift", "collected " + std::to_string(kGold) + " gold for " + std::to_string(day_));
  std::function<void()> collected = std::move(handlers_.collected);  // the popup may go with close()
  close();
  if (collected) collected();
}

}  // namespace hexpop
