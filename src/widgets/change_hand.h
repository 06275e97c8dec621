#pragma once
// The pointing hand of the guides: "ui/hands1.png" and "ui/hands2.png" swapped every 0.8 s, so the
// finger seems to tap. Its tag follows the picture shown (1 or 2). The anchor sits at the finger's
// root, so placing the hand at a point puts the finger tip just above and right of it.
#include "engine/core/ref.h"
#include "engine/gfx/sprite.h"

namespace hexpop {

class ChangeHand : public hx::Sprite {
 public:
  static constexpr float kSwapSeconds = 0.8f;

  // A new hand, already tapping; null when its picture is missing.
  static hx::Ref<ChangeHand> createHand();
  const char* kindName() const override { return "ChangeHand"; }
  bool init();

  // The 0.8 s picture swap.
  void updateHandImg(float dt);
  // Stops the swap and takes the hand off its parent.
  void removeHand();
};

}  // namespace hexpop
