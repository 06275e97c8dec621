/*
 * Sets up the map screen and keeps its lives, countdown and gold in step with the profile.
 * createScene() makes the layer, whose init() builds the display and listens for events, and then
 * arrive() starts a queue of steps that may each open something over the map. A one-second tick
 * settles the lives again until none is due, and the refill paths end that tick early. The
 * display's pointers are null when an image or label could not be made, so the code that updates
 * them checks first.
 */
#include "meta/level_choose_scene.h"

#include <algorithm>

#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "frame/effect_targets.h"
#include "frame/game_common_utils.h"
#include "frame/game_events.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "frame/my_sound_manager.h"
#include "frame/text_numbers.h"
#include "frame/visible_rect.h"
#include "meta/daily_gift_popup.h"
#include "meta/lives.h"
#include "meta/lives_popup.h"
#include "meta/lucky_spin.h"
#include "meta/map_layout.h"
#include "widgets/cloud_curtain.h"
#include "widgets/scene_routes.h"

// The map's set-up, its head-up display and the lives it shows; the scrolling map and the entry
// popup are in level_choose_scene_map.cpp and level_choose_scene_entry.cpp.

namespace hexpop {

namespace {

constexpr const char* kTag = "map";
constexpr const char* kClick = "sound/click_btn.ogg";
constexpr const char* kLifeTick = "updateAddLifeTime";
constexpr const char* kSceneryTick = "holdSceneryUnderPopups";
const hx::Color4B kHudText(246, 255, 0, 255);
const hx::Color4B kHudOutline(0, 0, 0, 255);
constexpr float kFrameScale = 1.5f;             // the lives and gold frames
// The labels are children of a frame drawn at 1.5, so this factor cancels the frame's scale.
constexpr float kLabelScale = 1 / kFrameScale;  // their labels at the screen's size
// 1.2 / 1.5 = 0.8 inside the frame, which comes out as 1.2 on the screen.
constexpr float kGoldScale = 1.2f / kFrameScale;

// Gives null when the label cannot be made; callers test the result before placing it.
hx::Ref<hx::Label> hudLabel(const std::string& text, float size) {
  hx::Ref<hx::Label> l = GameCommonUtils::createGameLabel(text, size, false);
  if (l) {
    l->setTextColor(kHudText);
    l->enableOutline(kHudOutline, 2);
  }
  return l;
}

// Keeps a frame's label between its icon and its "+": a wider text (a large gold total) shrinks
// rather than running under the button. scale is the label's own scale when there is room.
void fitBetween(hx::Label* label, float scale, const hx::Node* left, const hx::Node* right) {
  if (!label) return;
  // A huge width stands for no limit, so a missing neighbour does not narrow the text.
  float room = 1e9f;
  const float centre = label->getPositionX();
  // The label grows equally to both sides of its centre, so the room is twice the nearer gap. With
  // the centre at 100, the icon ending at 60 and the button starting at 160, the gaps give 80 and
  // 120, and the room is 80. All three nodes must share one parent for these numbers to compare.
  if (left) room = std::min(room, 2 * (centre - left->getBoundingBox().getMaxX()));
  if (right) room = std::min(room, 2 * (right->getBoundingBox().getMinX() - centre));
  const float width = label->getContentSize().width;
  // A text 200 wide at scale 0.8 needs 160; with room for 80 it gets 80 / 200 = 0.4. The work
  // starts from the given scale each time, so a shorter text grows back. The width test avoids
  // dividing by zero, and a negative room becomes 0 instead of mirroring the text.
  label->setScale(width * scale > room && width > 0 ? std::max(room, 0.0f) / width : scale);
}

std::string livesText(int lives) { return std::to_string(lives) + "/" + std::to_string(Lives::kMax); }

// After the day's reset: a map built (or refreshed) past midnight shows today's spins.
std::string spinText() { return "(" + std::to_string(LuckySpin::spinsLeftToday()) + "/10)"; }

}  // namespace

hx::Ref<hx::Scene> LevelChooseScene::createScene(const MapArrival& arrival) {
  hx::Ref<hx::Scene> scene = hx::Scene::create();
  // init() has run by the time createNode returns, but the layer has no parent until it is added.
  // arrive() must come after that, since the wheel step puts its node on the layer's parent. If
  // the layer cannot be made, the scene is returned empty.
  if (hx::Ref<LevelChooseScene> layer = hx::createNode<LevelChooseScene>(arrival)) {
    scene->addChild(layer);
    // The map's sky, widened into a wide window's side bars.
    if (auto* bg = dynamic_cast<hx::Sprite*>(layer->backdrop_)) scene->setBackdrop(hx::Ref<hx::Texture>(bg->getTexture()));
    layer->arrive(arrival);
  }
  return scene;
}

LevelChooseScene::LevelChooseScene() : popups_(this) {}
LevelChooseScene::~LevelChooseScene() = default;

bool LevelChooseScene::init(const MapArrival& arrival) {
  GameHelper::getInstance()->changeScene(11);
  curTollgate = arrival.level;
  buildLivesFrame();
  buildGoldFrame();
  initLevelView();
  addFuYun();
  buildButtons();
  schedulePoll([this](float) { return holdSceneryUnderPopups(); }, 0.0f, kSceneryTick);

  // Set after buildGoldFrame(), which fills both pointers; either stays null when its image or
  // label is missing. The scale then falls back to 1.
  EffectTargets::topGoldIcon = goldIcon;
  EffectTargets::topGoldText = goldLabel;
  EffectTargets::goldIconScale = goldIcon ? goldIcon->getScaleX() : 1.0f;
  EffectTargets::stage = this;

  // The event brings no amount, so the total is read from the profile.
  events::listen(this, events::goldNumChanged, [this] {
    showGold(GlobalParameter::getInstance()->getTotalGoldNum());
  });
  // Heard for as long as the map is shown: a video watched after its popup was closed still pays.
  events::listen(this, events::lifeReFill, [this] { reFillLifeEffect(); });
  // So does a paid spin of a wheel closed while its video played.
  LuckySpin::keepLateSpins(this);
  return true;
}

// Each step returns the node it opened, or null when it has nothing to show. The conditions sit
// inside the lambdas, so they are judged when a step runs and not when the list is built. arrival
// is captured by value because the caller's reference may be gone by then.
std::vector<MapArrivalQueue::Step> LevelChooseScene::arrivalSteps(const MapArrival& arrival) {
  GlobalParameter* profile = GlobalParameter::getInstance();
  return {
      {"wheel",
       [this, arrival, profile]() -> hx::Node* {
         // The count after the day's reset: a game running past midnight decides on today's spins.
         if (!arrival.afterWin ||
             !LuckySpin::dueAfterWin(arrival.level, LuckySpin::spinsLeftToday(),
                                     GameHelper::getInstance()->isEnableShowChaPingAD(), profile->getDoSpinTime(),
                                     GlobalParameter::getTime()))
           return nullptr;
         hx::Ref<LuckySpin> wheel = LuckySpin::create(0);
         // Without a parent the wheel could not be shown, so the step is passed over.
         if (!wheel || !getParent()) return nullptr;
         // The parent now holds a reference, which keeps the returned raw pointer valid after the
         // local one goes.
         getParent()->addChild(wheel, 12);
         return wheel.get();
       }},
      {"rating",
       [this, profile]() -> hx::Node* {
         // Once per milestone (remembered in the profile), and only over a map the player can see:
         // the host's dialog comes once the curtain has opened, and the steps after it wait for that.
         const int unlocked = profile->getUnLockLevel();
         // The stored level must be below the current one: with 20 stored, a map at 20 does not
         // ask again, while a later milestone does.
         if (!MapLayout::asksForRating(unlocked) || profile->getRatePromptLevel() >= unlocked) return nullptr;
         // An empty node carries the delay and gives the queue something to wait for; it removes
         // itself once the dialog has been requested.
         hx::Ref<hx::Node> wait = hx::Node::create();
         wait->setName("ratePromptWait");
         addChild(wait);
         wait->runAction(hx::Sequence::create({hx::DelayTime::create(kRatePromptDelay).get(),
                                               hx::CallFunc::create([unlocked] {
                                                 // Stored before the dialog is requested, so the
                                                 // milestone counts as asked whatever the player
                                                 // answers, but not until the delay has run out.
                                                 GlobalParameter::getInstance()->setRatePromptLevel(unlocked);
                                                 GameHelper::getInstance()->showRateDialog(unlocked);
                                               }).get(),
                                               hx::RemoveSelf::create().get()}));
         return wait.get();
       }},
      {"dailyGift", [this] { return DailyGiftPopup::openIfDue(popups_, GlobalParameter::getTime()); }},
      {"guide", [this] { return openMapGuide(); }},
      {"entry", [this, level = arrival.level] { return openArrivalEntry(level); }},
  };
}

void LevelChooseScene::arrive(const MapArrival& arrival) {
  arrival_.start(this, arrivalSteps(arrival));
  // Both cloud holders sit at 100, above this layer's frames at 1 and the refill heart at 10.
  hx::Ref<hx::Node> front = hx::Node::create(), back = hx::Node::create();
  addChild(front, 100);
  addChild(back, 100);
  CloudCurtain::addClouds(front, back, true);
}

// The tag decides what menuCallback() does with the tap; placing the button is left to the caller.
// The parent owns it, so the returned pointer is good only while the parent keeps it. Null means
// the image is missing.
hx::Button* LevelChooseScene::hudButton(const std::string& image, int tag, hx::Node* parent, int z) {
  hx::Ref<hx::Button> b = hx::Button::create(image);
  if (!b) return nullptr;
  b->setTag(tag);
  b->addTouchEventListener([this](hx::Node* s, hx::Button::TouchEventType t) { menuCallback(s, t); });
  parent->addChild(b, z);
  return b.get();
}

void LevelChooseScene::buildLivesFrame() {
  Lives lives(GlobalParameter::getInstance());
  // Settled before anything is drawn, so the count read below includes lives that came back while
  // the map was away. This happens even when the frame's image is missing.
  lifeTime = lives.settle(GlobalParameter::getTime());

  hx::Ref<hx::Sprite> frame = hx::Sprite::create("ui/infoFrame.png");
  if (!frame) {
    hx::logWarn(kTag, "ui/infoFrame.png is missing: the map shows no lives");
    return;
  }
  const float s = kFrameScale;
  frame->setScale(s);
  frame->setPosition(VisibleRect::leftTop() + hx::Vec2(150, -110));
  frame->setName("livesFrame");
  addChild(frame, 1);
  const hx::Size fs = frame->getContentSize();
  if (hx::Ref<hx::Sprite> icon = hx::Sprite::create("ui/jiemian_tili.png")) {
    icon->setContentSize({45, 42});
    icon->setPosition(55, fs.height * 0.5f + 5);
    frame->addChild(icon);
    lifeIcon = icon.get();
  }
  if (hx::Ref<hx::Label> l = hudLabel(livesText(lives.count()), 35)) {
    l->setPosition(fs.width * 0.5f + 20, fs.height * 0.5f + 3);
    l->setScale(kLabelScale);
    l->setName("lifeLabel");
    frame->addChild(l);
    lifeLabel = l.get();
  }
  // The assignment inside the condition is intended: the member keeps the button, or null when
  // there is none.
  if ((livesPlus_ = hudButton("ui/addBtn.png", kLivesPlus, frame.get(), 0))) {
    livesPlus_->setPosition(fs.width, fs.height * 0.5f);
    livesPlus_->setScale(1 / s);
    // Anchored at its right edge, so the button ends flush with the frame whatever its own width.
    livesPlus_->setAnchorPoint({1, 0.5f});
  }
  // Runs last, because it measures the icon and button where they have been placed.
  fitBetween(lifeLabel, kLabelScale, lifeIcon, livesPlus_);
  // The text is only a starting value: showCountdown() below replaces it or hides the label.
  if (hx::Ref<hx::Label> t = hudLabel("900", 20)) {
    // Under the frame, below the count and clear of the wheel: on the frame's edge it read as neither in nor out.
    t->setPosition(fs.width * 0.5f + 20, -14);
    t->setName("lifeTimeLabel");
    frame->addChild(t);
    lifeTimeLabel = t.get();
  }
  showCountdown(lifeTime);
  // With no life due there is nothing to count, so no tick is started.
  if (lifeTime > 0) schedule([this](float dt) { updateAddLifeTime(dt); }, 1.0f, kLifeTick);
}

// Without the image goldIcon, goldLabel and goldPlus_ are not filled in; showGold() and
// fitBetween() accept that.
void LevelChooseScene::buildGoldFrame() {
  hx::Ref<hx::Sprite> frame = hx::Sprite::create("ui/infoFrame.png");
  if (!frame) return;
  const float s = kFrameScale;
  frame->setScale(s);
  frame->setPosition(VisibleRect::top() + hx::Vec2(75, -110));
  frame->setName("goldFrame");
  addChild(frame, 1);
  const hx::Size fs = frame->getContentSize();
  if (hx::Ref<hx::Sprite> icon = hx::Sprite::create("ui/jiemian_jinbi.png")) {
    icon->setPosition(55, fs.height * 0.5f + 2);
    icon->setScale(1.2f / s);
    frame->addChild(icon);
    goldIcon = icon.get();
  }
  if (hx::Ref<hx::Label> l = hudLabel(TextNumbers::numberText(GlobalParameter::getInstance()->getTotalGoldNum()), 30)) {
    l->setPosition(fs.width * 0.5f + 15, fs.height * 0.5f + 3);
    l->setScale(kGoldScale);
    l->setName("goldLabel");
    frame->addChild(l);
    goldLabel = l.get();
  }
  if ((goldPlus_ = hudButton("ui/addBtn.png", kGoldPlus, frame.get(), 0))) {
    goldPlus_->setPosition(fs.width, fs.height * 0.5f);
    goldPlus_->setScale(1 / s);
    goldPlus_->setAnchorPoint({1, 0.5f});
  }
  fitBetween(goldLabel, kGoldScale, goldIcon, goldPlus_);
}

void LevelChooseScene::buildButtons() {
  if (hx::Button* shop = hudButton("ui/shop.png", kShop, this, 1)) shop->setPosition(VisibleRect::rightTop() + hx::Vec2(-80, -210));
  if ((rateBtn = hudButton("ui/rate.png", kRate, this, 1))) {
    rateBtn->setPosition(VisibleRect::rightTop() + hx::Vec2(-80, -350));
    // A player who has already rated needs no listener. Otherwise the event asks the host again
    // instead of taking the rating for granted.
    const bool rated = GameHelper::getInstance()->getIsRated();
    rateBtn->setVisible(!rated);
    if (!rated)
      events::listen(this, events::userRated, [this] { rateBtn->setVisible(!GameHelper::getInstance()->getIsRated()); });
  }
  if ((spinBtn = hudButton("ui/SpinIcon.png", kSpin, this, 0))) {
    spinBtn->setName("spinBtn");
    spinBtn->setPosition(VisibleRect::leftTop() + hx::Vec2(80, -240));
    // Hidden while only level 1 is unlocked, shown from level 2 on.
    spinBtn->setVisible(GlobalParameter::getInstance()->getUnLockLevel() > 1);
    if (hx::Ref<hx::Label> l = GameCommonUtils::createBaseGameLabel(spinText(), 26)) {
      l->setTextColor(hx::Color4B(255, 255, 255, 255));
      l->enableOutline(hx::Color4B(57, 136, 156, 255), 3);
      l->setAlignment(hx::TextHAlignment::CENTER, hx::TextVAlignment::CENTER);
      l->setAnchorPoint({0.5f, 0.5f});
      l->setPosition(spinBtn->getContentSize().width * 0.5f - 5, -5);
      l->setName("spinCountLabel");
      spinBtn->addChild(l);
      spinCountLabel = l.get();
    }
  }
  // Registered even when the button could not be made, hence the null check. The text is worked
  // out afresh at each event.
  events::listen(this, events::updateSpin, [this] {
    if (spinCountLabel) spinCountLabel->setString(spinText());
  });
  if (hx::Ref<hx::Sprite> frame = hx::Sprite::create("ui/btnFrame.png")) {
    // Puts 16% of the frame's width beyond the left edge of the visible area: 16 units of a frame
    // 100 wide.
    frame->setAnchorPoint({0.16f, 0});
    frame->setPosition(VisibleRect::leftBottom() + hx::Vec2(0, 120));
    addChild(frame, 1);
    if (hx::Button* back = hudButton("ui/jiemian_back.png", kBack, frame.get(), 0))
      back->setPosition(frame->getContentSize().width * 0.5f + 5, frame->getContentSize().height * 0.5f);
  }
}

// True while bArrowMoving is set or tollgateLayer() returns something, so a button tapped then
// opens nothing on top and leaves no scene.
bool LevelChooseScene::touchesIgnored() const { return bArrowMoving || tollgateLayer() != nullptr; }

void LevelChooseScene::menuCallback(hx::Node* sender, hx::Button::TouchEventType type) {
  // Tested before the sound, so an ignored tap is silent. Only a finished tap counts, not a press,
  // move or cancel.
  if (touchesIgnored() || type != hx::Button::TouchEventType::ENDED) return;
  MySoundManager::playSoundEffect(kClick);
  GlobalParameter* profile = GlobalParameter::getInstance();
  switch (sender->getTag()) {
    case kLivesPlus: openLifeLayer(); break;
    case kGoldPlus: popups_.open(kAddGoldSlot, SceneFlow::makeAddGold(18), kSecondPopupZ); break;
    case kBack:
      SceneFlow::toTitle();
      // Leaving shows an interstitial from unlocked level 11 on; at 10 there is none. profile is
      // the game-wide object, so reading it after toTitle() does not depend on this map.
      if (profile->getUnLockLevel() >= 11) GameHelper::getInstance()->showChaPingGuangGao(2);
      break;
    case kShop: popups_.open(kShopSlot, SceneFlow::makeShop(1), kSecondPopupZ); break;
    case kRate: GameHelper::getInstance()->showRateDialog(0); break;
    case kSpin: popups_.open(kSpinSlot, LuckySpin::create(0), kSpinZ); break;
    default: break;
  }
}

hx::Button* LevelChooseScene::nodeOfLevel(int level) const {
  // Levels count from 1 and the vector from 0, so level 5 is nodes_[4]; 0 or a level past the end
  // gives null.
  return level >= 1 && level <= int(nodes_.size()) ? nodes_[size_t(level - 1)] : nullptr;
}

// --- lives --------------------------------------------------------------------------------------

void LevelChooseScene::showLivesCount(int lives) {
  // Updates the map and an open lives popup together so the two never disagree, and fits the label
  // again because its width may have changed.
  if (lifeLabel) lifeLabel->setString(livesText(lives));
  fitBetween(lifeLabel, kLabelScale, lifeIcon, livesPlus_);
  if (LivesPopup* popup = lifeLayer()) popup->showLives(lives);
}

void LevelChooseScene::showGold(int gold) {
  if (goldLabel) goldLabel->setString(TextNumbers::numberText(gold));
  fitBetween(goldLabel, kGoldScale, goldIcon, goldPlus_);
}

void LevelChooseScene::showCountdown(int secondsLeft) {
  if (!lifeTimeLabel) return;
  // At zero the label is only hidden and keeps its old text, which updateAddLifeTime() has to
  // allow for.
  lifeTimeLabel->setVisible(secondsLeft > 0);
  if (secondsLeft > 0) lifeTimeLabel->setString(GlobalParameter::getTimeStr(secondsLeft));
}

void LevelChooseScene::updateAddLifeTime(float /*dt*/) {
  Lives lives(GlobalParameter::getInstance());
  // The time comes from the clock and not from adding up dt, so a pause of several minutes is
  // caught up in a single tick.
  lifeTime = lives.settle(GlobalParameter::getTime());
  showLivesCount(lives.count());
  if (lifeTime <= 0) {
    unschedule(kLifeTick);
    // Written here because showCountdown() leaves the text alone at zero, and the popup would
    // otherwise be given the last running time, such as 00:01.
    if (lifeTimeLabel) lifeTimeLabel->setString("00:00");
  }
  showCountdown(lifeTime);
  // Copies the label's text, so it has to follow showCountdown().
  if (LivesPopup* popup = lifeLayer(); popup && lifeTimeLabel) popup->showCountdown(lifeTimeLabel->getString());
}

void LevelChooseScene::openLifeLayer() {
  // One lives popup at a time, however the "+" is reached (the back key, a late tap).
  if (lifeLayer()) return;
  Lives lives(GlobalParameter::getInstance());
  // With full lives there is nothing to buy, and the tap opens no popup.
  if (lives.full()) return;
  LivesPopup::Handlers handlers;
  handlers.gold = [this] { addLifeByGold(); };
  // Looks the popup up when it runs instead of holding a pointer, as the popup may have closed by
  // then.
  handlers.full = [this] {
    if (LivesPopup* popup = lifeLayer()) popup->close();
  };
  popups_.open(kLivesSlot,
               hx::createNode<LivesPopup>(lives.count(), lifeTimeLabel ? lifeTimeLabel->getString() : std::string(),
                                          GameHelper::getInstance()->isEnableShowAD(), handlers),
               kPopupZ);
}

void LevelChooseScene::addLifeByGold() {
  GlobalParameter* profile = GlobalParameter::getInstance();
  // When the refill is refused, the gold popup opens instead and nothing is logged as a purchase.
  if (!Lives(profile).refillForGold()) {
    popups_.open(kAddGoldSlot, SceneFlow::makeAddGold(19), kSecondPopupZ);
    return;
  }
  // Read after the refill, so the label shows the total with the price taken off.
  showGold(profile->getTotalGoldNum());
  reFillLifeEffect();
  // With level 12 unlocked the detail reads "type,9,level,12".
  GameHelper::getInstance()->logEvent("Purchase", "type,9,level," + std::to_string(profile->getUnLockLevel()));
}

void LevelChooseScene::reFillLifeEffect() {
  if (LivesPopup* popup = lifeLayer()) popup->close();
  // The lives are filled before the animation starts, so leaving the map halfway loses only the
  // show. The lifeReFill event comes straight here, which is why the refill is not left to
  // addLifeByGold().
  Lives(GlobalParameter::getInstance()).refill();
  hx::Ref<hx::Sprite> heart = hx::Sprite::create("ui/jiemian_tili.png");
  // The ending shared by both paths: it runs when the heart lands, or at once with null when the
  // heart's image is missing. It shows the full count and stops the countdown.
  auto finish = [this](hx::Node* self) {
    showLivesCount(Lives::kMax);
    unschedule(kLifeTick);
    lifeTime = 0;
    showCountdown(0);
    if (self) self->removeFromParent();
    if (lifeIcon)
      lifeIcon->runAction(hx::Sequence::create({hx::ScaleTo::create(0.5f, 1.5f), hx::ScaleTo::create(0.5f, 0.6666667f)}));
  };
  if (!heart) {
    finish(nullptr);
    return;
  }
  heart->setPosition(VisibleRect::center());
  heart->setName("refillHeart");
  addChild(heart, 10);
  // The icon's position is in its scaled frame's space, while the heart moves in this layer's, so
  // the point goes through world space. Without an icon the heart flies to the top left corner.
  const hx::Vec2 target = lifeIcon ? convertToNodeSpace(lifeIcon->getParent()->convertToWorldSpace(lifeIcon->getPosition()))
                                   : VisibleRect::leftTop();
  // The count changes after 0.5 + 0.4 + 0.5 = 1.4 s, when the heart arrives; CallFuncN hands
  // finish the heart, which it then removes.
  heart->runAction(hx::Sequence::create({hx::ScaleTo::create(0.5f, 1.5f), hx::DelayTime::create(0.4f),
                                         hx::MoveTo::create(0.5f, target), hx::CallFuncN::create(finish)}));
}

}  // namespace hexpop
