/*
 * Builds the level-complete popup and carries the player from the win to the map. init lays out
 * the panel and schedules the star flight; the gold line comes from showStarReward, which init
 * does not call, and without it rewardGold stays 0. Leaving runs in one direction: menuCallback
 * fixes targetLevel, shows the coin when there is a reward, then delayToNext may put an
 * interstitial in between before the curtain leads to backChooseLevel, which reads targetLevel. A
 * rewarded video changes this path, since asking for one already cancels the interstitial.
 */
#include "play/game_success_layer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/gfx/scale9_sprite.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "frame/localized_strings.h"
#include "frame/my_sound_manager.h"
#include "frame/visible_rect.h"
#include "widgets/scene_routes.h"


namespace hexpop {

namespace {

constexpr const char* kTag = "success";
const hx::Color4B kScoreText(79, 51, 20, 255);
const hx::Color4B kScoreOutline(250, 245, 209, 255);

// Returns null when the label cannot be made, so callers test the result before placing it.
hx::Ref<hx::Label> scoreStyleLabel(const std::string& text, float size) {
  hx::Ref<hx::Label> label = GameCommonUtils::createGameLabel(text, size, false);
  if (!label) return nullptr;
  label->setTextColor(kScoreText);
  label->enableOutline(kScoreOutline, 3);
  return label;
}

}  // namespace

hx::Ref<GameSuccessLayer> GameSuccessLayer::create(const LevelResult& result, Handlers handlers) {
  return hx::createNode<GameSuccessLayer>(result, std::move(handlers));
}

bool GameSuccessLayer::init(const LevelResult& result, Handlers handlers) {
  result_ = result;
  handlers_ = std::move(handlers);
  setName("successLayer");
  GameHelper::getInstance()->changeScene(13);
  addBlocker();
  // Without the panel there is nothing to leave by; the caller goes straight on to the map.
  hx::Node* panel = addFramePanel("ui/bigPubFrame.png", {508, 680});
  if (!panel) return false;
  const float W = 508, H = 680;
  GlobalParameter* profile = GlobalParameter::getInstance();
  const int level = result_.level;

  // In panel units the slots are (127, 470), (254, 490) and (381, 470): the middle one sits 20
  // higher and the outer two lean 30 degrees to either side.
  const hx::Vec2 slots[3] = {{W / 4, H - 210}, {W / 2, H - 190}, {3 * W / 4, H - 210}};
  const float turns[3] = {-30, 0, 30};
  for (int i = 0; i < 3; ++i) {
    hx::Ref<hx::Sprite> slot = hx::Sprite::create("ui/bigStar0.png");
    if (slot) {
      slot->setPosition(slots[i]);
      slot->setRotation(turns[i]);
      panel->addChild(slot);
    }
    // The flying stars are children of this layer, not of the panel, so each slot is converted
    // through world space into the layer's coordinates. This happens even when the slot picture is
    // missing, so the star still has a place to land.
    starPositions[i] = convertToNodeSpace(panel->convertToWorldSpace(slots[i]));
  }

  if (hx::Ref<hx::Label> s = scoreStyleLabel(std::to_string(result_.score), 70)) {
    s->setPosition(W / 2, H / 2 + 50);
    panel->addChild(s);
  }
  if (hx::Ref<hx::Sprite> line = hx::Sprite::create("ui/line.png")) {
    line->setPosition(W / 2, 350);
    panel->addChild(line);
  }
  const std::string best = LocalizedStrings::getStringByKey("bestScore") + std::to_string(profile->getBestScore(level));
  if (hx::Ref<hx::Label> b = GameCommonUtils::createGameLabel(best, 31, false)) {
    b->setPosition(W / 2, 300);
    panel->addChild(b);
  }
  const std::string title = LocalizedStrings::format(LocalizedStrings::getStringByKey("guanKa"), level);
  if (hx::Ref<hx::Label> t = GameCommonUtils::createGameLabel(title, 53, true)) {
    t->setPosition(W / 2, H - 60);
    t->setColor({255, 255, 0});
    panel->addChild(t);
  }
  // Both ways out share one callback, which tells them apart by the button's tag.
  auto leave = [this](hx::Button* b) { menuCallback(b); };
  addButton("ui/closeBtn.png", {W - 30, H - 30}, kCloseTag, Tap::Ends, Click::Before, leave);
  // Placed 120 left of the centre to leave room for the video button that showStarReward adds on
  // the right.
  nextBtn = addButton("ui/NextLevel.png", {W / 2 - 120, 120}, kNextTag, Tap::Ends, Click::Before, leave);

  // The profile's stars come from this win; anything outside 0..3 would miss the three slots.
  starNum = std::clamp(result_.stars, 0, 3);
  // The half-second delay comes before the first star; addStarEffect reads starNum and
  // starPositions, so both are filled by then.
  scheduleOnce([this](float) { addStarEffect(); }, 0.5f, "addStarEffect");
  return true;
}

// Both star counts are ignored: the reward starts at kBaseReward whatever the stars. Nothing is
// stored here, only shown and remembered in rewardGold.
void GameSuccessLayer::showStarReward(int, int) {
  hx::Node* panel = getPanel();
  if (!panel) return;
  const float W = panel->getContentSize().width;
  rewardGold = 0;
  if (hx::Ref<hx::Sprite> coin = hx::Sprite::create("ui/jiemian_jinbi.png")) {
    coin->setScale(0.8f);
    coin->setPosition(W / 2 - 30, 230);
    panel->addChild(coin);
  }
  if (hx::Ref<hx::Label> label = scoreStyleLabel("+" + std::to_string(kBaseReward), 41)) {
    label->setPosition(W / 2 + 30, 230);
    label->setName("rewardGold");
    panel->addChild(label);
    rewardLabel = label.get();
  }
  // The video request may be refused or abandoned, so it never ends the screen's business.
  videoBtn = addButton("ui/CLAIMBtn.png", {W / 2 + 100, 120}, 0, Tap::Stays, Click::Before,
                       [this](hx::Button*) { getRewardGoldVideo(); });
  if (hx::Button* v = videoBtn.get()) v->setName("videoBtn");
  const bool videoReady = GameHelper::getInstance()->isEnableShowAD();
  // With no video ready, or once the screen has ended, the button is left in place but disabled,
  // and it does not pulse below.
  if (hx::Button* v = videoBtn.get()) v->setEnabled(videoReady && !hasEnded());
  events::listen(this, events::goldRewardVideo, [this] { onRewardVideo(); });
  rewardGold = kBaseReward;
  if (hx::Button* v = videoBtn.get(); v && v->isEnabled()) {
    v->runAction(hx::RepeatForever::create(
        hx::Sequence::create({hx::ScaleTo::create(0.5f, 1.2f), hx::ScaleTo::create(0.5f, 1.0f)})));
  }
}

// bVideoTried is set on asking, not on being paid, so an abandoned video also spares the player
// the interstitial in delayToNext. Disabling the button keeps it from asking a second time.
void GameSuccessLayer::getRewardGoldVideo() {
  bVideoTried = true;
  if (hx::Button* v = videoBtn.get()) {
    v->stopAllActions();
    v->setEnabled(false);
  }
  GameHelper::getInstance()->showShiPinGuangGao(14);
}

void GameSuccessLayer::onRewardVideo() {
  // The event may come more than once; the flag keeps the 100 gold below from being added again.
  if (bVideoRewarded) return;
  bVideoRewarded = true;
  const float W = getPanel() ? getPanel()->getContentSize().width : 508;
  if (hx::Button* v = videoBtn.get()) v->setVisible(false);
  if (hx::Label* label = rewardLabel.get()) {
    label->setString("+" + std::to_string(kVideoReward));
    label->setPosition(W / 2 + 40, 230);
  }
  rewardGold = kVideoReward;
  // The video button is hidden now, so Next moves from the left to the middle of the panel.
  if (hx::Button* n = nextBtn.get()) n->setPosition(W / 2, 120);
  // The 25 were stored with the level's result; the video's part is stored the moment it is earned.
  GlobalParameter::getInstance()->addTotalGoldNum(kVideoReward - kBaseReward);
}

// Each star starts hidden, five times its size and 300 above the screen centre. Its rotation of 30
// * i - 30 gives -30, 0 and 30, matching the slot it lands in. starNum is at most 3, which keeps
// the index inside starPositions.
void GameSuccessLayer::addStarEffect() {
  const hx::Vec2 centre = convertToNodeSpace(VisibleRect::center());
  for (int i = 0; i < starNum; ++i) {
    hx::Ref<hx::Sprite> star = hx::Sprite::create("ui/bigStar1.png");
    if (!star) continue;
    star->setPosition(centre.x, centre.y + 300);
    star->setRotation(30.0f * float(i) - 30);
    star->setScale(5);
    star->setVisible(false);
    addChild(star, 1);
    const std::string sound = "sound/s_goalStar" + std::to_string(i + 1) + ".ogg";
    // The wait and the flight both use half-second steps, so a star sets off as the one before it
    // lands. The third waits 1.0 s, appears with its sound, and lands at 1.5 s.
    star->runAction(hx::Sequence::create({
        hx::DelayTime::create(0.5f * float(i)),
        hx::CallFuncN::create([sound](hx::Node* n) {
          n->setVisible(true);
          MySoundManager::playSoundEffect(sound);
        }),
        hx::Spawn::create({hx::ScaleTo::create(0.5f, 1.0f), hx::MoveTo::create(0.5f, starPositions[i])}),
    }));
  }
}

void GameSuccessLayer::menuCallback(hx::Button* sender) {
  const int level = result_.level;
  targetLevel = 0;
  // After level 12 this gives 13; at kLastLevel there is no next one, so 400 stays 400. The close
  // button keeps the 0 set above.
  if (sender->getTag() == kNextTag) targetLevel = level < kLastLevel ? level + 1 : level;
  if (hx::Button* v = videoBtn.get()) v->stopAllActions();

  // No reward was shown, so there is no coin to wait for.
  if (rewardGold < 1) {
    delayToNext();
    return;
  }
  hx::Label* label = rewardLabel.get();
  // The coin leaves from beside the reward text, or from the screen centre if that label is gone.
  const hx::Vec2 from = label ? label->convertToWorldSpace({-60, 30}) : VisibleRect::center();
  // The gold is stored already (the 25 with the level's result, the video's part when it came): the
  // coin only shows it arriving.
  if (handlers_.payGold) handlers_.payGold(from, 0);
  // Leaves the coin 1.5 s to be seen before the screen moves on.
  scheduleOnce([this](float) { delayToNext(); }, 1.5f, "delayToNext");
}

void GameSuccessLayer::delayToNext() {
  auto curtain = [this] { SceneFlow::afterCurtain(this, [this] { backChooseLevel(); }); };
  hx::Node* host = getParent();
  // The interstitial is skipped after a video request, while the unlocked level is 5 or lower, and
  // when there is no parent to carry the wait layer.
  if (bVideoTried || GlobalParameter::getInstance()->getUnLockLevel() <= 5 || !host) {
    curtain();
    return;
  }
  // A short wait with a turning icon, then the interstitial, then on as usual.
  hx::Ref<hx::Layer> wait = hx::Layer::create();
  if (hx::Ref<hx::Button> dimmer = GameCommonUtils::getFullScreenButton()) {
    dimmer->setPosition(VisibleRect::center());
    wait->addChild(dimmer);
  }
  hx::Ref<hx::Node> icon = hx::Sprite::create("ui/LoadingIcon.png");
  // The action that leads onwards runs on this icon, so an empty node replaces a missing picture;
  // without it the player would stay on the wait layer.
  if (!icon) icon = hx::Node::create();
  icon->setPosition(VisibleRect::center());
  wait->addChild(icon);
  host->addChild(wait, 30);
  hx::Layer* waitLayer = wait.get();
  icon->runAction(hx::Sequence::create({hx::RotateTo::create(0.5f, 180), hx::CallFunc::create([waitLayer, curtain] {
                                          waitLayer->removeFromParent();
                                          GameHelper::getInstance()->showChaPingGuangGao(0);
                                          curtain();
                                        })}));
}

// Last step of leaving; targetLevel was fixed in menuCallback, well before the curtain.
void GameSuccessLayer::backChooseLevel() {
  // The map opens the lucky wheel on arrival when the win rules say so.
  SceneFlow::toMap(MapArrival{targetLevel, true});
}

}  // namespace hexpop
