/*
 * Runs the reward chest inside a popup, from the touch to the two tools it gives.
 * openBaoxiangCallback shows a lock message on early levels, asks the host for a video, or opens
 * the chest directly; the openBox event takes the other way in, through onOpenBox, and both end in
 * openBoxEffect. The flags enabled_, videoRequested_, opening_ and bBoxOpened hold back repeated
 * touches and answers. The chest has to sit somewhere below a Popup whose parent is the map,
 * because rewards go on that popup and the guides, hand and message on the map.
 */
#include "meta/treasure_chest.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/armature_display.h"
#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/gfx/label.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"
#include "frame/game_common_utils.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "frame/localized_strings.h"
#include "frame/my_sound_manager.h"
#include "frame/popup.h"
#include "frame/visible_rect.h"
#include "meta/level_choose_scene.h"
#include "widgets/change_hand.h"
#include "widgets/game_leader_layer.h"
#include "widgets/message_box.h"

namespace hexpop {

namespace {
constexpr const char* kTag = "chest";
}

bool TreasureChest::init(int level) {
  level_ = level;
  setName("treasureChest");
  setAnchorPoint({0, 0});
  setContentSize({400, 400});
  GlobalParameter* profile = GlobalParameter::getInstance();
  // Skeleton and texture are loaded under the name "BubbleBOX", which the display below is built
  // from, so both loads come first.
  profile->loadDragonArmatureData("play/BubbleBOX_ske.json", "BubbleBOX");
  profile->loadDragonTexture("play/BubbleBOX_tex.json", "BubbleBOX");
  // A missing chest leaves the popup usable: the level can still be started.
  if (hx::Ref<hx::ArmatureDisplay> box = profile->buildDragonArmatureDisplay("Armature", "BubbleBOX", "")) {
    box->setPosition(0, -100);
    box->setTag(5);
    addChild(box);
    box->play("Idle", -1);
    boxArmature = box.get();
  }
  if (hx::Ref<hx::Sprite> icon = hx::Sprite::create(level < kFirstOpenLevel ? "ui/lock.png" : "ui/adIcon.png")) {
    icon->setPosition(0, -20);
    icon->setName("chestIcon");
    addChild(icon);
    boxIcon = icon.get();
  }

  hx::Ref<hx::EventListenerTouchOneByOne> touch = hx::EventListenerTouchOneByOne::create();
  // Touches are not swallowed, since this listener claims them wherever they land and the popup's
  // own buttons must still get theirs.
  touch->setSwallowTouches(false);
  touch->onTouchBegan = [this](hx::Touch* t, hx::Event* e) { return baoxiangClickCallback(t, e); };
  touch->onTouchMoved = [this](hx::Touch* t, hx::Event* e) { baoxiangClickCallback(t, e); };
  touch->onTouchEnded = [this](hx::Touch* t, hx::Event* e) { openBaoxiangCallback(t, e); };
  hx::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
  // Bound to the chest: an answer that comes after its popup closed finds nobody.
  events::listen(this, events::openBox, [this] { onOpenBox(); });
  return true;
}

void TreasureChest::onEnter() {
  hx::Node::onEnter();
  // The guide and the hand go on the map, which the chest reaches only once its popup is shown.
  if (guidesShown_ || level_ < kFirstOpenLevel) return;
  // A node can enter the scene more than once; the flag keeps the guide and the hand to the first
  // time.
  guidesShown_ = true;
  GlobalParameter* profile = GlobalParameter::getInstance();
  if (level_ == kFirstOpenLevel && !profile->getRewardBoxLeader()) showClickBoxGuide();
  // A best score below 1 means no score is recorded for the level yet.
  if ((level_ == 7 || level_ == 8) && profile->getBestScore(level_) < 1) showHand();
}

// Accepts a touch anywhere, because the listener hears of its end only if the beginning was
// accepted. Whether it hit the chest is tested when the finger lifts.
bool TreasureChest::baoxiangClickCallback(hx::Touch*, hx::Event*) { return true; }

// Tries the drawn animation, then the icon, then the chest's own origin, and gives world
// coordinates. Bounds with origin (-50, 20) and size 100 x 80 have their middle at (0, 60) before
// the conversion.
hx::Vec2 TreasureChest::chestCentre() const {
  if (hx::ArmatureDisplay* box = boxArmature.get()) {
    const hx::Rect r = box->getArmatureBounds();
    if (r.size.width > 0 && r.size.height > 0)
      return box->convertToWorldSpace({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
  }
  if (hx::Sprite* icon = boxIcon.get()) return icon->convertToWorldSpaceAR({0, 0});
  return convertToWorldSpace({0, 0});
}

// Falls back from animation to icon as chestCentre does, but with neither of them no touch counts
// as a hit.
bool TreasureChest::hitsChest(hx::Vec2 world) const {
  // The chest is drawn on the box's left edge and below it, so the box itself is no guide; what
  // counts is where the animation (or, without it, the icon) is drawn, whatever the screen's shape.
  if (hx::ArmatureDisplay* box = boxArmature.get()) {
    const hx::Rect r = box->getArmatureBounds();
    // The bounds are in the animation's own space, so the touch is brought there instead of moving
    // the bounds to the world.
    if (r.size.width > 0 && r.size.height > 0) return r.containsPoint(box->convertToNodeSpace(world));
  }
  if (hx::Sprite* icon = boxIcon.get()) {
    const hx::Size s = icon->getContentSize();
    return hx::Rect(0, 0, s.width, s.height).containsPoint(icon->convertToNodeSpace(world));
  }
  return false;
}

void TreasureChest::openBaoxiangCallback(hx::Touch* touch, hx::Event*) {
  if (!enabled_ || !touch || !hitsChest(touch->getLocation())) return;
  // Only an openable level stops here once opened; on a locked one another touch shows the message
  // again.
  if (level_ >= kFirstOpenLevel && (bBoxOpened || opening_)) return;
  if (hx::Node* h = hand.get()) h->removeFromParent();
  hand.reset();
  if (level_ < kFirstOpenLevel) {
    // Marks a locked chest as done, so an openBox event arriving later does not open it.
    bBoxOpened = true;
    MySoundManager::playSoundEffect("sound/click_btn.ogg");
    showLockMessage();
    return;
  }
  GameHelper* helper = GameHelper::getInstance();
  // The newest unlocked level decides, not the level of this popup: replaying an early level can
  // still ask for a video. If the host has none to show, the chest opens without one.
  if (GlobalParameter::getInstance()->getUnLockLevel() >= kFirstVideoLevel && helper->isEnableShowAD()) {
    // One request per popup: a second touch while the video plays would only queue another one.
    if (videoRequested_) return;
    videoRequested_ = true;
    helper->showShiPinGuangGao(kVideoCode);
    return;
  }
  openBoxEffect();
}

void TreasureChest::onOpenBox() {
  if (!enabled_ || bBoxOpened || opening_) return;
  // Set at once because bBoxOpened turns true only when openBoxEffect runs, 0.2 seconds later.
  // Until then this flag turns away a second event or touch.
  opening_ = true;
  runAction(hx::Sequence::create({hx::DelayTime::create(0.2f).get(), hx::CallFunc::create([this] { openBoxEffect(); }).get()}));
}

void TreasureChest::openBoxEffect() {
  hx::Node* layer = popupLayer();
  // With no popup above the chest nothing is given and bBoxOpened stays false.
  if (bBoxOpened || !layer) return;
  bBoxOpened = true;
  MySoundManager::playSoundEffect("sound/baoxiang.ogg");
  if (hx::Sprite* icon = boxIcon.get()) icon->setVisible(false);
  if (hx::ArmatureDisplay* box = boxArmature.get()) box->play("Open", 1);

  const hx::Vec2 center = VisibleRect::center();
  hx::Ref<hx::ParticleSystemQuad> burst = hx::ParticleSystemQuad::create("ui/star.plist");
  if (burst) {
    burst->setPosition(center + hx::Vec2(0, 100));
    burst->setName("chestBurst");
    layer->addChild(burst, 5);
    boxParticle = burst.get();
  }
  // The second reward is drawn from kinds 1 to m: kind 1 up to level 9, 1 or 2 on levels 10 to 18,
  // 1 to 3 from level 19. The first is kind 0.
  const int m = level_ <= 9 ? 1 : level_ <= 18 ? 2 : 3;
  std::vector<int> kinds = {0, hx::platform::randomInt(1, m)};
  GlobalParameter* profile = GlobalParameter::getInstance();
  for (int i = 0; i < 2; ++i) {
    // x is where a reward appears and d how far it jumps sideways: -75 by -10 ends at -85, and 65
    // by 30 ends at 95. The backing is placed at the end point from the start.
    const float x = float(-75 + 140 * i), d = float(-10 + 40 * i);
    hx::Ref<hx::Sprite> back = hx::Sprite::create("ui/toolbg1.png");
    if (back) {
      back->setVisible(false);
      back->setPosition(center + hx::Vec2(x + d, 120));
      layer->addChild(back, 6);
    }
    hx::Ref<hx::Sprite> tool = hx::Sprite::create(profile->getToolImgPath(kinds[size_t(i)]));
    if (!tool) continue;
    tool->setVisible(false);
    tool->setPosition(center + hx::Vec2(x, 120));
    tool->setScale(1.5f);
    tool->setName("chestReward" + std::to_string(i));
    // The reward carries its name, under its picture (the picture's scale undone).
    if (hx::Ref<hx::Label> name = GameCommonUtils::createGameLabel(profile->getToolName(kinds[size_t(i)]), 26, true)) {
      name->setScale(1 / tool->getScale());
      name->setPosition(tool->getContentSize().width / 2, -8);
      name->setName("chestRewardName" + std::to_string(i));
      tool->addChild(name);
    }
    layer->addChild(tool, 7);
    // Held weakly, as the callback runs later and the backing may be gone by then, or may not have
    // loaded at all.
    hx::WeakRef<hx::Sprite> backing = back.get();
    // Hidden for 0.8 seconds, the reward then appears with its backing and hops 100 units high
    // onto it in half a second.
    tool->runAction(hx::Sequence::create({hx::DelayTime::create(0.8f).get(), hx::Show::create().get(),
                                          hx::CallFunc::create([backing] {
                                            if (hx::Sprite* b = backing.get()) b->setVisible(true);
                                          }).get(),
                                          hx::JumpBy::create(0.5f, {d, 0}, 100, 1).get()}));
  }
  // Recorded in this same call, before the reveal has played, and with both kinds even if a
  // picture was missing.
  profile->setRewardTools(kinds);

  if (level_ == kFirstOpenLevel && !profile->getRewardBoxLeader()) {
    // The delay runs on the burst when there is one, otherwise on the chest. The burst belongs to
    // the popup and may outlast the chest, hence the weak reference; the profile's flag is asked
    // again because a second has passed.
    hx::Node* after = boxParticle.get() ? static_cast<hx::Node*>(boxParticle.get()) : this;
    hx::WeakRef<TreasureChest> self = this;
    after->runAction(hx::Sequence::create({hx::DelayTime::create(1.0f).get(), hx::CallFunc::create([self] {
                                             TreasureChest* chest = self.get();
                                             if (chest && !GlobalParameter::getInstance()->getRewardBoxLeader())
                                               chest->showUseBoxRewardsGuide();
                                           }).get()}));
  }
}

// Climbs from the parent to the nearest Popup. Null while the chest is in none, and callers then
// do nothing.
hx::Node* TreasureChest::popupLayer() const {
  for (hx::Node* n = getParent(); n; n = n->getParent())
    if (dynamic_cast<Popup*>(n)) return n;
  return nullptr;
}

void TreasureChest::showLockMessage() {
  hx::Node* layer = popupLayer();
  hx::Node* map = layer ? layer->getParent() : nullptr;
  if (!map) return;
  // Takes down the earlier message first, so repeated touches do not stack boxes on the map.
  if (hx::Node* old = messageBox.get()) old->removeFromParent();
  // The box outlives the popup on the map: its buttons know only the box.
  auto box = std::make_shared<hx::WeakRef<hx::Node>>();
  // The handler is needed to build the message, so it shares a reference that is filled in only
  // after the message exists.
  auto closeBox = [box](hx::Node*, hx::Button::TouchEventType type) {
    if (type != hx::Button::TouchEventType::ENDED) return;
    MySoundManager::playSoundEffect("sound/click_btn.ogg");
    if (hx::Node* b = box->get()) b->removeFromParent();
  };
  hx::Ref<hx::Layer> message =
      MessageBox::viewPubMessageBox("", LocalizedStrings::getStringByKey("boxOpen"), closeBox, closeBox, true);
  if (!message) return;
  message->setName("chestMessage");
  map->addChild(message, LevelChooseScene::kSecondPopupZ);  // over the entry popup
  *box = message.get();
  messageBox = message.get();
}

// Null also when the popup lies on something other than a LevelChooseScene; the guides and the
// hand are then left out.
LevelChooseScene* TreasureChest::map() const {
  hx::Node* layer = popupLayer();
  return layer ? dynamic_cast<LevelChooseScene*>(layer->getParent()) : nullptr;
}

void TreasureChest::showGuide(double radius, hx::Vec2 hole, const char* textKey, hx::Vec2 textPos) {
  LevelChooseScene* scene = map();
  if (!scene) return;
  scene->popups().open(LevelChooseScene::kLeaderSlot,
                       GameLeaderLayer::create(radius, hole, LocalizedStrings::getStringByKey(textKey), textPos), 100);
}

void TreasureChest::showClickBoxGuide() {
  const hx::Vec2 center = VisibleRect::center();
  // The text goes under the entry popup: above it would lie on the popup's title.
  showGuide(150, center + hx::Vec2(10, 140), "clickBox", center + hx::Vec2(0, -340));
}

void TreasureChest::showUseBoxRewardsGuide() {
  showGuide(-1, {0, 0}, "useBoxRewards", VisibleRect::center() + hx::Vec2(0, -340));
}

// Both the chest and the map keep a reference to the hand, so either can take it away.
void TreasureChest::showHand() {
  LevelChooseScene* scene = map();
  if (!scene) return;
  hx::Ref<ChangeHand> h = ChangeHand::createHand();
  if (!h) return;
  h->setPosition(VisibleRect::center() + hx::Vec2(10, 70));
  scene->addChild(h, LevelChooseScene::kSecondPopupZ);  // over the entry popup it points into
  // The map forgets and removes it when the popup closes; the chest when it is touched.
  hand = h.get();
  scene->hand = h.get();
}

}  // namespace hexpop
