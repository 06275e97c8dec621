// The special kinds and the pets. Each special effect stands at its named place below; the special
// kinds arrive with their own change, so for now no ball has an area, no neighbour is special and
// the rocket never flies. The pet cages are real: the board fill makes them and the shake moves them.
#include <cmath>

#include "board/bubble.h"
#include "play/game_manager.h"

namespace hexpop {

namespace {
constexpr double kCageReach = 0.1;  // a cage sits exactly on its pet's ball
}

bool GameManager::findCollideClearBubble(Bubble*, std::vector<RowCol>&) { return false; }

void GameManager::GetBomClearBubble(int, int, int, std::vector<RowCol>&) {}

void GameManager::GetSkasaClearBubble(int, int, int, std::vector<RowCol>&) {}

void GameManager::GetLightingClearBubble(int, int, int, std::vector<RowCol>&) {}

std::vector<RowCol> GameManager::findMoreColorBubble(Bubble*) { return {}; }

void GameManager::rocketCollision(hx::Vec2) {}

bool GameManager::bTouchColor(int) { return false; }

bool GameManager::bTouchColorRange(int, int, Bubble*& found) {
  found = nullptr;
  return false;
}

void GameManager::OnTouchOver() {}

hx::Sprite* GameManager::getChongWuByPos(hx::Vec2 p, bool remove) {
  for (auto it = chongWuSprites.begin(); it != chongWuSprites.end(); ++it) {
    hx::Sprite* cage = it->get();
    if (!cage || cage->getPosition().distance(p) >= kCageReach) continue;
    if (remove) {
      hx::Ref<hx::Sprite> keep = *it;  // the caller gets the cage still alive; its parent holds it
      chongWuSprites.erase(it);
      return keep.get();
    }
    return cage;
  }
  return nullptr;
}

void GameManager::chongWuFree(hx::Sprite* cage) {
  if (!cage) return;
  // The pet's flight to the counter, the counter itself and the goal bonus arrive with the rescue
  // change; until then the pet is counted at once and its cage leaves the board.
  saveChongWuNum += 1;
  if (saveChongWuNum == tollgateConfig.iCount) gameState = kStateWon;
  cage->removeFromParent();
}

void GameManager::addSaveChongWu() {}

}  // namespace hexpop
