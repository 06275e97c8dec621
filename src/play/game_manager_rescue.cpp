// The level's goal: the pets held in caged balls. A pet is freed when its ball leaves the board; its
// picture flies to the rescue counter, which counts it on arrival, and the last one starts the
// celebration with 50 points for every shot left.
#include <string>

#include "board/bubble.h"
#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/core/weak_ref.h"
#include "engine/io/log.h"
#include "frame/my_sound_manager.h"
#include "play/cannon.h"
#include "play/game_manager.h"
#include "play/game_scene.h"

namespace hexpop {

namespace {
constexpr const char* kTag = "play";
constexpr double kCageReach = 0.1;  // a cage sits exactly on its pet's ball
constexpr int kGoalBonusPerShot = 50;
// The flight's curve bends with the height of its two ends.
constexpr double kCurveSlope = 0.5000008;
}  // namespace

hx::Sprite* GameManager::getChongWuByPos(hx::Vec2 p, bool remove) {
  for (auto it = chongWuSprites.begin(); it != chongWuSprites.end(); ++it) {
    hx::Sprite* cage = it->get();
    if (!cage || cage->getPosition().distance(p) >= kCageReach) continue;
    if (remove) chongWuSprites.erase(it);  // bubbleBackground still holds the cage until it is freed
    return cage;
  }
  return nullptr;
}

void GameManager::chongWuFree(hx::Sprite* cage) {
  if (!cage) return;
  ++saveChongWuNum;
  // A level lost in this shot (a game-over ball) stays lost: a pet freed by the same clear is
  // counted, but wins nothing.
  if (saveChongWuNum >= tollgateConfig.iCount && gameState != kStateLost) gameState = kStateWon;

  cage->setVisible(false);
  hx::Ref<hx::Sprite> keepCage(cage);
  const hx::Vec2 s = cage->getParent() ? convertToNodeSpace(cage->getParent()->convertToWorldSpace(cage->getPosition()))
                                       : cage->getPosition();
  hx::Ref<hx::Sprite> pet = hx::Sprite::create("ui/jiejiu1.png");
  if (!pet) {
    // The pet still counts; only its flight is missing.
    hx::logWarn(kTag, "chongWuFree: ui/jiejiu1.png cannot be loaded; the pet is counted without its flight");
    cage->removeFromParent();
    addSaveChongWu();
    return;
  }
  const hx::Vec2 e = saveIcon ? saveIcon->getPosition() : s;
  const double x1 = s.x + 0.25 * (e.x - s.x);
  const double x2 = s.x + 0.5 * (e.x - s.x);
  hx::BezierConfig curve;
  curve.controlPoint1 = hx::Vec2(float(x1), float(e.y + kCurveSlope * x1));
  curve.controlPoint2 = hx::Vec2(float(x2), float(s.y + kCurveSlope * x2));
  curve.endPosition = e;

  pet->setPosition(s);
  addChild(pet, 10);
  hx::WeakRef<GameManager> self(this);
  pet->runAction(hx::Sequence::create({hx::ScaleTo::create(0.5f, 1.5f).get(), hx::DelayTime::create(0.4f).get(),
                                       hx::MoveBy::create(0.5f, hx::Vec2(0, -60)).get(),
                                       hx::BezierTo::create(1.0f, curve).get(),
                                       hx::CallFuncN::create([self, keepCage](hx::Node* flown) {
                                         keepCage->removeFromParent();
                                         if (GameManager* gm = self.get()) gm->addSaveChongWu();
                                         flown->removeFromParent();
                                       }).get()}));
}

void GameManager::addSaveChongWu() {
  MySoundManager::playSoundEffect("sound/apple.ogg");
  if (saveIcon)
    saveIcon->runAction(
        hx::Sequence::create({hx::ScaleTo::create(0.5f, 1.5f).get(), hx::ScaleTo::create(0.5f, 1.0f).get()}));
  if (goalLabel) {
    goalLabel->setString(getLevelProgress());
    goalLabel->setTag(saveChongWuNum);
  }
  score += combo * 2 + 8;
  if (scoreLabel) scoreLabel->setString(std::to_string(score));

  // Pets are counted when freed and arrive later, so several of one clear all arrive at the full count.
  if (saveChongWuNum < tollgateConfig.iCount || bGoalReached || gameState == kStateLost) return;
  if (auto* scene = dynamic_cast<GameScene*>(getParent()); scene && !scene->endLevel(GameScene::LevelEnd::Won))
    return;  // a confirmed leave came first
  bGoalReached = true;
  if (setBtn) setBtn->setVisible(false);
  onGoalReached();
  lastBubbleNum = bubbleNum;
  // The fly-out only shows these points; the level-won bookkeeping puts them on the label.
  score += kGoalBonusPerShot * bubbleNum;
  if (cannon) {
    cannon->playSuccessEffect();
  } else {
    addSuccessLayer(false);
  }
}

}  // namespace hexpop
