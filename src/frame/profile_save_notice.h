#pragma once
// Tells the player, once per run, that the profile cannot be saved (read-only or full disk, no
// folder for it): a message box on whatever scene is showing. The game itself goes on from the
// values kept in memory; this only makes sure the player knows progress will not survive the run.
#include <string>

namespace hexpop {

class ProfileSaveNotice {
 public:
  static constexpr const char* kTitleKey = "saveFailTitle";
  static constexpr const char* kMessageKey = "saveFail";

  // Starts watching the store (twice a second); stops by itself after the box has been shown.
  static void start();
  // Shows the box now when the store has failed and a scene is running; true when it was shown
  // (now or earlier in this run).
  static bool check();
  static bool shown() { return shown_; }
  // Back to a fresh process (tests only).
  static void resetForTests();

 private:
  static inline bool shown_ = false;
};

}  // namespace hexpop
