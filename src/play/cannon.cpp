/*
 * Runs the shooter of a level: the loaded ball and the waiting ball, the shot counter with its two
 * offer buttons, the dotted aiming line, and the fly-out of leftover shots after a win. The level
 * is reached through CannonHost::current(), which may be null and is looked up again by the
 * methods that need it. Ball changes take effect in callbacks at the end of short hops, so
 * bChanging and the host's reloading state guard the time between. The counter's text is also the
 * stored number of shots, which the refill and the fly-out read back. The aiming line has to be
 * built by initMiaozhunxian and turned by rotateCannon before viewAllAimPts lays its dots.
 */
#include "play/cannon.h"

#include <array>
#include <cmath>
#include <string>

#include "board/shot_path.h"
#include "engine/armature/armature_display.h"
#include "engine/core/actions_ease.h"
#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/core/director.h"
#include "engine/core/weak_ref.h"
#include "engine/gfx/texture_cache.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"
#include "frame/asset_tables.h"
#include "frame/game_common_utils.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "frame/localized_strings.h"
#include "frame/my_sound_manager.h"
#include "frame/text_numbers.h"
#include "play/character_idle.h"
#include "frame/visible_rect.h"
#include "play/cannon_host.h"

namespace hexpop {

namespace {

constexpr const char* kTag = "cannon";
constexpr float kBallScale = 1.2f;
constexpr float kBombScale = 1.5f;
constexpr float kHopSeconds = 0.3f;
constexpr float kHopHeight = 50;
constexpr float kHopDrop = 101;  // the hop into the mouth ends this far below the ready ball's height
constexpr float kButtonsY = 150;
constexpr float kRestingDotPitch = 50; // between the dots of a hidden line
constexpr float kDotFirst = 10;
// moveAimPt divides distances by this to get durations: a stretch of 250 units takes 2.5 seconds.
constexpr float kDotSpeed = 100;       // units per second of a flowing dot
constexpr int kFlyOutScore = 50;
// Seconds the bear and the cookies rest between two idle plays (4 s and 2 s long): the cookies'
// rests are two seconds longer, so the two fidget together and the screen rests between.
constexpr std::array<float, 3> kBearRests{9, 12, 10};
// Rest plus play comes out equal entry by entry: 11 + 2 = 9 + 4 = 13, 14 + 2 = 12 + 4 = 16 and 12
// + 2 = 10 + 4 = 14 seconds.
constexpr std::array<float, 3> kCookiesRests{11, 14, 12};
const hx::Color4B kYellowText(255, 234, 0, 255);
const hx::Color4B kBlack(0, 0, 0, 255);
const hx::Color4B kSoftShadow(0, 0, 0, 150);

float visibleWidth() { return VisibleRect::getVisibleRect().size.width; }

// A kind outside the table yields a reference to a static empty string, so the result stays valid
// and callers test it with empty().
const std::string& pictureOf(int kind) {
  static const std::string none;
  if (kind < 0 || kind >= int(bubbleImages().size())) return none;
  return bubbleImages()[size_t(kind)];
}

// The yellow button label: outline, and a soft shadow unless it is the small icon's.
hx::Ref<hx::Label> yellowLabel(const std::string& text, float size, bool shadow) {
  hx::Ref<hx::Label> label = GameCommonUtils::createBaseGameLabel(text, size);
  if (!label) return nullptr;
  label->setTextColor(kYellowText);
  label->enableOutline(kBlack, 2);
  if (shadow) label->enableShadow(kSoftShadow, hx::Size(4, -4), 5);
  return label;
}

// A DragonBones character from its skeleton and atlas files, or null (logged).
hx::Ref<hx::ArmatureDisplay> loadCharacter(const std::string& name) {
  // Skeleton and atlas are both loaded under the character's name, and the display is built from
  // that name, so the two loads come first.
  GlobalParameter* profile = GlobalParameter::getInstance();
  profile->loadDragonArmatureData("play/" + name + "_ske.json", name);
  profile->loadDragonTexture("play/" + name + "_tex.json", name);
  hx::Ref<hx::ArmatureDisplay> display = profile->buildDragonArmatureDisplay("Armature", name, "");
  if (!display) hx::logWarn(kTag, "the character \"" + name + "\" (play/" + name + "_ske.json) could not be built");
  return display;
}

// Shows n on the counter without touching the buttons (the celebration has hidden them).
void showCount(hx::Label* label, int n) {
  // A landing in the fly-out passes v - 1, which is -1 when the counter already shows 0; the clamp
  // keeps the text at 0.
  if (label) label->setString(std::to_string(n < 0 ? 0 : n));
}

}  // namespace

hx::Ref<Cannon> Cannon::create() { return hx::createNode<Cannon>(); }

Cannon::Cannon() = default;

Cannon::~Cannon() = default;

float Cannon::cannonScale(int kind) { return kind == BC_BOMB ? kBombScale : kBallScale; }

// Passing x before y to atan2 measures the angle from straight up, growing to the right: (0, 1)
// gives 0, (1, 0) gives 90 and (-1, 0) gives -90. The factor turns radians into degrees. A zero
// vector has no direction and counts as straight up.
float Cannon::aimAngle(hx::Vec2 d) {
  if (d.x == 0 && d.y == 0) return 0;
  return float(std::atan2(d.x, d.y) * 57.29578);
}

// Colours come from the level. Without a host the ball is yellow, so a cannon can still be built.
// init passes true for the first loaded ball; the other draws here pass false.
int Cannon::drawColour(bool first) {
  CannonHost* host = CannonHost::current();
  return host ? host->drawCannonColour(first) : BC_YELLOW;
}

// Fails only when the picture of the cannon body is missing, as the loaded ball and the aiming
// line are attached to it. The other parts are skipped if they cannot be made.
bool Cannon::init() {
  CannonHost* host = CannonHost::current();
  const float vw = visibleWidth();

  hx::Ref<hx::ArmatureDisplay> bearDisplay = loadCharacter("bear2");
  if (bearDisplay) {
    bearDisplay->setPosition(-200, -100);
    addChild(bearDisplay);
    bear = bearDisplay.get();
  }

  hx::Ref<hx::Sprite> body = hx::Sprite::create("ui/ui_dapao.png");
  if (!body) {
    hx::logError(kTag, "Cannon: ui/ui_dapao.png is missing; no cannon");
    return false;
  }
  body->setPosition(0, -5);
  addChild(body);
  cannonSprite = body.get();
  const hx::Size cs = cannonSprite->getContentSize();

  if (!host) hx::logWarn(kTag, "Cannon: no play layer; the balls start yellow");
  hx::Ref<Bubble> ready = Bubble::createBubble(drawColour(true));
  if (ready) {
    ready->setScale(kBallScale);
    // Kept in the body's own space, so getReadyBubblePosition can still give the resting place
    // when the ball has moved or does not exist.
    readyBubblePos = hx::Vec2(cs.width / 2, cs.height - 36);
    ready->setPosition(readyBubblePos);
    cannonSprite->addChild(ready);
    readyBubble = ready.get();
  }
  makeWaitBubble(1);
  if (waitBubble) waitBubble->setScale(kBallScale);

  hx::Ref<hx::ArmatureDisplay> cookiesDisplay = loadCharacter("cookies");
  if (cookiesDisplay) {
    cookiesDisplay->setPosition(250, -120);
    addChild(cookiesDisplay, 0);
    cookies = cookiesDisplay.get();
    CharacterIdle::start(cookies, {kCookiesRests.begin(), kCookiesRests.end()});
  }

  if (hx::Ref<hx::Label> count = GameCommonUtils::createGameLabel("0", 40, true)) {
    count->setPosition(0, -35);
    count->enableBold();
    count->setTextColor(hx::Color4B(255, 255, 255, 255));
    count->enableOutline(kBlack, 0);
    addChild(count);
    bubbleNumLabel = count.get();
  }

  // The three buttons share this handler and menuCallback sorts them by tag. The swap button is
  // given no tag and falls into the default case there.
  auto handler = [this](hx::Node* sender, hx::Button::TouchEventType phase) { menuCallback(sender, phase); };
  if (hx::Ref<hx::Button> swap = hx::Button::create("ui/huhuan.png")) {
    swap->addTouchEventListener(handler);
    swap->setPosition(90, 20);
    swap->setScale(0.9f);
    addChild(swap);
    changeBtn = swap.get();
  }

  bChanging = false;
  bTouchChange = false;
  bTouchCannon = false;
  hx::Ref<hx::EventListenerTouchOneByOne> touch = hx::EventListenerTouchOneByOne::create();
  touch->onTouchBegan = [this](hx::Touch* t, hx::Event* e) { return onTouchBegan(t, e); };
  touch->onTouchMoved = [this](hx::Touch* t, hx::Event* e) { onTouchMoved(t, e); };
  touch->onTouchEnded = [this](hx::Touch* t, hx::Event* e) { onTouchEnded(t, e); };
  hx::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

  if (hx::Ref<hx::Button> buy = hx::Button::create("ui/addBubbleBtn1.png")) {
    buy->addTouchEventListener(handler);
    buy->setTag(kBuyBtnTag);
    // Parked 200 units beyond the left edge, with x counted from the cannon in the middle of the
    // screen. On a screen 720 wide that is -560, and setbubbleNum slides the button in to 80 - 360
    // = -280. The video button mirrors this on the right.
    buy->setPosition(-vw / 2 - 200, kButtonsY);
    buy->setVisible(false);
    if (hx::Ref<hx::Label> plus = yellowLabel("+10", 41, true)) {
      plus->setPosition(buy->getContentSize().width / 2, 30);
      buy->addChild(plus);
    }
    addChild(buy);
    buyBtn = buy.get();
  }
  if (hx::Ref<hx::Button> video = hx::Button::create("ui/addBubbleBtn2.png")) {
    video->addTouchEventListener(handler);
    video->setTag(kVideoBtnTag);
    video->setPosition(vw / 2 + 200, kButtonsY);
    video->setVisible(false);
    const hx::Size vs = video->getContentSize();
    if (hx::Ref<hx::Label> plus = yellowLabel("+5", 41, true)) {
      plus->setPosition(vs.width - 40, vs.height / 2);
      video->addChild(plus);
    }
    addChild(video);
    videoBtn = video.get();
  }

  // The icon flies across the whole screen, so it lives on the scene layer above the play layer.
  hx::Node* iconHome = host ? host->overlayLayer() : nullptr;
  // Without an overlay layer no icon is made, and playAddBubbleEffect then sets the counter
  // directly instead of flying anything.
  if (iconHome) {
    if (hx::Ref<hx::Sprite> icon = hx::Sprite::create("ui/add10Icon.png")) {
      icon->setAnchorPoint({0.5f, 0.5f});
      if (hx::Ref<hx::Label> plus = yellowLabel("+5", 41, false)) {
        plus->setAnchorPoint({0.5f, 0.5f});
        plus->setPosition(50, 95);
        // The last argument is the tag by which playAddBubbleEffect finds this label again to
        // write the real amount into it.
        icon->addChild(plus, 0, 0);
      }
      iconHome->addChild(icon, 10);
      icon->setVisible(false);
      addIcon = icon.get();
    }
  }

  CharacterIdle::start(bear, {kBearRests.begin(), kBearRests.end()});
  return true;
}

// Puts a fresh ball on the waiting place and records it in waitBubble. If the ball cannot be made,
// waitBubble keeps its former value and null is returned, which changeWaitToReady tests before it
// scales the result. Size is not set here; init and changeWaitToReady do that afterwards.
Bubble* Cannon::makeWaitBubble(int z) {
  hx::Ref<Bubble> ball = Bubble::createBubble(drawColour(false));
  if (!ball) return nullptr;
  ball->setPosition(kWaitX, kWaitY);
  addChild(ball, z);
  waitBubble = ball.get();
  return waitBubble;
}

// --- the balls -----------------------------------------------------------------------------------------

BUBBLE_COLOR Cannon::getReadyBubbleColor() const {
  // During a swap both balls keep their old colours until the hop ends, so the waiting ball
  // already tells which colour will be loaded.
  if (bChanging && waitBubble) return waitBubble->getBubbleColor();
  return readyBubble ? readyBubble->getBubbleColor() : BC_NONE;
}

// The answer is in world space. With useSaved it is the resting place stored by init, otherwise
// wherever the ball is now; without a cannon body it is the cannon's own origin.
hx::Vec2 Cannon::getReadyBubblePosition(bool useSaved) const {
  if (!cannonSprite) return convertToWorldSpace({0, 0});
  if (useSaved || !readyBubble) return cannonSprite->convertToWorldSpace(readyBubblePos);
  return cannonSprite->convertToWorldSpace(readyBubble->getPosition());
}

hx::Vec2 Cannon::getCannonMaxHeightPt() const {
  if (!cannonSprite) return convertToWorldSpace({0, 0});
  // The full height of the body is added to its position. init puts the body at (0, -5), so one
  // 200 high gives (0, 195) before the conversion to world space.
  return convertToWorldSpace(cannonSprite->getPosition() + hx::Vec2(0, cannonSprite->getContentSize().height));
}

// Colour and size change together because a bomb is drawn at 1.5 and the other kinds at 1.2;
// setting the colour alone would leave the former kind's size.
void Cannon::changeReadyBubbleColor(int kind) {
  if (!readyBubble) return;
  readyBubble->setBubbleColor(BUBBLE_COLOR(kind));
  readyBubble->setScale(cannonScale(kind));
}

void Cannon::HideReadyBubble() {
  if (readyBubble) readyBubble->setVisible(false);
}

void Cannon::changeBubble() {
  CannonHost* host = CannonHost::current();
  // A swap is taken only while the level waits for a shot and no other swap is running; a refusal
  // here is silent. Past this line the click is heard even if the next check stops the swap.
  if (bChanging || !host || host->playState() != kWaitingForShot) return;
  MySoundManager::playSoundEffect("sound/click_btn.ogg");
  // While the next ball is being loaded the waiting ball is already on its way into the mouth.
  if (!waitBubble || !readyBubble || !cannonSprite || host->reloading()) return;
  bChanging = true;
  // Both colours are read before either ball changes. With red loaded and blue waiting, the first
  // callback paints the waiting ball red; if the second read it only then, both balls would end up
  // red.
  const int a = int(readyBubble->getBubbleColor());
  const int w = int(waitBubble->getBubbleColor());
  // The loaded ball's height minus the drop. In a body 180 high that ball rests at 180 - 36 = 144,
  // so the hop ends at 43.
  const hx::Vec2 mouth(cannonSprite->getPositionX(), readyBubble->getPositionY() - kHopDrop);

  // The two balls never trade places or pointers. The waiting ball hops to the mouth and jumps
  // back with the other colour, while the loaded one shrinks to nothing and reappears recoloured.
  waitBubble->runAction(hx::Sequence::create(
      {hx::JumpTo::create(kHopSeconds, mouth, kHopHeight, 1).get(), hx::CallFuncN::create([a](hx::Node* n) {
         auto* ball = static_cast<Bubble*>(n);
         ball->setBubbleColor(BUBBLE_COLOR(a));
         ball->setPosition(kWaitX, kWaitY);
         ball->setScale(cannonScale(a));
       }).get()}));
  readyBubble->runAction(hx::Sequence::create(
      {hx::ScaleTo::create(kHopSeconds, 0).get(), hx::CallFuncN::create([this, w](hx::Node* n) {
         auto* ball = static_cast<Bubble*>(n);
         ball->setBubbleColor(BUBBLE_COLOR(w));
         ball->setScale(cannonScale(w));
         // Both movements last kHopSeconds, so clearing the flag in this one callback serves for
         // both.
         bChanging = false;
       }).get()}));
  playChangeBubble();
}

void Cannon::playChangeBubble() {
  CharacterIdle::playOnce(cookies, "jiaohuan");
}

void Cannon::changeWaitToReady(bool createNext) {
  // With no waiting ball nothing is loaded, and reloadDone is not called from here.
  if (!waitBubble) return;
  const hx::Vec2 mouth(cannonSprite ? cannonSprite->getPositionX() : 0,
                       (readyBubble ? readyBubble->getPositionY() : 0) - kHopDrop);
  waitBubble->runAction(hx::Sequence::create(
      {hx::JumpTo::create(kHopSeconds, mouth, kHopHeight, 1).get(), hx::CallFuncN::create([this, createNext](hx::Node* n) {
         auto* ball = static_cast<Bubble*>(n);
         // Read before removeFromParent, after which the ball may no longer exist.
         int k = int(ball->getBubbleColor());
         // Emptied before the removal so that no pointer to the removed ball is left behind; the
         // comparison spares a different ball that has taken the slot.
         if (waitBubble == ball) waitBubble = nullptr;
         ball->removeFromParent();
         CannonHost* host = CannonHost::current();
         // A colour that has left the board would be a wasted shot; special kinds stay as they are.
         if (k <= BC_GOLD && host) k = host->colourStillInPlay(k);
         if (readyBubble) {
           readyBubble->setVisible(true);
           readyBubble->setBubbleColor(BUBBLE_COLOR(k));
           readyBubble->setScale(cannonScale(k));
         }
         // With createNext false the waiting place stays empty, a state that addBubbleContinue can
         // fill again later.
         if (createNext && makeWaitBubble(0)) waitBubble->setScale(cannonScale(int(waitBubble->getBubbleColor())));
         // Comes last, so the host hears of the reload when the loaded and the waiting ball are
         // already in their new state.
         if (host) host->reloadDone();
       }).get()}));
  playChangeBubble();
}

// --- shots left and the buttons ------------------------------------------------------------------------

void Cannon::setbubbleNum(int n) {
  // Counts the calls, so the landing step in playAddBubbleEffect can tell whether a newer number
  // was shown while the icon flew.
  ++countSets_;
  if (bubbleNumLabel) bubbleNumLabel->setString(std::to_string(n));
  const float vw = visibleWidth();
  if (n > kShotsForButtons) {
    // Off screen and at rest, so that the next time they are needed they slide in afresh.
    if (buyBtn) {
      // A slide still running would otherwise go on moving the button after it has been put back.
      buyBtn->stopAllActions();
      buyBtn->setVisible(false);
      buyBtn->setPosition(-200 - vw / 2, kButtonsY);
    }
    if (videoBtn) {
      videoBtn->stopAllActions();
      videoBtn->setVisible(false);
      videoBtn->setRotation(0);
      videoBtn->setScale(1);
      videoBtn->setPosition(vw / 2 + 200, kButtonsY);
      // stopAllActions also drops the step that would clear this flag. Left set, it would keep the
      // video button from sliding in the next time shots run low.
      bVideoBtnShaking = false;
    }
    return;
  }
  // The visibility test makes the slide and the tip happen once per shortage: further shots fired
  // while the button is showing do not repeat them.
  if (buyBtn && !buyBtn->isVisible()) {
    buyBtn->setVisible(true);
    buyBtn->runAction(hx::EaseBackOut::create(hx::MoveTo::create(0.5f, {80 - vw / 2, kButtonsY})));
    showBubbleTip(n);
  }
  if (videoBtn) {
    // Asked again on each call at a low count, so the button follows whether ads are available
    // now. If it is hidden here, the attention loop stops by itself at the end of its round.
    videoBtn->setVisible(GameHelper::getInstance()->isEnableShowAD());
    if (videoBtn->isVisible() && !bVideoBtnShaking) {
      // The slide-in is the start of the attention loop, so a second call meanwhile starts no other.
      bVideoBtnShaking = true;
      videoBtn->runAction(
          hx::Sequence::create({hx::EaseBackOut::create(hx::MoveTo::create(0.5f, {vw / 2 - 80, kButtonsY})).get(),
                                hx::CallFunc::create([this] { playAddBubbleEffect(); }).get()}));
    }
  }
  if (buyBtn) buyBtn->setOpacity(255);
  if (videoBtn) videoBtn->setOpacity(255);
  // Together with the full opacity this undoes an earlier changeBtnView(false), but only on the
  // low-count path, since a higher count has returned above.
  bBtnEnable = true;
}

void Cannon::showBubbleTip(int shots) {
  CannonHost* host = CannonHost::current();
  hx::Node* layer = host ? host->effectLayer() : nullptr;
  if (!layer) return;
  const std::string text = LocalizedStrings::format(LocalizedStrings::getStringByKey("bubbleTip"), shots);
  hx::Ref<hx::Label> tip = yellowLabel(text, 80, true);
  if (!tip) return;
  const hx::Vec2 centre = VisibleRect::center();
  tip->setPosition(centre + hx::Vec2(0, -50));
  layer->addChild(tip);
  // The tip lives 0.1 + 1.5 + 0.3 + 0.2 = 2.1 seconds and then removes itself from the layer, so
  // no pointer to it is kept.
  tip->runAction(hx::Sequence::create(
      {hx::MoveTo::create(0.1f, centre + hx::Vec2(0, 100)).get(), hx::DelayTime::create(1.5f).get(),
       hx::ScaleTo::create(0.3f, 1.5f).get(),
       hx::Spawn::create({hx::ScaleTo::create(0.2f, 2.5f).get(), hx::FadeOut::create(0.2f).get()}).get(),
       hx::RemoveSelf::create().get()}));
}

int Cannon::getBubbleCount() const {
  // Reads back whatever setbubbleNum or showCount wrote last; a missing label counts as 0 shots.
  return bubbleNumLabel ? TextNumbers::leadingNumber(bubbleNumLabel->getString()) : 0;
}

// Dimming alone does not stop taps. bBtnEnable does, as menuCallback checks it for the buy and
// video buttons; the swap button is not affected.
void Cannon::changeBtnView(bool active) {
  const uint8_t opacity = active ? 255 : 100;
  if (buyBtn) buyBtn->setOpacity(opacity);
  if (videoBtn) videoBtn->setOpacity(opacity);
  bBtnEnable = active;
}

void Cannon::menuCallback(hx::Node* sender, hx::Button::TouchEventType phase) {
  if (phase != hx::Button::TouchEventType::ENDED || !sender) return;
  switch (sender->getTag()) {
    case kVideoBtnTag:
      // The reward comes back as "gameContinue" with code 4.
      if (bBtnEnable && shotsMayBeAdded()) CannonHost::current()->requestShotsVideo();
      break;
    case kBuyBtnTag:
      // shotsMayBeAdded is false when there is no host, so its place before the call is what
      // allows current() to be used without a test of its own.
      if (bBtnEnable && shotsMayBeAdded()) CannonHost::current()->openBuyShotsWindow();
      break;
    default:
      changeBubble();
      break;
  }
}

void Cannon::playAddBubbleEffect() {
  if (!videoBtn) return;
  bVideoBtnShaking = true;
  // One round takes 2 + 0.3 + 0.4 + 0.05 + 0.2 = 2.95 seconds, most of it the opening pause.
  videoBtn->runAction(hx::Sequence::create(
      {hx::DelayTime::create(2).get(), hx::ScaleTo::create(0.3f, 1.2f).get(), hx::RotateTo::create(0.1f, 15).get(),
       hx::RotateTo::create(0.1f, -15).get(), hx::RotateTo::create(0.1f, 10).get(),
       hx::RotateTo::create(0.1f, -10).get(), hx::RotateTo::create(0.05f, 0).get(),
       hx::ScaleTo::create(0.2f, 1).get(), hx::CallFunc::create([this] {
         // The loop renews itself only while the button shows. Once hidden, it clears the flag so
         // that setbubbleNum can start it afresh.
         if (videoBtn && videoBtn->isVisible())
           playAddBubbleEffect();
         else
           bVideoBtnShaking = false;
       }).get()}));
}

// Flies the icon from the middle of the screen to the loaded ball. The counter keeps its old
// number until the landing, 0.2 + 0.3 + 0.2 + 0.3 + 0.1 = 1.1 seconds later.
void Cannon::playAddBubbleEffect(int total, int added) {
  MySoundManager::playSoundEffect("sound/flystar.ogg");
  hx::Node* home = addIcon ? addIcon->getParent() : nullptr;
  if (!home || !readyBubble) {
    // Nothing to fly: the counter shows the new number at once.
    setbubbleNum(total);
    return;
  }
  // The icon's parent is the overlay layer, so both ends of the flight are converted into that
  // layer's space.
  const hx::Vec2 centre = home->convertToNodeSpace(VisibleRect::center());
  const hx::Vec2 target = home->convertToNodeSpace(readyBubble->convertToWorldSpace({25, 25}));
  // Also drops the last step of a flight still under way, so its outdated total is never shown.
  addIcon->stopAllActions();
  addIcon->setVisible(true);
  addIcon->setScale(1);
  addIcon->setPosition(centre);
  if (auto* plus = addIcon->getChildByTag<hx::Label>(0)) plus->setString("+" + std::to_string(added));
  // The icon may outlive the cannon on the scene layer; its last step only talks to a living cannon.
  hx::WeakRef<Cannon> self(this);
  // If this is 7 at take-off and a shot raises countSets_ to 8 meanwhile, the landing finds them
  // different and leaves the newer number alone.
  const unsigned setsBefore = countSets_;
  addIcon->runAction(hx::Sequence::create(
      {hx::ScaleTo::create(0.2f, 1.5f).get(), hx::MoveTo::create(0.3f, centre + hx::Vec2(0, 30)).get(),
       hx::DelayTime::create(0.2f).get(), hx::MoveTo::create(0.3f, target).get(), hx::ScaleTo::create(0.1f, 1).get(),
       hx::CallFuncN::create([self, total, setsBefore](hx::Node* icon) {
         icon->setVisible(false);
         Cannon* cannon = self.get();
         if (!cannon) return;
         if (cannon->bubbleNumLabel)
           cannon->bubbleNumLabel->runAction(
               hx::Sequence::create({hx::ScaleTo::create(0.3f, 1.5f).get(), hx::ScaleTo::create(0.2f, 1).get()}));
         // A shot fired while the icon flew has shown the real count already; keep it.
         if (cannon->countSets_ == setsBefore) cannon->setbubbleNum(total);
       }).get()}));
}

// Makes the cannon ready to go on after shots were added. A total below 1 is ignored. Without
// withEffect the counter is not touched here, only the balls.
void Cannon::addBubbleContinue(int total, bool withEffect, int added) {
  if (total < 1) return;
  if (readyBubble) readyBubble->setVisible(true);
  // Read before the effect starts, because playAddBubbleEffect may set the new number at once and
  // the checks below need the old one.
  const int shown = getBubbleCount();
  // An empty cannon's ready ball is the one fired last; it gets a colour still in reach.
  if (shown == 0 && readyBubble) readyBubble->setBubbleColor(BUBBLE_COLOR(drawColour(false)));
  // With one shot or none left there may be no waiting ball, as the last shot is the loaded one;
  // the added shots need one again.
  if (shown <= 1 && !waitBubble) makeWaitBubble(0);
  if (withEffect) playAddBubbleEffect(total, added);
}

// --- the won level ---------------------------------------------------------------------------------------

void Cannon::playSuccessEffect() {
  // The celebration runs in a chain: finale animation, onGrandFinaleComplete, waitBubbleFly, and
  // finishFlyOut, which tells the host. Where a stage cannot be shown it is skipped and the next
  // one called directly, so the chain does not stall there.
  CannonHost* host = CannonHost::current();
  hx::Node* layer = host ? host->effectLayer() : nullptr;
  if (cannonSprite) cannonSprite->setVisible(false);
  if (changeBtn) changeBtn->setVisible(false);
  if (buyBtn) buyBtn->setVisible(false);
  if (videoBtn) videoBtn->setVisible(false);
  if (!layer) {
    waitBubbleFly();
    return;
  }
  scheduleOnce([this](float) { addConfetti(); }, 0.5f, "confetti");
  hx::Ref<hx::ArmatureDisplay> finale = loadCharacter("GrandFinale");
  if (!finale || !finale->hasAnimation("GrandFinale")) {
    // Without its animation the celebration must not hold up the end of the level.
    if (finale) hx::logWarn(kTag, "playSuccessEffect: play/GrandFinale_ske.json has no animation \"GrandFinale\"");
    onGrandFinaleComplete();
    return;
  }
  finale->setPosition(layer->convertToNodeSpace(VisibleRect::center()));
  layer->addChild(finale);
  grandFinale = finale.get();
  grandFinale->setEventsEnabled(true);
  // The finale belongs to the effect layer and may outlast the cannon, so its listener holds a
  // weak reference.
  hx::WeakRef<Cannon> self(this);
  grandFinale->addCompleteListener([self](hx::ArmatureDisplay* d, const std::string&) {
    // Removed first so that the completion starts the fly-out only once.
    d->removeCompleteListeners();
    if (Cannon* cannon = self.get()) cannon->onGrandFinaleComplete();
  });
  grandFinale->play("GrandFinale", 1);
}

void Cannon::onGrandFinaleComplete() {
  // Takes away the confetti, which addConfetti collects under one node of this name.
  if (CannonHost* host = CannonHost::current(); host && host->effectLayer())
    host->effectLayer()->removeChildByName("effectLayer");
  waitBubbleFly();
}

void Cannon::addConfetti() {
  CannonHost* host = CannonHost::current();
  hx::Node* home = host ? host->effectLayer() : nullptr;
  if (!home) return;
  hx::platform::srand(unsigned(hx::platform::time()));
  hx::Ref<hx::Node> layer = hx::Node::create();
  layer->setName("effectLayer");
  layer->setPosition(home->convertToNodeSpace(VisibleRect::center()));
  home->addChild(layer);
  for (int i = 0; i < 30; ++i) {
    // Every number of a piece is drawn before the next piece, picture first, so a seed replays it.
    const int picture = hx::platform::rand() % 4;
    // Start points span x from -350 to 349 and, on the next line, y from 200 to 299, relative to
    // the middle of the screen.
    const float bx = float(hx::platform::rand() % 700 - 350);
    const float by = float(hx::platform::rand() % 100 + 200);
    std::vector<hx::Vec2> stops;
    for (int k = 1; k <= 3; ++k) {
      const int offset = hx::platform::rand() % 100;
      const int sign = hx::platform::rand() % 100 > 50 ? 1 : -1;
      // Each stop is offset from the start x, not from the stop before, so a piece sways without
      // drifting away. The height falls 100 per stop: from 250 to 150, 50 and -50.
      stops.emplace_back(bx + float(sign * offset), by - 100.0f * float(k));
    }
    hx::Ref<hx::Sprite> piece = hx::Sprite::create("play/" + std::to_string(picture) + ".png");
    if (!piece) continue;
    layer->addChild(piece);
    // After 0.1 + 3 x 0.4 + 0.1 = 1.4 seconds a piece has shrunk to nothing, but it stays in the
    // layer until that is removed.
    piece->runAction(hx::Sequence::create({hx::MoveTo::create(0.1f, {bx, by}).get(),
                                           hx::MoveTo::create(0.4f, stops[0]).get(),
                                           hx::MoveTo::create(0.4f, stops[1]).get(),
                                           hx::MoveTo::create(0.4f, stops[2]).get(),
                                           hx::ScaleTo::create(0.1f, 0).get()}));
  }
}

void Cannon::waitBubbleFly() {
  const int b = getBubbleCount();
  if (b < 1) {
    finishFlyOut();
    return;
  }
  // The lead ball is taken off the counter before it flies. With 5 shots the text shows 4, and the
  // lead plus the three balls of the loop below make four landings to bring it to 0.
  showCount(bubbleNumLabel, b - 1);
  // The waiting ball leads the fly-out; when the cannon has none, a ball takes its place, so that
  // some landing always ends the level.
  Bubble* lead = waitBubble;
  if (!lead) {
    if (hx::Ref<Bubble> ball = Bubble::randomBubble()) {
      ball->setScale(kBallScale);
      ball->setPosition(kWaitX, kWaitY);
      ball->setVisible(false);
      addChild(ball);
      lead = ball.get();
    }
  }
  if (!lead) {
    finishFlyOut();
    return;
  }
  BubbleFly(lead, 0);
  // Covers what the lead does not: 5 shots give j = 1 to 3, while 1 or 2 shots give no extra ball
  // at all.
  for (int j = 1; j <= b - 2; ++j) {
    hx::Ref<Bubble> ball = Bubble::randomBubble();
    if (!ball) continue;
    ball->setPosition(kWaitX, kWaitY);
    // Stays hidden until the Show step in BubbleFly, so the balls do not appear on the waiting
    // place before their turn.
    ball->setVisible(false);
    addChild(ball);
    // Starts are 0.1 seconds apart: the ball with j = 3 leaves after 0.3 seconds and lands a
    // second later.
    BubbleFly(ball, 0.1f * float(j));
  }
}

void Cannon::BubbleFly(Bubble* ball, float delay) {
  if (!ball) return;
  const int c = hx::platform::randomInt(-20, 1);
  const int d = hx::platform::randomInt(150, 500);
  // With c = -10 and d = 200 the ball ends 210 to the left and 200 higher, after a single jump of
  // height 500.
  ball->runAction(hx::Sequence::create(
      {hx::DelayTime::create(delay).get(), hx::Show::create().get(),
       hx::JumpBy::create(1.0f, {float(20 * c - 10), float(d)}, float(d + 300), 1).get(),
       hx::CallFuncN::create([this](hx::Node* n) {
         auto* flown = static_cast<Bubble*>(n);
         if (flown == waitBubble) waitBubble = nullptr;  // it is gone once its removal runs
         flown->setScore(kFlyOutScore);
         flown->removeBubbleAction();
         // The count before this landing. From 3 the text goes to 2 and the fly-out continues;
         // from 1 it goes to 0 and the fly-out is over.
         const int v = getBubbleCount();
         showCount(bubbleNumLabel, v - 1);
         if (v <= 1) finishFlyOut();
       }).get()}));
}

void Cannon::finishFlyOut() {
  // The counter cannot go below 0, so only the first landing at 0 or 1 ends the level.
  if (flyOutFinished_) return;
  // Set before the host is told, so neither a later landing nor a call made from within
  // flyOutEnded reports the end twice.
  flyOutFinished_ = true;
  // The cannon has gone: its counter must not stay on the grass.
  if (bubbleNumLabel) bubbleNumLabel->setVisible(false);
  if (CannonHost* host = CannonHost::current()) host->flyOutEnded();
}

// --- touches -----------------------------------------------------------------------------------------------

bool Cannon::bPointInCannon(hx::Vec2 p) const {
  // Tests the strip to the right of the cannon, not the cannon itself, and it has no right-hand
  // limit. With the loaded ball at (360, 200) and a body 160 wide, it holds points with x above
  // 450 and y above 60 up to 230.
  if (!cannonSprite) return false;
  const hx::Vec2 r = getReadyBubblePosition(false);
  const float w = cannonSprite->getContentSize().width;
  return p.y > r.y - 140 && p.y <= r.y + 30 && p.x > r.x + w / 2 + 10;
}

bool Cannon::getTouchCannonState(hx::Vec2 p) const {
  if (!cannonSprite) return false;
  const hx::Vec2 r = getReadyBubblePosition(false);
  const hx::Size s = cannonSprite->getContentSize();
  // A box as wide as the body and half as high, standing on the loaded ball's centre. For a ball
  // at (360, 200) and a body of 160 x 180 it spans x 280 to 440 and y 200 to 290, edges excluded.
  return p.y > r.y && p.y < r.y + s.height / 2 && p.x > r.x - s.width / 2 && p.x < r.x + s.width / 2;
}

bool Cannon::onTouchBegan(hx::Touch* touch, hx::Event*) {
  const hx::Vec2 p = touch->getLocation();
  bTouchChange = bPointInCannon(p);
  bTouchCannon = getTouchCannonState(p);
  // Every touch is claimed, wherever it starts, so that the moved and ended calls follow.
  return true;
}

void Cannon::onTouchMoved(hx::Touch* touch, hx::Event*) {
  // Leaving the strip once cancels the swap for this touch, even if the finger comes back before
  // it lifts.
  if (!bPointInCannon(touch->getLocation())) bTouchChange = false;
}

void Cannon::onTouchEnded(hx::Touch* touch, hx::Event*) {
  if (bPointInCannon(touch->getLocation()) && bTouchChange) changeBubble();
  bTouchChange = false;
}

// --- the aiming line ---------------------------------------------------------------------------------------

void Cannon::rotateCannon(hx::Vec2 d) {
  // Turn the cannon before calling viewAllAimPts: that method converts the traced points into the
  // aim node's space, so turning the node afterwards would swing the finished line off its course.
  aimDirection = d.normalized();
  if (aimNode) aimNode->setRotation(aimAngle(d));
}

void Cannon::initMiaozhunxian() {
  // Builds the line once; later calls, or a call without a cannon body, change nothing.
  if (aimNode || !cannonSprite) return;
  const hx::Size cs = cannonSprite->getContentSize();
  hx::Ref<hx::Node> node = hx::Node::create();
  // The node's origin marks the cannon's mouth, and viewAllAimPts reads it back as such.
  node->setPosition(cs.width / 2, cs.height - 10);
  cannonSprite->addChild(node);
  aimNode = node.get();
  const std::string& picture = pictureOf(int(getReadyBubbleColor()));
  const std::string& fallback = pictureOf(BC_YELLOW);
  aimPts.reserve(kAimDots);
  for (int i = 0; i < kAimDots; ++i) {
    // A ball kind without a picture, or no ball at all, falls back to the yellow dots.
    hx::Ref<hx::Sprite> dot = hx::Sprite::create(picture.empty() ? fallback : picture);
    if (!dot) break;  // the texture cache has logged the picture
    dot->setScale(0.3f);
    dot->setPosition(0, kRestingDotPitch * float(i) + kDotFirst);
    aimNode->addChild(dot);
    aimPts.push_back(dot);
  }
  viewAllAimPts(false);
}

void Cannon::viewAllAimPts(bool show) {
  if (!show) {
    if (bAimMove) {
      unschedule("playAllAimPtsMove");
      bAimMove = false;
    }
    for (size_t i = 0; i < aimPts.size(); ++i) {
      hx::Sprite* dot = aimPts[i].get();
      dot->setVisible(false);
      dot->stopAllActions();
      // Back to the resting column: dots at 10, 60, 110 and so on above the mouth.
      dot->setPosition(0, kRestingDotPitch * float(i) + kDotFirst);
    }
    bAimShow = false;
    if (aimNode) aimNode->setVisible(false);
    return;
  }

  // Drops the corners of the former aim, including points that bTouchBGBubble has added.
  aimPath.clear();
  if (aimPts.size() < 2 || !aimNode) return;
  CannonHost* host = CannonHost::current();
  const int kind = int(getReadyBubbleColor());
  const std::string& picture = pictureOf(kind);
  // With no picture for this kind the texture is null and the dots keep the one they have.
  hx::Texture* texture = picture.empty() ? nullptr : hx::TextureCache::getInstance()->addImage(picture);

  // The line is the flight traced ahead: from the ball's fire point, along the aim, in the board's
  // space where the ball flies, so it turns and ends where the ball will. The first dot keeps its
  // place just above the cannon's mouth.
  const hx::Vec2 fire = getReadyBubblePosition(false);
  const hx::Vec2 mouth = aimNode->convertToWorldSpace({0, 0});
  const hx::Vec2 dir = aimDirection == hx::Vec2(0, 0) ? hx::Vec2(0, 1) : aimDirection;
  if (!std::isfinite(fire.x) || !std::isfinite(fire.y) || !std::isfinite(mouth.x) || !std::isfinite(mouth.y) ||
      !std::isfinite(dir.x) || !std::isfinite(dir.y)) {
    // A broken transform has no line to show.
    viewAllAimPts(false);
    return;
  }
  // Distance along the flight from the fire point to the first dot. At rest the ball sits 36 below
  // the body's top and the mouth 10 below it, so in an unscaled cannon this is 26 plus
  // kAimDotStart.
  const float firstDot = fire.distance(mouth) + board::kAimDotStart;
  // The tracing works in board space, so its points have to come back to the screen before they
  // are placed. Without a host the two spaces are taken as the same.
  auto toScreen = [host](hx::Vec2 p) { return host ? host->toScreen(p) : p; };
  const board::AimLine line = board::layAimLine(
      host ? host->toBoard(fire) : fire, dir, host && host->longAimLine(), kind == BC_ROCKET,
      [host](hx::Vec2 p) { return host && host->shotStopsAt(p); },
      [host](hx::Vec2 p) { return host ? host->landingSpot(p) : p; }, firstDot);
  // Corners are stored in the aim node's space, the one the dots move in, ready for moveAimPt.
  for (const hx::Vec2& corner : line.path) aimPath.push_back(aimNode->convertToNodeSpace(toScreen(corner)));

  for (size_t i = 0; i < aimPts.size(); ++i) {
    hx::Sprite* dot = aimPts[i].get();
    // Flow from the former aim would otherwise carry the dot away from its new place.
    dot->stopAllActions();
    if (texture && dot->getTexture() != texture) dot->setTexture(texture);
    // The dots are filled from the front, so the visible ones form an unbroken run;
    // playAllAimPtsMove relies on this when it stops at the first hidden dot.
    if (i < line.dots.size()) {
      dot->setPosition(aimNode->convertToNodeSpace(toScreen(line.dots[i])));
      dot->setVisible(true);
    } else {
      dot->setPosition(0, board::kAimDotSpacing * float(i) + board::kAimDotStart);
      dot->setVisible(false);
    }
  }

  bAimShow = true;
  // Each new aim restarts the wait, so the dots begin to flow only after the line has been left
  // alone for a while.
  aimMoveWait = aimMoveWaitReset;
  if (!bAimMove) {
    schedule([this](float dt) { playAllAimPtsMove(dt); }, 0.04f, "playAllAimPtsMove");
    bAimMove = true;
  }
  aimNode->setVisible(true);
}

void Cannon::playAllAimPtsMove(float) {
  if (!bAimShow) return;
  // The value before the decrement decides. A wait of 5 returns on four ticks and starts the flow
  // on the fifth, about 0.2 seconds at 0.04 per tick.
  const int before = aimMoveWait--;
  if (before > 1) return;
  for (const hx::Ref<hx::Sprite>& dot : aimPts) {
    if (!dot->isVisible()) break;
    moveAimPt(dot.get());
  }
  // One start is enough, since each dot then keeps itself going through moveAimPt.
  unschedule("playAllAimPtsMove");
  bAimMove = false;
}

void Cannon::moveAimPt(hx::Sprite* dot) {
  if (aimPath.empty() || !dot || !aimNode) return;
  std::vector<hx::Ref<hx::FiniteTimeAction>> steps;
  hx::Vec2 from = dot->getPosition();
  const float dotY = aimNode->convertToWorldSpace(from).y;
  for (const hx::Vec2& corner : aimPath) {
    // Corners level with or below the dot lie behind it on the way up and are skipped. Heights are
    // compared in world space because the aim node itself is turned.
    if (aimNode->convertToWorldSpace(corner).y <= dotY) continue;
    // Time follows from distance, so the speed is the same on each stretch: 150 units take 1.5
    // seconds.
    steps.emplace_back(hx::MoveTo::create(from.distance(corner) / kDotSpeed, corner));
    from = corner;
  }
  steps.emplace_back(hx::CallFuncN::create([this](hx::Node* n) {
    // At the end of the line the dot returns to the mouth and sets out again along whatever
    // aimPath holds by then.
    n->setPosition(0, kDotFirst);
    moveAimPt(static_cast<hx::Sprite*>(n));
  }));
  std::vector<hx::FiniteTimeAction*> raw;
  // The sequence is built from plain pointers, while steps holds the references that keep the
  // actions alive until then.
  for (const auto& s : steps) raw.push_back(s.get());
  dot->runAction(hx::Sequence::create(raw));
}

// Tells whether a shot would stop at the screen point p. The test itself is made in board space. A
// hit also has a side effect: p is appended to aimPath as a further corner for the flowing dots.
bool Cannon::bTouchBGBubble(hx::Vec2 p) {
  CannonHost* host = CannonHost::current();
  if (!host || !aimNode) return false;
  if (!host->shotStopsAt(host->toBoard(p))) return false;
  aimPath.push_back(aimNode->convertToNodeSpace(p));
  return true;
}

bool Cannon::shotsMayBeAdded() const {
  // Shots bought or watched for only help while play can go on; once the shots are out the
  // continue offer is the way on.
  CannonHost* host = CannonHost::current();
  if (!host) return false;
  const int state = host->playState();
  return state == kShotInFlight || state == kWaitingForShot;
}

}  // namespace hexpop
