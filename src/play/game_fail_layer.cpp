/*
 * Offers two ways out of a failed level, both through one path: a tap stores the level the map
 * should open with, and backChooseLevel passes it on once the curtain has closed.
 */
#include "play/game_fail_layer.h"

#include "engine/gfx/scale9_sprite.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "frame/visible_rect.h"
#include "widgets/scene_routes.h"

namespace hexpop {

hx::Ref<GameFailLayer> GameFailLayer::create(int level) { return hx::createNode<GameFailLayer>(level); }

bool GameFailLayer::init(int level) {
  level_ = level;
  setName("failLayer");
  GameHelper::getInstance()->changeScene(14);
  addBlocker();
  const hx::Vec2 centre = VisibleRect::center();
  addFramePanel("ui/tipbg.png", {560, 440});
  if (hx::Ref<hx::Sprite> fail = hx::Sprite::create("ui/fail1.png")) {
    fail->setPosition(centre + hx::Vec2(0, 50));
    addChild(fail);
  }
  auto handler = [this](hx::Button* b) { menuCallback(b); };
  hx::Button* toMap =
      addButton("ui/mainLayer.png", centre + hx::Vec2(-120, -100), kMapTag, Tap::Ends, Click::Before, handler, this);
  hx::Button* replay =
      addButton("ui/rePlay.png", centre + hx::Vec2(120, -100), kReplayTag, Tap::Ends, Click::Before, handler, this);
  // One button is enough to leave by, so set-up fails only when both are missing.
  if (!toMap && !replay) {
    // A failed level must still lead somewhere.
    hx::logError("fail", "GameFailLayer: neither button picture could be loaded");
    return false;
  }
  return true;
}

void GameFailLayer::menuCallback(hx::Button* sender) {
  // Kept in a member because it is read only after the curtain: replaying level 37 stores 37, and
  // the map button stores 0, no level selected.
  targetLevel = sender->getTag() == kReplayTag ? level_ : 0;
  SceneFlow::afterCurtain(this, [this] { backChooseLevel(); });
}

void GameFailLayer::backChooseLevel() { SceneFlow::toMap(targetLevel); }

}  // namespace hexpop
