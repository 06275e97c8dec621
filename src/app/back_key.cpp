#include "app/back_key.h"

#include <algorithm>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "frame/popup.h"
#include "meta/level_choose_scene.h"
#include "play/game_manager.h"

namespace hexpop {
namespace {

// The popup drawn last (on top) among the visible nodes under node.
Popup* topPopup(hx::Node* node) {
  if (!node || !node->isVisible()) return nullptr;
  std::vector<hx::Node*> children = node->getChildren();
  std::stable_sort(children.begin(), children.end(),
                   [](const hx::Node* a, const hx::Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Popup* p = topPopup(*it)) return p;
  auto* self = dynamic_cast<Popup*>(node);
  return self && !self->isClosed() ? self : nullptr;
}

}  // namespace

bool goBack() {
  hx::Scene* scene = hx::Director::getInstance()->getRunningScene();
  if (!scene) return false;
  if (Popup* popup = topPopup(scene)) {
    popup->back();
    return true;  // a popup without a back button keeps the key: nothing below it acts
  }
  if (GameManager* gm = GameManager::getInstance()) {
    hx::Button* settings = gm->state().setBtn;
    if (settings && settings->isVisible()) gm->menuSetCallback(settings, hx::Button::TouchEventType::ENDED);
    return true;
  }
  for (hx::Node* child : scene->getChildren()) {
    if (auto* map = dynamic_cast<LevelChooseScene*>(child)) {
      // As the map's own back button: the same guards and the same way to the title.
      hx::Ref<hx::Node> back = hx::Node::create();
      back->setTag(LevelChooseScene::kBack);
      map->menuCallback(back.get(), hx::Button::TouchEventType::ENDED);
      return true;
    }
  }
  return false;
}

}  // namespace hexpop
