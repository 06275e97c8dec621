#pragma once
// What opens on the map when the player arrives there, in one ordered list: each step may open one
// thing (a popup, the guide, a host dialog) and the next step waits until that thing has left the
// screen. A step with nothing to show hands on at once, so a single step opens the moment the map
// does. The map's own list is LevelChooseScene::arrivalSteps; a new popup is one line in it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/weak_ref.h"

namespace hexpop {

class MapArrivalQueue {
 public:
  struct Step {
    std::string name;
    // Opens what the step shows and returns it, or null when it has nothing to show now (or what
    // it shows is not the game's to wait for, as a host dialog).
    std::function<hx::Node*()> open;
  };

  // Runs steps in order on owner (which keeps them going, one check a frame, while one is open).
  void start(hx::Node* owner, std::vector<Step> steps);

  // The step whose node is on screen now; "" when none is.
  const std::string& waitingOn() const;
  // Every step has had its turn (the last one may still be open).
  bool done() const { return next_ >= steps_.size(); }

 private:
  void advance();

  hx::Node* owner_ = nullptr;
  std::vector<Step> steps_;
  size_t next_ = 0;
  std::string currentName_;
  hx::WeakRef<hx::Node> current_;
};

}  // namespace hexpop
