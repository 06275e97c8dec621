#pragma once
// What the cannon asks of the level it belongs to, and nothing more: the colours of new balls, the
// play state, the windows for more shots, the end of the won level's fly-out, and the board's answers
// for the aiming line. The level's play layer registers itself while it runs; without one (a cannon
// on its own, as in tests) the cannon falls back to yellow balls and inert buttons.
#include "engine/core/geometry.h"

namespace hx {
class Node;
}

namespace hexpop {

class CannonHost {
 public:
  // The running level's play layer, or null.
  static CannonHost* current() { return current_; }

  virtual ~CannonHost() { leave(this); }

  // --- colours -----------------------------------------------------------------------------------
  // The kind of a new cannon ball; first for the opening ball of the level.
  virtual int drawCannonColour(bool first) = 0;
  // A waiting ball's kind as it enters the mouth: a colour that left the board is exchanged.
  virtual int colourStillInPlay(int kind) = 0;

  // --- play state --------------------------------------------------------------------------------
  // The play state (0 set-up, 1 in flight, 2 waiting for a shot, 3 won, 4 lost or offered a continue).
  virtual int playState() const = 0;
  // A landing is fixed and the next ball is on its way into the mouth.
  virtual bool reloading() const = 0;
  // The next ball is in the mouth.
  virtual void reloadDone() = 0;

  // --- more shots and the won level ----------------------------------------------------------------
  virtual void openBuyShotsWindow() = 0;
  virtual void requestShotsVideo() = 0;
  // The last ball of the fly-out has landed: the win is recorded and its screen opens.
  virtual void flyOutEnded() = 0;

  // --- the aiming line ---------------------------------------------------------------------------
  virtual bool longAimLine() const = 0;
  // Between screen points and the board's space, where the flight runs.
  virtual hx::Vec2 toBoard(hx::Vec2 screen) const = 0;
  virtual hx::Vec2 toScreen(hx::Vec2 boardPoint) const = 0;
  // Whether a flying ball at the board point stops there (a ball or the ceiling); a look only, it
  // takes nothing off the board.
  virtual bool shotStopsAt(hx::Vec2 boardPoint) = 0;
  // The centre of the cell a ball stopping at the board point snaps into, in the board's space.
  virtual hx::Vec2 landingSpot(hx::Vec2 boardPoint) = 0;

  // --- where the cannon's effects show ---------------------------------------------------------------
  // The play layer (the tip, the celebration) and the scene layer above it (the flying add icon).
  virtual hx::Node* effectLayer() = 0;
  virtual hx::Node* overlayLayer() = 0;

 protected:
  // The play layer calls this when its level starts; the last one to enter is the current host.
  static void enter(CannonHost* host) { current_ = host; }
  static void leave(CannonHost* host) {
    if (current_ == host) current_ = nullptr;
  }

 private:
  inline static CannonHost* current_ = nullptr;
};

}  // namespace hexpop
