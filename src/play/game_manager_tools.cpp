// The boosters in play: the tool bar's stock labels and buy marks, and the use counters that the
// level's reports carry. Using a booster, the free booster button and the settings strip arrive with
// their own change; their buttons already call the handlers below.
#include <string>

#include "frame/global_parameter.h"
#include "host/game_helper.h"
#include "play/game_manager.h"

namespace hexpop {

void GameManager::toolBtnCallback(hx::Node*, hx::Button::TouchEventType) {}

void GameManager::addOrShowRewardTool(int) {}

void GameManager::rewardToolBtnCallback(hx::Node*, hx::Button::TouchEventType) {}

void GameManager::menuSetCallback(hx::Node*, hx::Button::TouchEventType) {}

void GameManager::updateToolNum(int kind) {
  if (kind < 0 || kind >= kToolKinds) return;
  const int stock = GlobalParameter::getInstance()->getToolNum(kind);
  if (hx::Label* label = toolNumLabels[kind].get()) label->setString(std::to_string(stock));
  if (hx::Sprite* mark = toolShopMarks[kind].get()) mark->setVisible(stock <= 0);
}

std::string GameManager::getUsedTools() const { return usedToolsText(toolUseNum, addedBubbleNum); }

}  // namespace hexpop
