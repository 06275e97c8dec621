// The boosters in play: a use from stock on the tool bar, the free booster button, the stock labels
// and buy marks, the use counters that the level's reports carry, and the settings button.
#include <string>

#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "frame/bubble_color.h"
#include "frame/game_common_utils.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "frame/my_sound_manager.h"
#include "frame/popup.h"
#include "frame/visible_rect.h"
#include "play/cannon.h"
#include "play/game_manager.h"
#include "play/game_scene.h"
#include "widgets/game_layer_pause.h"
#include "widgets/scene_routes.h"

namespace hexpop {

namespace {
constexpr int kRewardToolBgTag = 999999;
constexpr int kPauseTag = 10;
constexpr int kAimingTutorialLevel = 4;  // the aiming guide runs here, so the line may be bought again
constexpr int kLongLine = 0;

// The ready ball a booster of kind 1..3 makes.
constexpr BUBBLE_COLOR boosterBubble(int kind) { return kind == 1 ? BC_BOMB : kind == 2 ? BC_MORE_COLOR : BC_ROCKET; }
}  // namespace

bool GameManager::boosterBlocked() const {
  if (gameState != kStateWaiting) return true;
  // A ball changed now would be painted over when the reload or the swap lands.
  return getAddBubble() || (cannon && cannon->bChanging);
}

void GameManager::toolBtnCallback(hx::Node* sender, hx::Button::TouchEventType phase) {
  if (phase != hx::Button::TouchEventType::ENDED || !sender) return;
  const int k = sender->getTag();
  if (k < 0 || k >= kToolKinds || boosterBlocked()) return;
  MySoundManager::playSoundEffect("sound/click_btn.ogg");
  const BUBBLE_COLOR ready = cannon ? cannon->getReadyBubbleColor() : BC_NONE;
  if (k == kLongLine) {
    if (bLong && tollgateConfig.level != kAimingTutorialLevel) return;
  } else if (!cannon || ready == boosterBubble(k)) {
    return;
  }
  GlobalParameter* profile = GlobalParameter::getInstance();
  const int stock = profile->getToolNum(k);
  if (stock < 1) {
    if (auto* scene = dynamic_cast<GameScene*>(getParent())) scene->viewShopLayer(2);
    return;
  }
  toolUseNum[k] += 1;
  if (k == kLongLine) {
    bLong = true;
    if (hx::Ref<hx::Sprite> open = hx::Sprite::create("ui/miaozhunxianOpen.png")) {
      open->setPosition(VisibleRect::center());
      addChild(open, 10);
      GameCommonUtils::setMoveNode(open.get(), 0, 50, 1.0, 0.5, 0.5);
    }
  } else {
    cannon->changeReadyBubbleColor(boosterBubble(k));
  }
  if (k <= 2) runToolTutorial(k);
  MySoundManager::playSoundEffect("sound/shiyongdaoju.wav");
  profile->setToolNum(k, stock - 1);
  updateToolNum(k);
}

void GameManager::addOrShowRewardTool(int kind) {
  if (kind < 1 || kind >= kToolKinds) return;
  const hx::Vec2 rightBottom = VisibleRect::rightBottom();
  const hx::Vec2 at(rightBottom.x - 150, rightBottom.y + 65);
  hx::Node* bg = getChildByTag(kRewardToolBgTag);
  if (!bg) {
    if (hx::Ref<hx::Sprite> s = hx::Sprite::create("ui/toolBGMain.png")) {
      s->setPosition(at);
      s->setScale(1.2f);
      addChild(s, 1, kRewardToolBgTag);
      bg = s.get();
    }
  }
  if (bg) bg->setVisible(true);
  const std::string picture = GlobalParameter::getInstance()->getToolImgPath(kind);
  if (!rewardToolBtn) {
    hx::Ref<hx::Button> b = hx::Button::create(picture);
    if (!b) return;
    b->setScale(1.2f);
    b->setPosition(at);
    b->addTouchEventListener([this](hx::Node* s, hx::Button::TouchEventType p) { rewardToolBtnCallback(s, p); });
    addChild(b, 1);
    rewardToolBtn = b.get();
  } else {
    // One free booster at a time, the last offer wins; its picture says which one it is.
    rewardToolBtn->loadTextureNormal(picture);
  }
  rewardToolBtn->setTag(kind);
  rewardToolBtn->setVisible(true);
}

void GameManager::rewardToolBtnCallback(hx::Node* sender, hx::Button::TouchEventType phase) {
  if (phase != hx::Button::TouchEventType::ENDED || !sender) return;
  // In flight, during the reload or the swap, or in the win fly-out the booster would be lost.
  if (boosterBlocked() || !cannon) return;
  MySoundManager::playSoundEffect("sound/click_btn.ogg");
  if (hx::Node* h = hand.get()) h->removeFromParent();
  hand.reset();
  const int k = sender->getTag();
  if (k < 1 || k >= kToolKinds) return;
  toolUseNum[k] += 1;
  cannon->changeReadyBubbleColor(boosterBubble(k));
  sender->setVisible(false);
  if (hx::Node* bg = getChildByTag(kRewardToolBgTag)) bg->setVisible(false);
}

void GameManager::menuSetCallback(hx::Node*, hx::Button::TouchEventType phase) {
  if (phase != hx::Button::TouchEventType::ENDED || !setBtn || getChildByTag(kPauseTag) || bGoalReached) return;
  MySoundManager::playSoundEffect("sound/click_btn.ogg");
  hx::Ref<GameLayerPause> strip = GameLayerPause::create(setBtn->getPosition(), true, true,
                                                         {&GameManager::leaveLevel, &GameManager::claimLeave});
  if (!strip) return;
  setBtn->setVisible(false);
  addChild(strip, 100, kPauseTag);
}

bool GameManager::claimLeave() {
  GameManager* gm = GameManager::getInstance();
  auto* scene = gm ? dynamic_cast<GameScene*>(gm->getParent()) : nullptr;
  return !scene || scene->endLevel(GameScene::LevelEnd::Left);
}

void GameManager::leaveLevel() {
  // The leave has been claimed (claimLeave): no win or loss came before it, none is recorded after.
  GameManager* gm = GameManager::getInstance();
  if (gm) {
    GameHelper::getInstance()->failLevel(gm->tollgateConfig.level, 1, gm->lastBubbleNum, gm->getUsedTools(), gm->bFired,
                                         gm->getLevelProgress());
  }
  SceneFlow::toMap(0);
}

void GameManager::onGoalReached() {
  if (auto* strip = getChildByTag<GameLayerPause>(kPauseTag)) strip->close();
  if (auto* scene = dynamic_cast<GameScene*>(getParent())) {
    if (Popup* shop = scene->popups().find<Popup>(GameScene::kBuyBubbleSlot)) shop->close();
  }
}

void GameManager::updateToolNum(int kind) {
  if (kind < 0 || kind >= kToolKinds) return;
  const int stock = GlobalParameter::getInstance()->getToolNum(kind);
  if (hx::Label* label = toolNumLabels[kind].get()) label->setString(std::to_string(stock));
  if (hx::Sprite* mark = toolShopMarks[kind].get()) mark->setVisible(stock <= 0);
}

std::string GameManager::getUsedTools() const { return usedToolsText(toolUseNum, addedBubbleNum); }

}  // namespace hexpop
