/*
 * Builds the continue offer as a framed panel over a blocker and routes its three buttons through
 * menuCallback by tag. A gold tap is checked in two steps, enough gold and a level that still
 * accepts, before the gold is taken and gameContinue is sent. A video tap only requests the video,
 * so the window stays open until the reward is reported from outside. Closing reports the player's
 * refusal through the handlers.
 */
#include "play/game_continue_layer.h"

#include "engine/gfx/scale9_sprite.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/game_events.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "frame/localized_strings.h"
#include "frame/visible_rect.h"
#include "play/shot_offer.h"

namespace hexpop {

namespace {
constexpr const char* kTag = "continue";

}  // namespace

hx::Ref<GameContinueLayer> GameContinueLayer::create(Handlers handlers) {
  return hx::createNode<GameContinueLayer>(std::move(handlers));
}

bool GameContinueLayer::init(Handlers handlers) {
  handlers_ = std::move(handlers);
  setName("continueLayer");
  GameHelper::getInstance()->changeScene(15);
  addBlocker();
  hx::Node* panel = addFramePanel("ui/jiemian_tongyong4.png", {540, 500});
  // The buttons and texts all hang on the panel, so without it set-up fails. The icons, texts and
  // box after it are each left out when they cannot be made.
  if (!panel) return false;
  panel->setPosition(VisibleRect::center() + hx::Vec2(0, 150));
  const float W = 540, H = 500;

  if (hx::Ref<hx::Label> title = GameCommonUtils::createGameLabel(LocalizedStrings::getStringByKey("noBubble"), 53, true)) {
    title->setPosition(W / 2, H - 80);
    panel->addChild(title);
  }
  if (hx::Ref<hx::Scale9Sprite> box = hx::Scale9Sprite::create("ui/toolbg1.png")) {
    box->setContentSize({400, 120});
    // In the 540 by 500 panel the box centres at (270, 280), between the title at 420 and the
    // button row at 140.
    box->setPosition(W / 2, H - 220);
    panel->addChild(box);
    const float BW = 400, BH = 120;
    if (hx::Ref<hx::Sprite> gold = hx::Sprite::create("ui/add10Icon.png")) {
      gold->setPosition(BW / 2 - 130, BH / 2);
      box->addChild(gold);
      if (hx::Ref<hx::Label> amount = shot_offer::amountLabel(shot_offer::kGoldShots)) {
        amount->setPosition(gold->getContentSize().width + 15, gold->getContentSize().height / 2);
        gold->addChild(amount);
      }
    }
    if (hx::Ref<hx::Label> orText = GameCommonUtils::createGameLabel(LocalizedStrings::getStringByKey("or"), 37, false)) {
      orText->setPosition(BW / 2, BH / 2);
      box->addChild(orText);
    }
    if (hx::Ref<hx::Sprite> free = hx::Sprite::create("ui/freeIcon.png")) {
      free->setPosition(BW / 2 + 100, BH / 2);
      box->addChild(free);
      if (hx::Ref<hx::Label> amount = shot_offer::amountLabel(shot_offer::kVideoShots)) {
        amount->setPosition(free->getContentSize().width - 10, free->getContentSize().height / 2);
        free->addChild(amount);
      }
    }
  }
  auto handler = [this](hx::Button* b) { menuCallback(b); };
  // The video and the gold button may be refused or sent elsewhere and tried again; a paid continue
  // and giving up end the offer.
  videoBtn = addButton("ui/watchGet.png", {W / 2 + 120, 140}, kVideoTag, Tap::Stays, Click::Before, handler);
  if (hx::Button* v = videoBtn.get()) v->setEnabled(GameHelper::getInstance()->isEnableShowAD());
  shot_offer::addPriceTag(addButton("ui/continue.png", {W / 2 - 120, 140}, kGoldTag, Tap::Stays, Click::Before, handler),
                          shot_offer::kPrice);
  addButton("ui/closeBtn.png", {W - 20, H - 60}, kCloseTag, Tap::Ends, Click::Before, handler);
  return true;
}

void GameContinueLayer::menuCallback(hx::Button* sender) {
  switch (sender->getTag()) {
    case kVideoTag:
      // The offer stays until the host reports the reward ("gameContinue" 2 removes it).
      if (hx::Button* v = videoBtn.get()) v->setEnabled(false);
      GameHelper::getInstance()->showShiPinGuangGao(13);
      break;
    case kGoldTag: {
      GlobalParameter* profile = GlobalParameter::getInstance();
      if (!shot_offer::canPay(profile->getTotalGoldNum())) {
        // needGold is looked up when the callback runs, not now. This branch leaves the offer
        // open.
        shot_offer::noGold(this, [this] {
          if (handlers_.needGold) handlers_.needGold();
        });
        break;
      }
      // Asked before any gold is taken: the play layer only logs a refused gameContinue, so paying
      // first could cost gold and bring no shots. An unset handler counts as a refusal.
      if (!handlers_.accepts || !handlers_.accepts(1)) {
        hx::logWarn(kTag, "gold continue refused: the level no longer waits for one");
        break;
      }
      endActions();
      profile->addTotalGoldNum(-shot_offer::kPrice);
      // Sent before close(), because the play layer takes code 1 only while the continue slot is
      // open and the level is lost.
      events::send(events::gameContinue, 1);
      close();
      // Returns to the scene number the play layer sets at its own start, in place of init's 15.
      GameHelper::getInstance()->changeScene(12);
      break;
    }
    case kCloseTag:
      if (handlers_.gaveUp) handlers_.gaveUp();
      close();
      break;
    default:
      break;
  }
}

}  // namespace hexpop
