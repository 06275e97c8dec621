#pragma once
// The host's callbacks into the game, as the host sees them: the phone's JNI layer and the desktop
// host call these on the engine's thread. The game implements them (frame/game_helper.cpp) and
// installs its implementation when the program loads, so nothing in host/ knows the game's code.
#include <string>

namespace hexpop {

class HostCallbacks {
 public:
  virtual ~HostCallbacks() = default;
  virtual void setPackageName(const std::string& name) = 0;
  // A rewarded video was earned: the code the game handed to showShiPinGuangGao.
  virtual void getReward(int code) = 0;
  virtual void initShiPinSuccess() = 0;
  virtual void chapingComplete(int value) = 0;
  virtual void userRated() = 0;
  virtual void appResume() = 0;
  // The player confirmed the host's exit dialog.
  virtual void sureExitGame() = 0;
};

// The game's callbacks; a callback that comes before the game installed them is logged and dropped.
HostCallbacks& hostCallbacks();
void setHostCallbacks(HostCallbacks* callbacks);

}  // namespace hexpop
