/*
 * Starts the game and reacts to background and foreground. Launch makes sure there is a view, sets
 * the design size and the asset path, and only then asks the registered factory for the first
 * scene, so that the scene is built with all of these in place.
 */
#include "frame/game_application.h"

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/io/file_utils.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"
#include "frame/view_follower.h"

namespace hexpop {
namespace {
// A function-local static is built on first use, so a factory may be registered even from another
// file's static initialiser.
GameApplication::SceneFactory& firstSceneFactory() {
  static GameApplication::SceneFactory f;
  return f;
}
GameApplication* g_instance = nullptr;
}  // namespace

GameApplication::GameApplication() = default;
GameApplication::~GameApplication() = default;

void GameApplication::setFirstSceneFactory(SceneFactory factory) { firstSceneFactory() = std::move(factory); }

void GameApplication::initGLContextAttrs() {
  hx::SurfaceAttributes a;
  a.red = a.green = a.blue = a.alpha = 8;
  a.depth = 24;
  a.stencil = 8;
  a.multisamplingSamples = 0;
  setSurfaceAttributes(a);
}

bool GameApplication::applicationDidFinishLaunching() {
  auto* director = hx::Director::getInstance();
  // Only a desktop build reaches this without a surface; the phone's host always makes one first.
  if (!director->getView()) director->setView(hx::View::createWithRect("Hexpop", 500, 1000, 1.0f));
  director->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0 / 60);
  hx::FileUtils::getInstance()->addSearchPath("res");
  // With no factory, or one that returns null, launch still reports success and simply runs no
  // scene.
  if (auto& make = firstSceneFactory()) {
    if (hx::Ref<hx::Scene> scene = make()) director->runWithScene(scene);
  }
  startFollowingView();
  return true;
}

void GameApplication::applicationDidEnterBackground() {
  hx::Director::getInstance()->stopAnimation();
  // The system may end a game in the background: profile.db alone should then hold everything.
  hx::KeyValueStore::getInstance()->checkpoint();
}

void GameApplication::applicationWillEnterForeground() { hx::Director::getInstance()->startAnimation(); }

void onLibraryLoaded() {
  hx::logDebug("main", "hexpop library loaded");
  // g_instance owns the application. On the first load old is null and the delete does nothing; on
  // a later one g_instance goes straight from the old object to the new.
  GameApplication* old = g_instance;
  g_instance = new GameApplication();
  delete old;
}

}  // namespace hexpop
