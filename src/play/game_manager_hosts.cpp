// What the cannon and the balls ask of the level: the play layer answers them as their CannonHost
// and BubbleHost, so neither reaches into the play layer itself.
#include "board/bubble.h"
#include "board/grid.h"
#include "frame/game_helper.h"
#include "play/game_manager.h"
#include "play/game_scene.h"

namespace hexpop {

int GameManager::drawCannonColour(bool first) { return getRandomInNearColor(first); }

int GameManager::colourStillInPlay(int kind) {
  getCurColorInAllColor(kind);
  return kind;
}

void GameManager::openBuyShotsWindow() {
  if (auto* scene = dynamic_cast<GameScene*>(getParent())) scene->showBuyBubbleWin();
}

// The reward comes back as "gameContinue" with code 4.
void GameManager::requestShotsVideo() { GameHelper::getInstance()->showShiPinGuangGao(15); }

void GameManager::flyOutEnded() { addSuccessLayer(false); }

hx::Vec2 GameManager::toScreen(hx::Vec2 boardPoint) const {
  return bubbleBackground ? bubbleBackground->convertToWorldSpace(boardPoint) : boardPoint;
}

bool GameManager::shotStopsAt(hx::Vec2 boardPoint) {
  // The flight's own test, passing pass-through and gold balls by as a look: nothing is destroyed.
  Bubble* hit = nullptr;
  return isCollision(boardPoint, hit, true, true);
}

hx::Vec2 GameManager::landingSpot(hx::Vec2 boardPoint) {
  const RowCol cell = board::snapCell(boardPoint.x, boardPoint.y, boardTop,
                                      [this](int row, int column) { return getBubbleByIndex(row, column) != nullptr; });
  return board::cellPosition(cell.row, cell.column, boardTop);
}

hx::Node* GameManager::overlayLayer() { return getParent() ? getParent() : this; }

void GameManager::freePetAt(hx::Vec2 boardPoint) {
  if (hx::Sprite* cage = getChongWuByPos(boardPoint, true)) chongWuFree(cage);
}

void GameManager::removalWaveBurst(int wave) {
  // The first ball of the last wave closes the clear; the play layer then forgets the wave, so the
  // rest of that wave passes by.
  if (wave == getClearBubbleMaxIndex()) clearFinish();
}

}  // namespace hexpop
