#pragma once
// Tells the player what the store did with the profile, each at most once per run, in a message
// box on whatever scene is showing: it cannot be saved (read-only or full disk, no folder for it),
// it was damaged and repaired from what still read (or could not be read at all), it was written
// by a newer version and will not be saved, or another copy of the game holds it. The game itself
// goes on from the values it has; this only makes sure the player knows.
#include <string>

namespace hexpop {

class ProfileSaveNotice {
 public:
  static constexpr const char* kTitleKey = "saveFailTitle";
  static constexpr const char* kMessageKey = "saveFail";
  static constexpr const char* kRepairedTitleKey = "profileRepairedTitle";
  static constexpr const char* kRepairedKey = "profileRepaired";  // the level and the gold kept
  static constexpr const char* kLostTitleKey = "profileLostTitle";
  static constexpr const char* kLostKey = "profileLost";
  static constexpr const char* kNewerTitleKey = "profileNewerTitle";
  static constexpr const char* kNewerKey = "profileNewer";
  static constexpr const char* kBusyTitleKey = "profileBusyTitle";
  static constexpr const char* kBusyKey = "profileBusy";

  // Starts watching the store (twice a second) for as long as the process runs.
  static void start();
  // Shows every box that is due now when a scene is running; true when any was shown in this run.
  static bool check();
  static bool shown() { return shown_ != 0; }
  // Back to a fresh process (tests only).
  static void resetForTests();

 private:
  enum Kind : unsigned { kUnwritable = 1, kRepaired = 2, kNewer = 4, kBusy = 8 };
  static void show(Kind kind, const std::string& title, const std::string& message, const std::string& why);
  static inline unsigned shown_ = 0;
  static inline bool watching_ = false;
};

}  // namespace hexpop
