// The play loop: the flight of a fired ball, the order in which its landing is resolved, the check
// after each shot, and what a won level records. Background decoration runs here too.
#include <string>

#include "board/bubble.h"
#include "board/level_play.h"
#include "board/shot_path.h"
#include "engine/core/director.h"
#include "engine/core/scheduler.h"
#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/io/platform.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "frame/my_sound_manager.h"
#include "play/cannon.h"
#include "play/game_manager.h"
#include "play/game_scene.h"
#include "play/game_success_layer.h"

namespace hexpop {

namespace {
}  // namespace

void GameManager::update(float) {
  if (!flyBubble) {
    unscheduleUpdate();
    return;
  }
  const hx::Vec2 p = flyBubble->getPosition();
  if (int(flyBubble->getBubbleColor()) == BC_ROCKET) {
    // The rocket flies straight through the walls' reach and burns what it meets; it never lands.
    const hx::Vec2 next = p + flyDir * board::kFlightStep;
    flyBubble->setPosition(next);
    rocketCollision(next);
    return;
  }
  const float dirX = flyDir.x;
  const hx::Vec2 next = board::flightStep(p, flyDir);
  if ((dirX < 0) != (flyDir.x < 0)) MySoundManager::playSoundEffect("sound/wall.ogg");  // off a side wall
  flyBubble->setPosition(next);
  Bubble* hit = nullptr;
  if (!isCollision(next, hit, false, true)) return;
  landBubble();
}

void GameManager::landBubble() {
  flyDir = {0, 0};
  unscheduleUpdate();
  adjustBubblePosition();
  addBubbleShake();

  if (bTouchColor(BC_OVER)) {
    OnTouchOver();
    flyBubble = nullptr;
    return;
  }
  const bool cleared = execClearBubble(flyBubble);
  bool stabbed = false, fell = false;
  if (!cleared) {
    stabbed = bTouchColor(BC_HEDGEHOG);
    if (stabbed) {
      delBubbleByIndex(flyBubble->getRowIndex(), flyBubble->getColumnIndex());
      flyBubble->stabClear();
    }
    if (bNeedCheckFall) {
      std::vector<RowCol> falling = checkFallBubble();
      addGetScoreEffect(0, int(falling.size()));
      fell = FallBubble(falling);
      bNeedCheckFall = false;
    }
  }
  Bubble* changer = nullptr;
  if (bTouchColorRange(BC_ROW_0, BC_ROW_5, changer) && changer) {
    const int colour = int(changer->getBubbleColor()) - BC_ROW_0;
    changer->setBubbleColor(BUBBLE_COLOR(colour));
    auto row = bubbleMap.find(changer->getRowIndex());
    if (row != bubbleMap.end())
      for (auto& [column, ball] : row->second)
        if (ball) ball->setBubbleColor(BUBBLE_COLOR(colour));
  }
  if (!stabbed && gameState != kStateLost) {
    if (!cleared && !fell) {
      MySoundManager::playSoundEffect("sound/tan.ogg");
      const int kind = int(flyBubble->getBubbleColor());
      if (kind <= BC_ORANGE) addColor(kind);
    } else if (fell) {
      refreshAllColor();
    }
  }
  // A clear that is still bursting closes the shot itself when its last wave is gone; one with no
  // wave left to burst closes it now, with the look for balls left hanging.
  if (!cleared) {
    BubbleFixed();
    clearBubbleMaxIndex = -1;
  } else if (clearBubbleMaxIndex < 0) {
    clearFinish();
  }
  // The landed ball belongs to the board now (and may already be bursting): no longer the shot.
  flyBubble = nullptr;
}

void GameManager::BGameSuccess(float) {
  if (gameState == kStateWon) {
    MySoundManager::playSoundEffect("sound/victory.ogg");
    FallBubble(getCurBubbleRowCol());
    return;
  }
  if (bubbleNum == 0) {
    if (saveChongWuNum >= tollgateConfig.iCount) return;  // the last pet is on its way: the win is under way
    gameState = kStateLost;
    if (auto* scene = dynamic_cast<GameScene*>(getParent())) scene->viewContinueLayer();
    return;
  }
  if (bubbleNum < 0) return;
  if (cannon) cannon->changeWaitToReady(bubbleNum > 1);
  checkChangeBubbleLeader();
}

void GameManager::addSuccessLayer(bool afterReward) {
  hx::Director::getInstance()->getScheduler()->setTimeScale(1.0f);  // a hurried win ends here
  GlobalParameter* profile = GlobalParameter::getInstance();
  const int level = tollgateConfig.level;
  if (setBtn) setBtn->setVisible(true);
  if (!afterReward) {
    if (auto notice = board::rewardNoticeFor(profile->getLeaderStep(), level))
      if (openRewardNotice(notice->toolKind, notice->count)) return;  // it records the win when closed
  }
  if (scoreLabel) scoreLabel->setString(std::to_string(score));
  // Score, stars, the next level and the life given back are one result: stored all or nothing.
  GlobalParameter::Transaction result;
  profile->setBestScore(level, score);

  const int stars = board::starsForWin(bubbleNum, continueNum);
  const int oldStar = profile->getTollgateStar(level);
  profile->setTollgateStar(level, stars);
  profile->setUnlockLevel(level + 1);
  // The level-complete screen's reward, stored with the win: leaving the game there loses nothing.
  profile->addTotalGoldNum(GameSuccessLayer::kBaseReward);

  if (auto* scene = dynamic_cast<GameScene*>(getParent())) scene->viewSuccessLayer({level, score, stars}, oldStar);

  const int step = profile->getLeaderStep();
  const int next = board::leaderStepAfterWin(step, level);
  if (next != step) profile->setLeaderStep(next);
  if (board::winMarksRewardBoxLeader(level, profile->getRewardBoxLeader())) profile->setRewardBoxLeader(true);
}

std::string GameManager::getLevelProgress() const { return progressText(saveChongWuNum, tollgateConfig.iCount); }

void GameManager::playStarEffect(float) {
  if (!starEff1 || !starEff2 || !liuxing) return;
  // Each sparkle, once lit, dims both again.
  hx::Sprite* a = starEff1;
  hx::Sprite* b = starEff2;
  auto fadeBoth = [a, b] {
    a->runAction(hx::FadeTo::create(0.5f, 0));
    b->runAction(hx::FadeTo::create(0.5f, 0));
  };
  auto sparkle = [&](hx::Sprite* s, float delay) {
    const float x = float(hx::platform::rand() % 720);
    const float y = float(hx::platform::rand() % 800 + 300);
    s->setPosition(x, y);
    s->setOpacity(0);
    s->runAction(hx::Sequence::create(
        {hx::DelayTime::create(delay), hx::FadeTo::create(0.5f, 255), hx::CallFunc::create(fadeBoth)}));
  };
  sparkle(starEff1, 0);
  sparkle(starEff2, 0.5f);

  const float x = float(hx::platform::rand() % 500 + 200);
  const float y = float(hx::platform::rand() % 800 + 300);
  liuxing->setVisible(true);
  liuxing->setPosition(x, y);
  liuxing->setScale(0);
  liuxing->runAction(hx::Spawn::create(
      {hx::MoveTo::create(0.84f, {x - 300, y - 300}),
       hx::Sequence::create({hx::ScaleTo::create(0.3f, 1), hx::DelayTime::create(0.3f), hx::ScaleTo::create(0.3f, 0)})}));
}

}  // namespace hexpop
