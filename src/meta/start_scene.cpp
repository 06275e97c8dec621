#include "meta/start_scene.h"

#include "engine/core/director.h"
#include "engine/gfx/sprite.h"
#include "flow/scene_flow.h"
#include "frame/visible_rect.h"

namespace hexpop {

hx::Ref<hx::Scene> StartScene::createScene() {
  hx::Ref<hx::Scene> scene = hx::Scene::create();
  if (hx::Ref<StartScene> layer = hx::createNode<StartScene>()) scene->addChild(layer);
  return scene;
}

void StartScene::gameExit() { hx::Director::getInstance()->end(); }

bool StartScene::init() {
  hx::Ref<hx::Sprite> bg = hx::Sprite::create("ui/bgS.png");
  if (!bg) return false;
  bg->setPosition(VisibleRect::center());
  bg->setContentSize(VisibleRect::getVisibleRect().size);
  addChild(bg);
  if (hx::Ref<hx::Button> start = hx::Button::create("ui/startGame.png")) {
    start->setPosition(VisibleRect::bottom() + hx::Vec2(0, 450));
    start->setTag(1);
    start->addTouchEventListener([this](hx::Node* s, hx::Button::TouchEventType t) { menuCallback(s, t); });
    addChild(start);
  }
  return true;
}

void StartScene::menuCallback(hx::Node* sender, hx::Button::TouchEventType type) {
  if (type != hx::Button::TouchEventType::ENDED) return;
  if (sender->getTag() == 1) SceneFlow::toMap(0);
}

}  // namespace hexpop
