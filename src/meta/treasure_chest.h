#pragma once
// The chest area of the level entry popup: a 400 x 400 box (anchored at its lower-left corner) with
// the closed chest idling on its left edge and, on it, the lock (levels below 6) or the video icon.
// Opening it, its rewards and its guides come with the chest's own screen.
#include "engine/core/node.h"
#include "engine/core/ref.h"

namespace hx {
class ArmatureDisplay;
class Sprite;
}  // namespace hx

namespace hexpop {

class TreasureChest : public hx::Node {
 public:
  static constexpr int kFirstOpenLevel = 6;  // levels below this show a locked chest

  const char* kindName() const override { return "TreasureChest"; }
  bool init(int level);

  // A chest that is not enabled ignores touches (the popup ended its business).
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  int getLevel() const { return level_; }

  hx::ArmatureDisplay* boxArmature = nullptr;
  hx::Sprite* boxIcon = nullptr;

 private:
  int level_ = 0;
  bool enabled_ = true;
};

}  // namespace hexpop
