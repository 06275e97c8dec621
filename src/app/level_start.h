#pragma once
// Straight into a level, without the map: what `--level N` and the scenario command `level N` do.
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace hexpop {

// The in-game scene of level n with the catalogue filled and n as the current level; null with the
// reason in why when the catalogue has no level n.
hx::Ref<hx::Scene> makeLevelScene(int level, std::string& why);

// Replaces the running scene (or runs the first one) with level n; "" when it did, else why not.
std::string enterLevel(int level);

}  // namespace hexpop
