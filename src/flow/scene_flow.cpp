/*
 * Builds scenes through their factories and hands them to the director, remembering the current
 * level number for the shop. A level passes the catalogue check in makeLevelScene before it is
 * shown; toMap first uses up a return callback if one is set, and falls back to the map when that
 * yields no scene.
 */
#include "flow/scene_flow.h"

#include "engine/core/director.h"
#include "engine/io/log.h"
#include "frame/global_parameter.h"
#include "meta/level_choose_scene.h"
#include "meta/start_scene.h"
#include "play/game_scene.h"
#include "shop/add_gold_win.h"
#include "shop/game_shop_layer.h"

namespace hexpop::SceneFlow {

namespace {

int currentLevel_ = 0;

void show(hx::Ref<hx::Scene> scene) {
  hx::Director* d = hx::Director::getInstance();
  if (d->getRunningScene()) d->replaceScene(scene);
  else d->runWithScene(scene);
}

std::function<hx::Ref<hx::Scene>()> g_levelReturn;

}  // namespace

void setLevelReturn(std::function<hx::Ref<hx::Scene>()> back) { g_levelReturn = std::move(back); }

hx::Ref<hx::Scene> firstScene() { return StartScene::createScene(); }

void toTitle() { show(StartScene::createScene()); }

hx::Scene* toMap(MapArrival arrival) {
  if (g_levelReturn) {
    // Nothing is put on the scene that comes back: it is not the map.
    auto back = std::move(g_levelReturn);
    // Cleared before the call, so the callback serves once and a new one set during the call
    // survives. A moved-from std::function is not guaranteed to be empty.
    g_levelReturn = nullptr;
    if (hx::Ref<hx::Scene> scene = back()) {
      show(scene);
      // Null tells the caller that no map is up; currentLevel_ is left as it was.
      return nullptr;
    }
  }
  currentLevel_ = arrival.level;
  hx::Ref<hx::Scene> map = LevelChooseScene::createScene(arrival);
  show(map);
  return map.get();
}

int currentLevel() { return currentLevel_; }

void quit() { hx::Director::getInstance()->end(); }

hx::Ref<Popup> makeShop(int from) { return GameShopLayer::create(from, currentLevel_); }

hx::Ref<Popup> makeAddGold(int from) { return AddGoldWin::create(from); }

hx::Ref<hx::Scene> makeLevelScene(int level, std::string& why) {
  GlobalParameter* profile = GlobalParameter::getInstance();
  profile->fillTollgatePos();
  const int count = int(profile->getTollgateCount());
  if (level < 1 || level > count) {
    why = "level " + std::to_string(level) + " is not in the catalogue (config/allTollgatePosition.json lists " +
          std::to_string(count) + ")";
    return nullptr;
  }
  // Set after the range check, so a refused level keeps the old value, and before the scene is
  // built, so its construction can already read the new one.
  currentLevel_ = level;
  return GameScene::createScene(level);
}

std::string toLevel(LevelStart start) {
  std::string why;
  hx::Ref<hx::Scene> scene = makeLevelScene(start.level, why);
  if (!scene) {
    hx::logError("flow", why);
    return why;
  }
  show(scene);
  return "";
}

}  // namespace hexpop::SceneFlow
