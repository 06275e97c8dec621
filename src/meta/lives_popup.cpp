/*
 * Shows the lives, the countdown and two refill buttons, and turns taps into calls of the owner's
 * handlers. init builds the nodes and keeps plain pointers to both changing labels and the video
 * button; showLives, showCountdown and setRefillLifeBtn update them later and do nothing when they
 * are null. Both refill buttons lead to onRefill, which checks the profile and then splits by tag.
 * It changes neither lives nor gold itself.
 */
#include "meta/lives_popup.h"

#include "engine/gfx/label.h"
#include "engine/gfx/scale9_sprite.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "frame/localized_strings.h"
#include "frame/my_sound_manager.h"
#include "meta/lives.h"

namespace hexpop {

namespace {

// The offset is counted from the button's centre. Nothing is returned, so init and
// setRefillLifeBtn find the label again by kLabelTag.
void addButtonLabel(hx::Button* button, const std::string& text, hx::Vec2 offset, hx::Color4B colour, hx::Color4B outline) {
  if (!button) return;
  hx::Ref<hx::Label> l = GameCommonUtils::createGameLabel(text, 32, false);
  if (!l) return;
  l->setTextColor(colour);
  l->enableOutline(outline, 3);
  l->setPosition(button->getContentSize().width * 0.5f + offset.x, button->getContentSize().height * 0.5f + offset.y);
  l->setTag(LivesPopup::kLabelTag);
  button->addChild(l);
}

}  // namespace

bool LivesPopup::init(int lives, const std::string& countdown, bool videoReady, Handlers handlers) {
  handlers_ = std::move(handlers);
  setName("lifeLayer");
  addBlocker();
  hx::Node* panel = addFramePanel("ui/jiemian_tongyong4.png", {520, 525});
  if (!panel) return false;
  const float w = panel->getContentSize().width, h = panel->getContentSize().height;

  if (hx::Ref<hx::Label> t = GameCommonUtils::createGameLabel(LocalizedStrings::getStringByKey("buyLife"), 53, true)) {
    t->setPosition(w * 0.5f, h - 80);
    panel->addChild(t);
  }
  if (hx::Ref<hx::Sprite> heart = hx::Sprite::create("ui/jiemian_tili.png")) {
    heart->setPosition(w * 0.5f, h * 0.5f + 60);
    panel->addChild(heart);
    if (hx::Ref<hx::Label> n = GameCommonUtils::createGameLabel(std::to_string(lives), 53, true)) {
      n->setPosition(heart->getContentSize().width * 0.5f, heart->getContentSize().height * 0.5f + 5);
      n->setName("lifeLayerNum");
      heart->addChild(n);
      lifeLayerNumLabel = n.get();
    }
  }
  if (hx::Ref<hx::Label> t = GameCommonUtils::createGameLabel(
          LocalizedStrings::format(LocalizedStrings::getStringByKey("addLife"), countdown), 31, false)) {
    t->setPosition(w * 0.5f, 240);
    t->setName("lifeLayerTime");
    panel->addChild(t);
    lifeLayerTimeLabel = t.get();
  }
  // onRefill plays the click sound itself, for gold and for full lives but not for a video
  // request.
  hx::Button* gold = addButton("ui/addlifegold.png", {150, 150}, kGoldTag, Tap::Stays, Click::None,
                               [this](hx::Button* b) { onRefill(b); });
  // The gold refill's label is its price, beside the coin of its picture.
  addButtonLabel(gold, std::to_string(Lives::kRefillPrice), {0, 5}, hx::Color4B(9, 93, 86, 255),
                 hx::Color4B(118, 255, 248, 255));
  // kLabelTag and kGoldTag are both 8 but do not clash: this lookup searches the button's
  // children, while the other is the tag of the button itself.
  if (gold)
    if (hx::Node* price = gold->getChildByTag(kLabelTag)) price->setName("lifeRefillPrice");
  videoRefillBtn = addButton("ui/addlifevideo.png", {w * 0.5f + 120, 150}, kVideoTag, Tap::Stays, Click::None,
                             [this](hx::Button* b) { onRefill(b); });
  addButtonLabel(videoRefillBtn, LocalizedStrings::getStringByKey("refill"), {-5, 5}, hx::Color4B(32, 101, 27, 255),
                 hx::Color4B(131, 247, 137, 255));
  // Has to follow addButtonLabel, because it recolours the label it finds by tag. Called earlier,
  // it would leave green text on a disabled button.
  setRefillLifeBtn(videoReady);
  addButton("ui/closeBtn.png", {w - 30, h - 70}, kCloseTag, Tap::Ends, Click::Before, [this](hx::Button*) { close(); });
  return true;
}

void LivesPopup::showLives(int lives) {
  if (lifeLayerNumLabel) lifeLayerNumLabel->setString(std::to_string(lives));
}

void LivesPopup::showCountdown(const std::string& countdown) {
  if (lifeLayerTimeLabel)
    lifeLayerTimeLabel->setString(LocalizedStrings::format(LocalizedStrings::getStringByKey("addLife"), countdown));
}

// Button and label change together. The enabled colours repeat those init gives the label, so
// change them in both places.
void LivesPopup::setRefillLifeBtn(bool enabled) {
  if (!videoRefillBtn) return;
  videoRefillBtn->setEnabled(enabled);
  if (auto* l = dynamic_cast<hx::Label*>(videoRefillBtn->getChildByTag(kLabelTag))) {
    l->setTextColor(enabled ? hx::Color4B(32, 101, 27, 255) : hx::Color4B(81, 81, 81, 255));
    l->enableOutline(enabled ? hx::Color4B(131, 247, 137, 255) : hx::Color4B(201, 201, 201, 255), 3);
  }
}

void LivesPopup::onRefill(hx::Button* sender) {
  // Asks the profile, not the number shown, which may be behind. The check comes before the split
  // by tag, so with full lives neither gold nor a video is asked for.
  if (Lives(GlobalParameter::getInstance()).full()) {
    MySoundManager::playSoundEffect("sound/click_btn.ogg");
    if (handlers_.full) handlers_.full();
    return;
  }
  if (sender->getTag() == kVideoTag) {
    // One request per popup: the reward arrives as an event, whether or not the popup is still open.
    setRefillLifeBtn(false);
    GameHelper::getInstance()->showShiPinGuangGao(Lives::kVideoCode);
    return;
  }
  MySoundManager::playSoundEffect("sound/click_btn.ogg");
  if (handlers_.gold) handlers_.gold();
}

}  // namespace hexpop
