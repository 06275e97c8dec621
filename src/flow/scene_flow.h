#pragma once
// The one place that replaces scenes: to the title, to the level map, into a level. Each way sets the
// profile values that belong to it; screens, the desktop program and the scenario runner all come
// through here, so a scene change never depends on who asked for it.
//
// The flow sits above the screens: it knows their scene factories. The screens know only
// widgets/scene_routes.h, the part of the flow declared below them.
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "widgets/scene_routes.h"

namespace hexpop::SceneFlow {

// The scene the game starts on: the title.
hx::Ref<hx::Scene> firstScene();

// While set, the next end of a level (where it would go to the map) shows the scene this makes
// instead, once: the level editor's Play comes back to the editor. Null clears it.
void setLevelReturn(std::function<hx::Ref<hx::Scene>()> back);

// The in-game scene of level n, not yet shown; null with the reason in why (as toLevel).
hx::Ref<hx::Scene> makeLevelScene(int level, std::string& why);

}  // namespace hexpop::SceneFlow
