/*
 * Sells boosters for gold and offers gold for a video, in one popup. init builds the panel, one
 * row per tool kind and the video button, and hands the button, its picture and the countdown
 * label to offer_, which a one-second tick then drives while a cooldown runs. Each row's nodes are
 * remembered in rows under the tool kind, and the same number is the buy button's tag, so a tap
 * leads straight to the price and the stock label. Purchases are written to the profile first and
 * shown, announced and logged afterwards.
 */
#include "shop/game_shop_layer.h"

#include <limits>
#include <string>

#include "engine/gfx/scale9_sprite.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/game_helper.h"
#include "frame/localized_strings.h"
#include "frame/my_sound_manager.h"
#include "frame/visible_rect.h"

namespace hexpop {

namespace {
// The tick is scheduled and unscheduled under this one key; the two must match or the tick would
// never stop.
constexpr const char* kTick = "updateAddTime";
constexpr float kPanelW = 660, kPanelH = 890;
constexpr float kRowW = 544, kRowH = 124;
}  // namespace

hx::Ref<GameShopLayer> GameShopLayer::create(int from, int level) {
  return hx::createNode<GameShopLayer>(from, level);
}

bool GameShopLayer::init(int f, int level) {
  from = f;
  level_ = level;
  setName("shopLayer");
  addBlocker();
  hx::Node* panel = addFramePanel("ui/bigPubFrame.png", {kPanelW, kPanelH});
  if (!panel) return false;

  if (hx::Ref<hx::Sprite> title = hx::Sprite::create("ui/shopTitle.png")) {
    title->setPosition(kPanelW / 2, kPanelH - 80);
    panel->addChild(title);
  }
  hx::Button* close = addButton("ui/closeBtn.png", {kPanelW - 30, kPanelH - 30}, kCloseTag, Tap::Ends, Click::Before,
                                [this](hx::Button* b) { menuCallback(b); });
  if (!close) return false;  // a shop that cannot be closed would freeze the screen below
  close->setName("shopCloseBtn");
  for (int k = 0; k < kToolKinds; ++k) addRow(panel, k);

  hx::Button* video = addButton("ui/adgold.png", {kPanelW / 2, 120}, kVideoTag, Tap::Stays, Click::Before,
                                [this](hx::Button* b) { menuCallback(b); });
  // Declared outside the block because offer_ is given the picture further down.
  hx::Ref<hx::Scale9Sprite> picture;
  if (video) {
    video->setName("shopVideoBtn");
    videoBtn = video;
    if ((picture = hx::Scale9Sprite::create("ui/g100.png"))) {
      picture->setPosition(105, video->getContentSize().height / 2 + 8);
      video->addChild(picture, 0, 0);
    }
  }
  hx::Ref<hx::Label> countdown = GameCommonUtils::createGameLabel("00:00:00", 34, false);
  if (countdown) {
    countdown->enableBold();
    countdown->setTextColor(hx::Color4B(255, 234, 0, 255));
    countdown->enableOutline(hx::Color4B(0, 0, 0, 200), 2);
    countdown->enableShadow(hx::Color4B(0, 0, 0, 150), hx::Size(0, 0));
    countdown->setPosition(kPanelW / 2 - 33, 126);
    countdown->setName("shopCountdown");
    panel->addChild(countdown, 1);
  }
  offer_.bind(video, picture.get(), countdown.get());
  // The tick is started only if the offer says there is something to count down; updateAddTime
  // stops it again.
  if (offer_.begin()) schedule([this](float dt) { updateAddTime(dt); }, 1.0f, kTick);

  events::listen(this, events::videoGoldSuccess, [this] { onVideoGold(); });
  return true;
}

// Builds one row and records its parts in rows. Every part is optional: a missing picture or font
// leaves out that piece and the rest of the row still appears.
void GameShopLayer::addRow(hx::Node* panel, int kind) {
  GlobalParameter* profile = GlobalParameter::getInstance();
  hx::Ref<hx::Scale9Sprite> row = hx::Scale9Sprite::create("ui/shopToolFrame.png");
  if (!row) {
    hx::logWarn("shop", "GameShopLayer: ui/shopToolFrame.png is missing; tool " + std::to_string(kind) + " left out");
    return;
  }
  row->setContentSize({kRowW, kRowH});
  // Rows go downwards from the top: kind 0 is centred at y 690, kind 1 at 549. A step of 141 with
  // a height of 124 leaves a gap of 17.
  row->setPosition(kPanelW / 2, kPanelH - 200 - 141 * kind);
  row->setName("shopRow" + std::to_string(kind));
  panel->addChild(row);
  Row& r = rows[size_t(kind)];

  const hx::Vec2 boxAt{70, kRowH / 2};
  if (hx::Ref<hx::Sprite> box = hx::Sprite::create("ui/toolBG.png")) {
    box->setPosition(boxAt);
    row->addChild(box);
    if (hx::Ref<hx::Sprite> tool = hx::Sprite::create(profile->getToolImgPath(kind))) {
      const hx::Size s = box->getContentSize();
      tool->setPosition(s.width / 2, s.height / 2);
      box->addChild(tool);
      r.picture = tool.get();
    }
  }
  if (hx::Ref<hx::LabelAtlas> stock = GameCommonUtils::getNumTextAtlas(std::to_string(profile->getToolNum(kind)))) {
    // Large enough to read as a count, not a dot on the box's corner.
    stock->setScale(1.6f);
    stock->setAnchorPoint({0.5f, 0.5f});
    // Measured from the box centre, which puts the count at (104, 34), towards the box's lower
    // right.
    stock->setPosition(boxAt + hx::Vec2(34, -28));
    stock->setName("shopStock" + std::to_string(kind));
    row->addChild(stock, 1);
    r.stock = stock.get();
  }
  if (hx::Ref<hx::Label> name = GameCommonUtils::createGameLabel(profile->getToolName(kind), 31, false)) {
    name->setTextColor(hx::Color4B(255, 205, 3, 255));
    name->enableOutline(hx::Color4B(169, 68, 0, 255), 1);
    name->enableShadow(hx::Color4B(169, 68, 0, 255), hx::Size(2, -2));
    name->setAnchorPoint({0, 0.5f});
    name->setPosition(kRowW * 0.25f, kRowH * 2 / 3);
    row->addChild(name);
    r.name = name.get();
  }
  if (hx::Ref<hx::Label> dec = GameCommonUtils::createGameLabel(profile->getToolDec(kind), 28, false)) {
    dec->setAnchorPoint({0, 0.5f});
    dec->setPosition(kRowW * 0.25f, kRowH / 3);
    row->addChild(dec);
    r.description = dec.get();
  }
  // The text is made from the same kPrices entry that BuyToolCallback charges, so the shown and
  // the paid price agree.
  const std::string priceText = LocalizedStrings::format(LocalizedStrings::getStringByKey("somegold"), kPrices[size_t(kind)]);
  if (hx::Ref<hx::Label> price = GameCommonUtils::createGameLabel(priceText, 27, false)) {
    price->setTextColor(hx::Color4B(207, 49, 0, 255));
    price->setPosition(kRowW / 2 + 64, kRowH * 2 / 3);  // clear of the name and of the buy button
    row->addChild(price);
    r.price = price.get();
  }
  // The kind travels as the button's tag. The row is passed as parent, so the position is in row
  // units: (474, 82).
  if (hx::Button* buy = addButton("ui/buyBtn.png", {kRowW - 70, kRowH / 2 + 20}, kind, Tap::Stays, Click::Before,
                                  [this](hx::Button* b) { BuyToolCallback(b); }, row.get())) {
    buy->setName("shopBuy" + std::to_string(kind));
    r.buy = buy;
  }
}

// Serves the close and video buttons only; the buy buttons have their own callback.
void GameShopLayer::menuCallback(hx::Button* sender) {
  if (!sender) return;
  if (sender->getTag() == kCloseTag) {
    close();
    return;
  }
  if (sender->getTag() == kVideoTag) {
    GameHelper* helper = GameHelper::getInstance();
    // Asked at the tap, since availability may have changed since the shop opened, and before
    // markRequested, so that a refused tap does not count as a request.
    if (!helper->isEnableShowAD()) return;
    offer_.markRequested();
    // The code reports where the shop was opened: 16 when from is 1, otherwise 17, which includes
    // play with its from of 2.
    helper->showShiPinGuangGao(from == 1 ? 16 : 17);
  }
}

void GameShopLayer::BuyToolCallback(hx::Button* sender) {
  if (!sender) return;
  const int kind = sender->getTag();
  // The tag indexes both kPrices and rows, so it is checked before either is used.
  if (kind < 0 || kind >= kToolKinds) return;
  GlobalParameter* profile = GlobalParameter::getInstance();
  const int price = kPrices[size_t(kind)];
  // One more on top of the largest int would overflow, so this test comes before any gold is
  // touched.
  if (profile->getToolNum(kind) == std::numeric_limits<int>::max()) {
    // No more fits in the stock: nothing is sold, so nothing is paid.
    hx::logWarn("shop", "booster " + std::to_string(kind) + ": the stock is full; nothing bought");
    return;
  }
  // Refusal is the default; the picture changes only when the gold suffices. Having exactly the
  // price is enough and leaves 0.
  const char* notice = "ui/noGold.png";
  if (profile->getTotalGoldNum() >= price) {
    notice = "ui/buySuccess.png";
    MySoundManager::playSoundEffect("sound/goumai.ogg");
    {
      // Stock and gold reach the store together: a purchase is never half written.
      GlobalParameter::Transaction buy;
      // Both changes must stay inside the scope of buy; the label, the event and the log come
      // after it has closed.
      profile->addToolNum(kind, 1);
      profile->addTotalGoldNum(-price);
    }
    // The count is read back from the profile, so the label shows what is held and not a sum kept
    // here.
    if (hx::LabelAtlas* stock = rows[size_t(kind)].stock.get())
      stock->setString(std::to_string(profile->getToolNum(kind)));
    // Sent after the stock has changed, so a listener that reads the profile finds the new count.
    events::send(events::toolNumChanged);
    GameHelper::getInstance()->logEvent("Purchase", purchaseDetail(kind, from, level_));
  }
  if (hx::Ref<hx::Sprite> picture = hx::Sprite::create(notice)) {
    picture->setPosition(VisibleRect::center());
    picture->setName("shopNotice");
    addChild(picture, 10);
    GameCommonUtils::setMoveNode(picture.get(), 0, 50, 1.0, 0.5, 0.5);
  }
}

// A current level of 0 means none was given, and the highest unlocked level is reported in its
// place. With kind 2, from 1, current 0 and level 37 unlocked the result is
// "type,2,level,37,gate,1".
std::string GameShopLayer::purchaseDetail(int kind, int from, int current) {
  const int level = current != 0 ? current : GlobalParameter::getInstance()->getUnLockLevel();
  return "type," + std::to_string(kind) + ",level," + std::to_string(level) + ",gate," + std::to_string(from);
}

// A false from tick means that nothing is left to count, so the timer is dropped.
void GameShopLayer::updateAddTime(float dt) {
  if (!offer_.tick(dt)) unschedule(kTick);
}

void GameShopLayer::onVideoGold() {
  // Its own countdown is not restarted here; the next shop or free-gold window shows it.
  offer_.showAvailability();
  // No gold is added here; this only starts the cooldown that the free-gold window uses as well.
  GoldVideoOffer::startCooldown();
}

// A kind out of range gives null instead of reading past rows; callers must also expect null for a
// row that could not be built.
hx::Button* GameShopLayer::getBuyButton(int kind) const {
  return kind >= 0 && kind < kToolKinds ? rows[size_t(kind)].buy.get() : nullptr;
}

hx::LabelAtlas* GameShopLayer::getStockLabel(int kind) const {
  return kind >= 0 && kind < kToolKinds ? rows[size_t(kind)].stock.get() : nullptr;
}

}  // namespace hexpop
