// The guides and the reward notice that play opens. They arrive with the tutorial's own change; each
// is called from its one place in the play flow, and play goes on without it until then.
#include "play/game_manager.h"

namespace hexpop {

void GameManager::runStartTutorial() {
  // No start-of-level guide yet: play starts as soon as the opening ends.
  gameState = kStateWaiting;
}

void GameManager::openRescueLeader(int) {}

void GameManager::checkChangeBubbleLeader() {}

bool GameManager::openRewardNotice(int, int) { return false; }

}  // namespace hexpop
