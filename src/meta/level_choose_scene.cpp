#include "meta/level_choose_scene.h"

#include "engine/gfx/sprite.h"
#include "frame/visible_rect.h"

namespace hexpop {

hx::Ref<hx::Scene> LevelChooseScene::createScene() {
  hx::Ref<hx::Scene> scene = hx::Scene::create();
  if (hx::Ref<LevelChooseScene> layer = hx::createNode<LevelChooseScene>()) scene->addChild(layer);
  return scene;
}

bool LevelChooseScene::init() {
  if (hx::Ref<hx::Sprite> bg = hx::Sprite::create("ui/bgS.png")) {
    bg->setPosition(VisibleRect::center());
    addChild(bg);
  }
  return true;
}

}  // namespace hexpop
