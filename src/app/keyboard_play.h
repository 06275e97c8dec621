#pragma once
// Playing with the keyboard in the desktop window: Left and Right turn the aim (the aiming line
// shows while aiming), Space fires along it, Tab swaps the cannon's two balls. The keys act through
// the same touches a finger makes (held at the aimed point, lifted to fire; a tap on the waiting
// ball), so the game's rules apply unchanged; while the mouse holds the touch they do nothing.
namespace hx {
class SdlBackend;
struct Vec2;
}

namespace hexpop {

class KeyboardPlay {
 public:
  static constexpr float kStepDegrees = 2.0f;  // a press, or a held key's repeat
  static constexpr float kMaxDegrees = 74.0f;  // the game takes aims within ±75°

  explicit KeyboardPlay(hx::SdlBackend& backend) : backend_(backend) {}
  // For SdlBackend::setKeyHandler: true when the key was used.
  bool onKey(int key, bool repeat);
  float angle() const { return angle_; }

 private:
  // The point aimed at (design units), or false when no level waits for a shot.
  bool aimPoint(hx::Vec2& out) const;
  bool swapPoint(hx::Vec2& out) const;

  hx::SdlBackend& backend_;
  float angle_ = 0;    // degrees from straight up, positive to the right
  bool held_ = false;  // the keys hold the touch (the line shows)
};

}  // namespace hexpop
