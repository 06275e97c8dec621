#pragma once
// The one place that replaces scenes: to the title, to the level map, into a level. Each way sets the
// profile values that belong to it; screens, the desktop program and the scenario runner all come
// through here, so a scene change never depends on who asked for it.
//
// The flow sits above the screens: it knows their scene factories, the screens know only this header.
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace hexpop::SceneFlow {

// The scene the game starts on: the title.
hx::Ref<hx::Scene> firstScene();

// The title (no curtain; its first showing in a process run brings the splash).
void toTitle();

// The level map with currentLevel preselected (0: none). The map opens that level's entry popup by
// itself when 1 <= currentLevel <= the unlocked level.
// Returns the new map scene (shown from the next frame on), so a caller can put something on it.
hx::Scene* toMap(int currentLevel);

// Level n with the catalogue read and n as the current level; "" when the scene changed, else why
// not (a level the catalogue does not list). Spending a life is the caller's business.
std::string toLevel(int level);

// The in-game scene of level n, not yet shown; null with the reason in why (as toLevel).
hx::Ref<hx::Scene> makeLevelScene(int level, std::string& why);

// Closes the cloud curtain over host's screen (two nodes added to host at z-order 100) and runs then
// once, 1 s later, when the clouds have met; nothing when host is gone by then.
void afterCurtain(hx::Node* host, std::function<void()> then);

// Seconds the closing curtain takes before the scene may change.
inline constexpr float kCurtainSeconds = 1.0f;

}  // namespace hexpop::SceneFlow
