/*
 * Builds the title, map or level scene and hands it to the director. The level number reaches a
 * new scene through the profile singleton, not as a factory argument, so it is stored before the
 * factory runs. A level that fails the range check leaves the current level and the running scene
 * as they were.
 */
#include "flow/scene_flow.h"

#include "engine/core/director.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/global_parameter.h"
#include "meta/level_choose_scene.h"
#include "meta/start_scene.h"
#include "play/game_scene.h"

namespace hexpop::SceneFlow {

namespace {

void show(hx::Ref<hx::Scene> scene) {
  hx::Director* d = hx::Director::getInstance();
  // With nothing running there is no scene to replace, so the first one has to start the director.
  if (d->getRunningScene()) d->replaceScene(scene);
  else d->runWithScene(scene);
}

}  // namespace

hx::Ref<hx::Scene> firstScene() { return StartScene::createScene(); }

void toTitle() { show(StartScene::createScene()); }

hx::Scene* toMap(int currentLevel) {
  GlobalParameter::getInstance()->setCurTollgate(currentLevel);
  hx::Ref<hx::Scene> map = LevelChooseScene::createScene();
  show(map);
  // The local reference ends here, so the pointer is good only while the director holds the scene.
  return map.get();
}

hx::Ref<hx::Scene> makeLevelScene(int level, std::string& why) {
  GlobalParameter* profile = GlobalParameter::getInstance();
  profile->fillTollgatePos();
  const int count = int(profile->getTollgateCount());
  // Levels count from 1: with 50 listed, 50 passes while 0 and 51 are refused.
  if (level < 1 || level > count) {
    why = "level " + std::to_string(level) + " is not in the catalogue (config/allTollgatePosition.json lists " +
          std::to_string(count) + ")";
    return nullptr;
  }
  profile->setCurTollgate(level);
  return GameScene::createScene();
}

std::string toLevel(int level) {
  std::string why;
  hx::Ref<hx::Scene> scene = makeLevelScene(level, why);
  if (!scene) {
    hx::logError("flow", why);
    return why;
  }
  show(scene);
  return "";
}

void afterCurtain(hx::Node* host, std::function<void()> then) {
  if (!host) return;
  hx::Ref<hx::Node> left = hx::Node::create(), right = hx::Node::create();
  host->addChild(left, 100);
  host->addChild(right, 100);
  GameCommonUtils::addYunCeng(left, right, false);
  // The wait equals the 1 s move in addYunCeng, so the two must change together.
  host->scheduleOnce([then = std::move(then)](float) { if (then) then(); }, kCurtainSeconds, "sceneFlowCurtain");
}

}  // namespace hexpop::SceneFlow
