#pragma once
// A character at rest fidgets: its "Idle" animation plays once, the last pose holds for a rest, and
// it plays again, the rests taken in turn from a short list so that the fidgets do not tick like a
// clock. A level left alone then draws nothing for seconds at a time instead of every frame.
//
// Another animation played through playOnce cuts the rest short; the idle comes back when it ends.
#include <string>
#include <vector>

namespace hx {
class ArmatureDisplay;
}

namespace hexpop {

class CharacterIdle {
 public:
  static constexpr const char* kIdle = "Idle";
  static constexpr const char* kRestKey = "idleRest";

  // Starts the idle on `who` (its complete listeners become the idle's own).
  static void start(hx::ArmatureDisplay* who, std::vector<float> rests);
  // Plays `animation` once at once, then goes back to the idle.
  static void playOnce(hx::ArmatureDisplay* who, const std::string& animation);
};

}  // namespace hexpop
