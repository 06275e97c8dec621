#pragma once
// The continue offer when the last shot is used and pets are still caged: 10 shots for 299 gold,
// 5 shots for a rewarded video, or give up (the level-failed screen). Shots arrive only through
// "gameContinue"; the play layer adds them and resumes play.
#include <functional>

#include "engine/core/ref.h"
#include "engine/core/weak_ref.h"
#include "engine/ui/button.h"
#include "frame/popup.h"

namespace hexpop {

class GameContinueLayer : public Popup {
 public:
  static constexpr int kCloseTag = 0, kGoldTag = 1, kVideoTag = 11;

  // What the offer's taps need of the level (its scene wires them).
  struct Handlers {
    std::function<void()> needGold;          // not enough gold: the free-gold window
    std::function<bool(int code)> accepts;   // does the level take this continue now?
    std::function<void()> gaveUp;            // close: the level-failed screen
  };

  static hx::Ref<GameContinueLayer> create(Handlers handlers = {});
  const char* kindName() const override { return "GameContinueLayer"; }
  bool init(Handlers handlers);

  hx::Button* getVideoButton() const { return videoBtn.get(); }

 private:
  void menuCallback(hx::Button* sender);

  Handlers handlers_;
  hx::WeakRef<hx::Button> videoBtn;
};

}  // namespace hexpop
