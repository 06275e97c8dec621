#pragma once
// What a ball asks of the level it lies in while it leaves the board: to free the pet it carries and
// to hear that a removal wave has burst, so the clear can close. The level's play layer registers
// itself while it runs; a ball outside a level frees nothing and closes nothing.
#include "engine/core/geometry.h"

namespace hexpop {

class BubbleHost {
 public:
  // The running level's play layer, or null.
  static BubbleHost* current() { return current_; }

  virtual ~BubbleHost() { leave(this); }

  // The pet caged at the board point is free (its cage leaves the board).
  virtual void freePetAt(hx::Vec2 boardPoint) = 0;
  // A ball of removal wave `wave` has burst.
  virtual void removalWaveBurst(int wave) = 0;

 protected:
  static void enter(BubbleHost* host) { current_ = host; }
  static void leave(BubbleHost* host) {
    if (current_ == host) current_ = nullptr;
  }

 private:
  inline static BubbleHost* current_ = nullptr;
};

}  // namespace hexpop
