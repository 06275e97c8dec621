#pragma once
// The settings strip that slides out of a settings button: close, music on/off, sound on/off and
// leave. What a confirmed leave does is the opener's (its Handlers): in a level it comes after the
// cloud curtain (the level reports the quit and goes back to the map); on the title at once (the
// game ends). In a level the strip pauses and dims the level below it. A touch outside its bar
// closes it and does nothing else.
//
//   parent->addChild(GameLayerPause::create(setBtn->getPosition(), inGame, true, {leave}), 100, 10);
//
// Every way out but the leave itself sends "pauseLayerRemoved", so the opener shows its button again.
#include <functional>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/weak_ref.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/button.h"
#include "frame/popup.h"

namespace hexpop {

class GameLayerPause : public Popup {
 public:
  // Button tags of the strip and of the leave confirmation.
  static constexpr int kCloseTag = 1, kMusicTag = 2, kSoundTag = 3, kLeaveTag = 4;
  static constexpr int kConfirmNoTag = 1, kConfirmYesTag = 2;
  // Distance between two buttons of the strip.
  static constexpr float kButtonStep = 110;

  struct Handlers {
    // A confirmed leave (in a level: once the curtain has closed, and only while the strip is up).
    std::function<void()> leave;
    // Asked in a level as the leave is confirmed: false when the level has ended first (won or
    // lost); that end holds, and the strip only goes.
    std::function<bool()> mayLeave;
  };

  // The strip with its close button at position (the opener's settings button); inGame: opened
  // from a level (the leave asks with the level's text and waits for the curtain); vertical: the
  // buttons go downwards instead of to the right. Null when its bar picture is missing.
  static hx::Ref<GameLayerPause> create(hx::Vec2 position, bool inGame, bool vertical, Handlers handlers = {});

  const char* kindName() const override { return "GameLayerPause"; }
  bool init(hx::Vec2 position, bool inGame, bool vertical, Handlers handlers);
  // In a level: the level's timers, flights and characters stop while the strip is open.
  void onEnter() override;
  void onExit() override;

  // The music and sound buttons show the current settings.
  void checkMusicAndSoundButtons();
  // The "really leave?" panel over the strip.
  void showTuiChuQueRen();
  // The strip is done: "pauseLayerRemoved", then gone (once).
  void dismiss();
  // A confirmed leave in a level, 1 s after "yes": the opener's leave.
  void leaveStartGame();

  bool isInGame() const { return bInGame; }
  hx::Button* getMusicButton() const { return musicBtn.get(); }
  hx::Button* getSoundButton() const { return soundBtn.get(); }
  hx::Node* getConfirmLayer() const { return confirmLayer.get(); }
  hx::Sprite* getBar() const { return bar.get(); }

 private:
  void menuCallback(hx::Button* sender);
  void menuCallbackQueRen(hx::Button* sender);

  Handlers handlers_;
  bool bInGame = false;
  bool bLeaving = false;
  hx::WeakRef<hx::Sprite> bar;
  hx::WeakRef<hx::Button> soundBtn;
  hx::WeakRef<hx::Button> musicBtn;
  hx::WeakRef<hx::Node> confirmLayer;
  std::vector<hx::WeakRef<hx::Node>> frozen_;  // what the strip paused, to resume when it goes
};

}  // namespace hexpop
