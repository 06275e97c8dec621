#pragma once
// The game's application object: the start sequence, background and foreground.
#include <functional>

#include "engine/core/application.h"
#include "engine/core/ref.h"

namespace hx {
class Scene;
}

namespace hexpop {

class GameApplication : public hx::Application {
 public:
  GameApplication();
  ~GameApplication() override;

  void initGLContextAttrs() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // Makes the first scene. The desktop program and tests set it; the game's start scene is the default
  // once it exists. A factory that returns nothing leaves the director without a scene.
  using SceneFactory = std::function<hx::Ref<hx::Scene>()>;
  static void setFirstSceneFactory(SceneFactory factory);
};

// The library-load entry: one debug line tagged "main", then a new application replaces the old one
// (the old one is destroyed only after the new one is stored).
void onLibraryLoaded();

}  // namespace hexpop
