#pragma once
// The list of live armature displays one factory advances every frame. Entries are weak: a display
// unregisters when it dies, and one that did not is skipped, never touched.
#include <functional>
#include <vector>

#include "engine/core/weak_ref.h"

namespace hx {

class ArmatureDisplay;

class ArmatureClock {
 public:
  void add(ArmatureDisplay* display);
  void remove(ArmatureDisplay* display);
  // Advances every display registered before the call by dt seconds. Displays may be built,
  // played, removed or destroyed from the complete listeners this runs.
  void advance(float dt);
  // Live displays.
  size_t size() const;
  // Told when the clock has work (a display started playing) and when it has none (an advance
  // found nothing playing), so that its owner runs it only while something plays.
  void setBusyHook(std::function<void(bool busy)> hook) { busyHook_ = std::move(hook); }
  // A display started playing.
  void wake() { setBusy(true); }
  // The clock runs again (its owner put it back on the scheduler).
  void assumeBusy() { busy_ = true; }

 private:
  void prune();
  void setBusy(bool busy);
  std::vector<WeakRef<ArmatureDisplay>> displays_;
  std::function<void(bool)> busyHook_;
  bool busy_ = true;
};

}  // namespace hx
