#pragma once
// The level entry popup: the level's title, the chest area, start and close. Start and close both
// end the popup's business at their first accepted tap (every button and the chest go dead), so a
// second tap can neither spend a second life nor enter the level twice. What starting and closing
// do is the map's: the popup only reports the tap.
#include <functional>

#include "frame/popup.h"

namespace hexpop {

class TreasureChest;

class LevelEntryPopup : public Popup {
 public:
  static constexpr int kStartTag = 1;
  static constexpr int kCloseTag = 2;

  const char* kindName() const override { return "LevelEntryPopup"; }
  // onStart and onClose run once, on the first accepted tap of start or close.
  bool init(int level, std::function<void()> onStart, std::function<void()> onClose);

  // What the level asks and what the player has done in it, shown under the title.
  struct Summary {
    int pets = 0;   // the goal: pets to free
    int shots = 0;  // shots given
    int stars = 0;  // stars earned so far (0: never won)
    int best = 0;   // best score so far (0: none; shown on a replay)
  };
  void showSummary(const Summary& s);

  int getLevel() const { return level_; }
  hx::Node* tollgateFrame() const { return getPanel(); }
  TreasureChest* chest() const { return chest_; }

 private:
  void end();

  int level_ = 0;
  TreasureChest* chest_ = nullptr;
};

}  // namespace hexpop
