// The colours in play and the colour of each new cannon ball. New balls follow what the player can
// reach: twenty aiming probes fan out across the board and a colour comes as often as they hit it
// first. The choice itself is board/colour_rules.h; this file feeds it the board and the probes.
#include "board/bubble.h"
#include "board/colour_rules.h"
#include "engine/io/platform.h"
#include "frame/visible_rect.h"
#include "play/game_manager.h"

namespace hexpop {

void GameManager::addColor(int kind) { board::addColour(colorList, kind); }

void GameManager::refreshAllColor() {
  std::vector<int> kinds;
  for (const auto& [row, cells] : bubbleMap)
    for (const auto& [column, ball] : cells)
      if (ball) kinds.push_back(int(ball->getBubbleColor()));
  colorList = board::coloursInPlay(kinds);
}

int GameManager::getRandomInAllColor() { return board::drawColour(colorList, hx::platform::randomInt); }

void GameManager::getCurColorInAllColor(int& kind) { kind = board::colourStillInPlay(colorList, kind); }

int GameManager::getRandomInNearColor(bool first) {
  if (first) {
    if (std::optional<int> opening = board::levelOpeningColour(tollgateConfig.level, tollgateConfig.targetBubble))
      return *opening;
  }
  const hx::Size visible = VisibleRect::getVisibleRect().size;
  std::vector<int> hits;
  for (int i = 0; i < board::kColourProbes; ++i)
    if (Bubble* hit = getTouchBubble(board::colourProbeTarget(i, visible))) hits.push_back(int(hit->getBubbleColor()));
  return board::chooseFromProbes(hits, colorList, hx::platform::randomInt);
}

}  // namespace hexpop
