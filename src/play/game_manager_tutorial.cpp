// The guides and the reward notice that play opens. The guides arrive with the tutorial's own change;
// each is called from its one place in the play flow, and play goes on without it until then.
#include "play/game_manager.h"
#include "play/game_reward_layer.h"

namespace hexpop {

void GameManager::runStartTutorial() {
  // No start-of-level guide yet: play starts as soon as the opening ends.
  gameState = kStateWaiting;
}

void GameManager::openRescueLeader(int) {}

void GameManager::checkChangeBubbleLeader() {}

void GameManager::runToolTutorial(int) {}

bool GameManager::openRewardNotice(int toolKind, int count) {
  hx::Ref<GameRewardLayer> notice = GameRewardLayer::create(toolKind, count);
  if (!notice) return false;  // the win is recorded at once instead
  addChild(notice, 100);
  rewardLayer = notice.get();
  return true;
}

}  // namespace hexpop
