/*
 * Shows the settings strip with its close, music, sound and leave buttons, and freezes the level
 * under it while it is on screen. init builds the strip, onEnter pauses the rest of the scene and
 * onExit wakes the same nodes. Leaving goes from the strip's leave button through a yes/no panel.
 * In a level, a yes then asks mayLeave and draws the curtain before the leave handler runs;
 * elsewhere the handler runs at once. The open question and the leaving flag also decide whether a
 * touch beside the bar may close the strip.
 */
#include "widgets/game_layer_pause.h"

#include "engine/core/action.h"
#include "engine/core/actions_ease.h"
#include "engine/core/actions_interval.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/scheduler.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/game_events.h"
#include "frame/localized_strings.h"
#include "frame/my_sound_manager.h"
#include "frame/visible_rect.h"
#include "widgets/cloud_curtain.h"

namespace hexpop {

namespace {
constexpr const char* kTag = "pause";
constexpr const char* kMusicOn = "ui/jiemian_shezhi3.png";
constexpr const char* kMusicOff = "ui/jiemian_shezhi5.png";
constexpr const char* kSoundOn = "ui/jiemian_shezhi4.png";
constexpr const char* kSoundOff = "ui/jiemian_shezhi6.png";
}  // namespace

hx::Ref<GameLayerPause> GameLayerPause::create(hx::Vec2 position, bool inGame, bool vertical, Handlers handlers) {
  return hx::createNode<GameLayerPause>(position, inGame, vertical, std::move(handlers));
}

bool GameLayerPause::init(hx::Vec2 p, bool inGame, bool vertical, Handlers handlers) {
  setName("pauseStrip");
  handlers_ = std::move(handlers);
  bInGame = inGame;
  hx::Ref<hx::Sprite> strip = hx::Sprite::create("ui/jiemian_shezhi7.png");
  if (!strip) {
    hx::logError(kTag, "GameLayerPause: ui/jiemian_shezhi7.png is missing; no settings strip");
    return false;
  }
  // Half the drawn length moves the bar's middle away from p, so that one end stays at p: a
  // picture 400 wide at scale 1 is moved by 200. The turned bar uses the same half, since its
  // width then runs downwards.
  const float half = strip->getContentSize().width * strip->getScaleX() / 2;
  if (vertical) {
    strip->setPosition(p.x, p.y - half);
    strip->setRotation(-90);
  } else {
    strip->setPosition(p.x + half, p.y + 4);
  }
  addChild(strip);
  bar = strip.get();

  const hx::Vec2 step = vertical ? hx::Vec2(0, -kButtonStep) : hx::Vec2(kButtonStep, 0);
  auto handler = [this](hx::Button* b) { menuCallback(b); };
  // Sounds follow the action, so a sound just switched on is heard and one switched off is not.
  setBackButton(addButton("ui/jiemian_shezhi1.png", p, kCloseTag, Tap::Ends, Click::After, handler, this));
  // Both switches start with their "on" picture; the check after them puts in the one that fits
  // the current setting.
  musicBtn = addButton(kMusicOn, p + step, kMusicTag, Tap::Stays, Click::After, handler, this);
  soundBtn = addButton(kSoundOn, p + step * 2, kSoundTag, Tap::Stays, Click::After, handler, this);
  checkMusicAndSoundButtons();
  addButton("ui/jiemian_shezhi9.png", p + step * 3, kLeaveTag, Tap::Stays, Click::After, handler, this);

  if (inGame) {
    // The paused level lies dimmed under the strip.
    if (hx::Ref<hx::Sprite> dim = hx::Sprite::create("ui/black.png")) {
      const hx::Rect visible = VisibleRect::getVisibleRect();
      const hx::Size image = dim->getContentSize();
      // An empty picture would mean a division by zero; it then keeps its own scale.
      if (image.width > 0 && image.height > 0) {
        dim->setScaleX(visible.size.width / image.width);
        dim->setScaleY(visible.size.height / image.height);
      }
      dim->setOpacity(125);
      dim->setPosition(VisibleRect::center());
      addChild(dim, -1);
    }
  }
  // A touch beside the bar closes the strip and is spent on that: it must not fire or press below.
  hx::Ref<hx::EventListenerTouchOneByOne> touch = hx::EventListenerTouchOneByOne::create();
  touch->setSwallowTouches(true);
  touch->onTouchBegan = [this](hx::Touch* t, hx::Event*) {
    hx::Sprite* b = bar.get();
    if (b && b->getBoundingBox().containsPoint(convertToNodeSpace(t->getLocation()))) return false;
    // With the question open or the leave under way the touch is still swallowed, but the strip
    // stays.
    if (!confirmLayer.get() && !bLeaving) dismiss();
    return true;
  };
  hx::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
  events::listen(this, events::exitSure, [this] { dismiss(); });
  setRemovalEvent(events::pauseLayerRemoved);
  return true;
}

void GameLayerPause::onEnter() {
  Popup::onEnter();
  // A filled frozen_ means the freeze already stands; walking again would list the nodes twice.
  if (!bInGame || !frozen_.empty()) return;
  hx::Scene* scene = getScene();
  if (!scene) return;
  hx::Director* d = hx::Director::getInstance();
  std::vector<hx::Node*> open{scene};
  while (!open.empty()) {
    hx::Node* n = open.back();
    open.pop_back();
    // The strip is skipped before its children are pushed, so its whole branch keeps running. The
    // question's panel animation and the curtain's timer, which is scheduled on the strip, depend
    // on that.
    if (n == this) continue;
    d->getScheduler()->pauseTarget(n);
    d->getActionManager()->pauseTarget(n);
    // Held weakly, because a node may be destroyed while the strip is open; onExit passes over
    // those.
    frozen_.emplace_back(n);
    for (hx::Node* c : n->getChildren()) open.push_back(c);
  }
}

void GameLayerPause::onExit() {
  hx::Director* d = hx::Director::getInstance();
  for (const hx::WeakRef<hx::Node>& w : frozen_)
    if (hx::Node* n = w.get()) {
      d->getScheduler()->resumeTarget(n);
      d->getActionManager()->resumeTarget(n);
    }
  // Emptied so that entering a scene again freezes it anew.
  frozen_.clear();
  Popup::onExit();
}

void GameLayerPause::checkMusicAndSoundButtons() {
  if (hx::Button* b = musicBtn.get()) b->loadTextureNormal(MySoundManager::getMusicIsOn() ? kMusicOn : kMusicOff);
  if (hx::Button* b = soundBtn.get()) b->loadTextureNormal(MySoundManager::getSoundEffectIsOn() ? kSoundOn : kSoundOff);
}

void GameLayerPause::dismiss() { close(); }

void GameLayerPause::menuCallback(hx::Button* sender) {
  switch (sender->getTag()) {
    case kCloseTag:
      dismiss();
      break;
    case kMusicTag:
      MySoundManager::setMusicIsOn(!MySoundManager::getMusicIsOn());
      checkMusicAndSoundButtons();
      break;
    case kSoundTag:
      MySoundManager::setSoundEffectIsOn(!MySoundManager::getSoundEffectIsOn());
      checkMusicAndSoundButtons();
      break;
    case kLeaveTag:
      // The leave button stays active after a tap, so this check keeps a second question from
      // being stacked on the first.
      if (!confirmLayer.get()) showTuiChuQueRen();
      break;
    default:
      break;
  }
}

void GameLayerPause::showTuiChuQueRen() {
  hx::Ref<hx::Layer> layer = hx::Layer::create();
  layer->setName("pauseConfirm");
  addChild(layer, 5);
  // Set from here on, so the touch listener no longer closes the strip while the question is open.
  confirmLayer = layer.get();
  if (hx::Ref<hx::Button> dimmer = GameCommonUtils::getFullScreenButton()) {
    dimmer->setPosition(VisibleRect::center());
    layer->addChild(dimmer);
  }
  hx::Ref<hx::Sprite> panel = hx::Sprite::create("ui/jiemian_tongyong.png");
  if (!panel) {
    // Without its panel the question cannot be asked; the strip stays as it was.
    hx::logWarn(kTag, "GameLayerPause: ui/jiemian_tongyong.png is missing; leave not confirmed");
    // The dimmer goes with the layer; left behind, it would cover the strip with no answer buttons
    // to get rid of it.
    layer->removeFromParent();
    return;
  }
  panel->setPosition(VisibleRect::center());
  layer->addChild(panel);
  const hx::Size ps = panel->getContentSize();
  const float W = ps.width, H = ps.height;

  const char* messageKey = bInGame ? "TuiChuContent" : "TuiChuYouXiString";
  if (hx::Ref<hx::Label> message = GameCommonUtils::createGameLabel(LocalizedStrings::getStringByKey(messageKey), 31, false)) {
    message->setAlignment(hx::TextHAlignment::CENTER, hx::TextVAlignment::CENTER);
    message->setPosition(W / 2, 0.6f * H);
    panel->addChild(message);
  }
  if (hx::Ref<hx::Label> title = GameCommonUtils::createGameLabel(LocalizedStrings::getStringByKey("TuiChuString"), 53, true)) {
    title->setPosition(W / 2, 0.8f * H + 10);
    panel->addChild(title);
  }
  auto answer = [this](hx::Button* b) { menuCallbackQueRen(b); };
  // "Yes" ends the strip's business: the first tap leaves, a second one finds every button off.
  addButton("ui/anniu_shi.png", {W / 2 - 100, 100}, kConfirmYesTag, Tap::Ends, Click::Before, answer, panel.get());
  // Back answers the question "no".
  setBackButton(addButton("ui/anniu_fou.png", {W / 2 + 100, 100}, kConfirmNoTag, Tap::Stays, Click::Before, answer,
                          panel.get()));

  // Grows from nothing to full size with a springy overshoot, in half a second.
  panel->setScale(0);
  panel->runAction(hx::EaseElasticOut::create(hx::ScaleTo::create(0.5f, 1.0f), 0.3f));
}

void GameLayerPause::menuCallbackQueRen(hx::Button* sender) {
  if (sender->getTag() == kConfirmNoTag) {
    // The tapped button is a descendant of this layer and may go with it, so sender must not be
    // used after this.
    if (hx::Node* layer = confirmLayer.get()) layer->removeFromParent();
    confirmLayer.reset();
    // The back key was tied to the "no" button, which has just been removed; it returns to the
    // strip's close button, found by its tag.
    setBackButton(getChildByTag<hx::Button>(kCloseTag));
    return;
  }
  if (!bInGame) {
    if (handlers_.leave) handlers_.leave();
    return;
  }
  // Asked at the moment of the "yes", not when the question opened. A mayLeave that is not set
  // counts as permission.
  if (handlers_.mayLeave && !handlers_.mayLeave()) {
    // The level ended first (won or lost): that end holds and there is nothing to leave.
    hx::logInfo(kTag, "leave refused: the level has ended");
    dismiss();
    return;
  }
  // From now on a touch beside the bar cannot dismiss the strip, which would take the curtain and
  // its timer along and drop the confirmed leave.
  bLeaving = true;
  // The curtain is the strip's: if the level is won while it closes, the strip goes and so does the leave.
  CloudCurtain::closeThen(this, [this] { leaveStartGame(); });
}

// Reached from the curtain's timer, CloudCurtain::kSeconds after the "yes" in a level; outside a
// level the handler is called directly.
void GameLayerPause::leaveStartGame() {
  if (handlers_.leave) handlers_.leave();
}

}  // namespace hexpop
