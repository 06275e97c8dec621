#pragma once
// The list of live armature displays one factory advances every frame. Entries are weak: a display
// unregisters when it dies, and one that did not is skipped, never touched.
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

 private:
  void prune();
  std::vector<WeakRef<ArmatureDisplay>> displays_;
};

}  // namespace hx
