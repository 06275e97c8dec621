#include "meta/level_choose_scene.h"

#include "board/level_play.h"
#include "engine/io/log.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "frame/localized_strings.h"
#include "frame/my_sound_manager.h"
#include "meta/level_entry_popup.h"
#include "meta/lives.h"
#include "meta/lives_popup.h"
#include "meta/playable_levels.h"
#include "widgets/message_box.h"
#include "widgets/scene_routes.h"

// The level entry popup: opening it for a level, starting the level (a life, the curtain) or, with
// no life, the lives popup, and closing it.

namespace hexpop {

namespace {

constexpr const char* kTag = "map";
constexpr const char* kClick = "sound/click_btn.ogg";

}  // namespace

LevelEntryPopup* LevelChooseScene::tollgateLayer() const { return popups_.find<LevelEntryPopup>(kEntrySlot); }
LivesPopup* LevelChooseScene::lifeLayer() const { return popups_.find<LivesPopup>(kLivesSlot); }

void LevelChooseScene::clickTollgateCallback(hx::Node* sender, hx::Button::TouchEventType type) {
  if (bArrowMoving || type != hx::Button::TouchEventType::ENDED || tollgateLayer()) return;
  MySoundManager::playSoundEffect(kClick);
  // The node's tag is its level number, and it is used unchecked until viewTollgateLayer tests it.
  curTollgate = sender->getTag();
  viewTollgateLayer();
}

void LevelChooseScene::viewTollgateLayer() {
  GlobalParameter* profile = GlobalParameter::getInstance();
  const int level = curTollgate;
  // Only a level the player has reached and can play: no life is ever spent on anything else.
  if (level < 1 || level > profile->getUnLockLevel() || !PlayableLevels::instance().isPlayable(level)) {
    hx::logWarn(kTag, "no entry popup for level " + std::to_string(level) + " (unlocked " +
                          std::to_string(profile->getUnLockLevel()) + ")");
    return;
  }
  entryOpened_ = true;
  profile->setRewardTools({});
  GameHelper::getInstance()->changeScene(16);
  LevelEntryPopup* popup = popups_.open(
      kEntrySlot,
      hx::createNode<LevelEntryPopup>(level, [this] { enterTollgateCallback(); }, [this] { closeTollgateCallback(); }),
      kPopupZ);
  if (popup) {
    const STollgateConfig config = profile->getTollgateConfigByLevel(level, true);
    popup->showSummary({config.iCount, board::startingShots(level, config.fireBubble), profile->getTollgateStar(level),
                        profile->getBestScore(level)});
  }
}

void LevelChooseScene::enterTollgateCallback() {
  // With no life to spend, the start offers lives (gold, a video or the wait) and no curtain runs.
  if (Lives(GlobalParameter::getInstance()).count() <= 0) {
    if (LevelEntryPopup* popup = tollgateLayer()) popup->close();
    removeHand();
    openLifeLayer();
    return;
  }
  SceneFlow::afterCurtain(this, [this] { enterTollgate(); });
}

void LevelChooseScene::enterTollgate() {
  if (LevelEntryPopup* popup = tollgateLayer()) popup->close();
  removeHand();
  GlobalParameter* profile = GlobalParameter::getInstance();
  Lives lives(profile);
  if (lives.count() > 0) {
    const long now = GlobalParameter::getTime();
    // The life goes only once the level really starts.
    if (SceneFlow::toLevel(curTollgate).empty()) lives.spendForLevel(now);
    return;
  }
  popups_.open(kMessageSlot,
               MessageBox::viewPubMessageBox(
                   "", LocalizedStrings::getStringByKey("noLife"),
                   [this](hx::Node* s, hx::Button::TouchEventType t) { closeMessageCallback(s, t); },
                   [this](hx::Node* s, hx::Button::TouchEventType t) { closeMessageCallback(s, t); }, true),
               kPopupZ);
}

void LevelChooseScene::closeTollgateCallback() {
  if (LevelEntryPopup* popup = tollgateLayer()) popup->close();
  removeHand();
  GameHelper::getInstance()->changeScene(11);
}

void LevelChooseScene::closeMessageCallback(hx::Node* /*sender*/, hx::Button::TouchEventType type) {
  if (type != hx::Button::TouchEventType::ENDED) return;
  hx::Node* box = popups_.find(kMessageSlot);
  // A further tap after the box has gone finds nothing and ends here without a sound.
  if (!box) return;
  MySoundManager::playSoundEffect(kClick);
  box->removeFromParent();
}

void LevelChooseScene::removeHand() {
  // The weak reference gives null if the hand has already been removed elsewhere, so this can be
  // called at any time, with or without a hand.
  if (hx::Node* h = hand.get()) h->removeFromParent();
  hand = nullptr;
}

}  // namespace hexpop
