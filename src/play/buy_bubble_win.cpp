/*
 * Builds the popup that sells a fixed batch of shots for gold, and carries out the sale. init lays
 * out the panel and keeps the caller's handlers; both buttons then end up in menuCallback, which
 * tells them apart by tag. A sale has to pass two gates, enough gold and a level that accepts the
 * shots, before gold is taken, the shots are announced as an event and the window closes.
 */
#include "play/buy_bubble_win.h"

#include "engine/gfx/scale9_sprite.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/game_events.h"
#include "frame/global_parameter.h"
#include "frame/localized_strings.h"
#include "play/shot_offer.h"

namespace hexpop {

namespace {
constexpr const char* kTag = "buyShots";
}

hx::Ref<BuyBubbleWin> BuyBubbleWin::create(int n, Handlers handlers) {
  return hx::createNode<BuyBubbleWin>(n, std::move(handlers));
}

// Fails only when the frame picture is missing, since everything else hangs on that panel; other
// pictures and labels are left out if they cannot be made.
bool BuyBubbleWin::init(int, Handlers handlers) {
  handlers_ = std::move(handlers);
  setName("buyBubbleWin");
  addBlocker();
  hx::Ref<hx::Sprite> frame = hx::Sprite::create("ui/bigPubFrame.png");
  if (!frame) {
    hx::logError(kTag, "BuyBubbleWin: ui/bigPubFrame.png is missing");
    return false;
  }
  hx::Node* panel = addPanel(frame);
  const float W = panel->getContentSize().width, H = panel->getContentSize().height;
  const int shots = shot_offer::kGoldShots;

  const std::string title = LocalizedStrings::format(LocalizedStrings::getStringByKey("buyBubbles"), shots);
  if (hx::Ref<hx::Label> t = GameCommonUtils::createGameLabel(title, 53, true)) {
    t->setPosition(W / 2, H - 50);
    panel->addChild(t);
  }
  if (hx::Ref<hx::Scale9Sprite> box = hx::Scale9Sprite::create("ui/toolbg1.png")) {
    box->setContentSize({400, 170});
    box->setPosition(W / 2, H - 230);
    panel->addChild(box);
    if (hx::Ref<hx::Sprite> banner = hx::Sprite::create("ui/continueBanner.png")) {
      // Half of the 400 x 170 set above, the middle of the box in its own space.
      banner->setPosition(200, 85);
      box->addChild(banner);
    }
  }
  const std::string info = LocalizedStrings::format(LocalizedStrings::getStringByKey("buyBubblesInfo"), shots);
  if (hx::Ref<hx::Label> i = GameCommonUtils::createGameLabel(info, 31, false)) {
    i->setPosition(W / 2, 310);
    panel->addChild(i);
  }
  if (hx::Ref<hx::Sprite> icon = hx::Sprite::create("ui/add10Icon.png")) {
    icon->setPosition(W / 2 - 35, 240);
    panel->addChild(icon);
  }
  if (hx::Ref<hx::Label> amount = shot_offer::amountLabel(shots)) {
    amount->setPosition(W / 2 + 35, 240);
    panel->addChild(amount);
  }
  auto handler = [this](hx::Button* b) { menuCallback(b); };
  // A tap on buy can end without a sale, so menuCallback closes the window itself once the sale is
  // made.
  shot_offer::addPriceTag(addButton("ui/BUYNOW.png", {W / 2, 120}, kBuyTag, Tap::Stays, Click::Before, handler),
                          shot_offer::kPrice);
  addButton("ui/closeBtn.png", {W - 20, H - 25}, kCloseTag, Tap::Ends, Click::Before, handler);
  return true;
}

void BuyBubbleWin::menuCallback(hx::Button* sender) {
  if (sender->getTag() == kCloseTag) {
    close();
    return;
  }
  GlobalParameter* profile = GlobalParameter::getInstance();
  if (!shot_offer::canPay(profile->getTotalGoldNum())) {
    shot_offer::noGold(this, [this] {
      // create defaults to empty handlers, so needGold may be unset.
      if (handlers_.needGold) handlers_.needGold();
    });
    return;
  }
  // Checked before the gold is taken: shots the level would refuse must not cost anything.
  if (!handlers_.accepts || !handlers_.accepts(3)) {
    // An unset accepts counts as a refusal: a window made without handlers sells nothing.
    hx::logWarn(kTag, "shots not sold: the level is not in play");
    return;
  }
  endActions();
  profile->addTotalGoldNum(-shot_offer::kPrice);
  // Carries the same code 3 that accepts was asked about.
  events::send(events::gameContinue, 3);
  close();
}

}  // namespace hexpop
