#pragma once
// The title screen: music, background, logo, the pulsing start button, the settings button, and the
// splash on its first showing in a process run.
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"

namespace hexpop {

class StartScene : public hx::Layer {
 public:
  enum Tag { kStart = 1, kSettings = 2 };
  static constexpr float kSplashSeconds = 2.0f;

  // A scene holding one StartScene; empty when the title cannot be built.
  static hx::Ref<hx::Scene> createScene();

  const char* kindName() const override { return "StartScene"; }
  bool init();
  void menuCallback(hx::Node* sender, hx::Button::TouchEventType type);
  // The splash on the first showing of a run, the banner request on every later one.
  void showImage();
  void removeImage(float dt);

  hx::Button* setBtn = nullptr;
  hx::Layer* splashLayer = nullptr;

 private:
  hx::Ref<hx::Texture> backdrop_;  // the title's picture, for a wide window's side bars
};

}  // namespace hexpop
