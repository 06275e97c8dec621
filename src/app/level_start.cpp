/*
 * Builds the scene of a chosen level and puts it on screen. enterLevel gets the scene from
 * makeLevelScene and passes on its reason when there is none, leaving the running scene in place.
 */
#include "app/level_start.h"

#include "app/dump_registry.h"
#include "engine/core/director.h"
#include "engine/io/log.h"
#include "frame/global_parameter.h"
#include "play/game_scene.h"

namespace hexpop {

hx::Ref<hx::Scene> makeLevelScene(int level, std::string& why) {
  GlobalParameter* profile = GlobalParameter::getInstance();
  // The catalogue has to be filled before its levels are counted for the range check.
  profile->fillTollgatePos();
  const int count = int(profile->getTollgateCount());
  if (level < 1 || level > count) {
    why = "level " + std::to_string(level) + " is not in the catalogue (config/allTollgatePosition.json lists " +
          std::to_string(count) + ")";
    return nullptr;
  }
  // Set only after the check, so a refused level leaves the current one unchanged, and before
  // createScene, so the new scene can read it.
  profile->setCurTollgate(level);
  return GameScene::createScene();
}

std::string enterLevel(int level) {
  std::string why;
  hx::Ref<hx::Scene> scene = makeLevelScene(level, why);
  if (!scene) return why;
  hx::Director* d = hx::Director::getInstance();
  if (d->getRunningScene()) d->replaceScene(scene);
  else d->runWithScene(scene);
  return "";
}

}  // namespace hexpop
