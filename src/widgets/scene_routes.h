#pragma once
// What a screen may ask of the scene flow: where to go next and the popups of the other screens.
// The flow (flow/scene_flow.cpp) defines every function here; the header sits below the screens so
// a screen can ask for the map, a level or the shop without including another screen's header.
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "widgets/cloud_curtain.h"

namespace hexpop {

class Popup;

// What the map does on arrival, in the order of its arrival queue.
struct MapArrival {
  // The level whose entry popup opens (0: none). The map opens it only when 1 <= level <= the
  // unlocked level.
  int level = 0;
  // Coming from a won level: the lucky wheel opens when the win rules say so.
  bool afterWin = false;
};

// The level to start.
struct LevelStart {
  int level = 0;
};

namespace SceneFlow {

// The title (no curtain; its first showing in a process run brings the splash).
void toTitle();

// The level map, told what to open on arrival. Returns the new map scene (shown from the next
// frame on), so a caller can put something on it.
hx::Scene* toMap(MapArrival arrival);
inline hx::Scene* toMap(int currentLevel) { return toMap(MapArrival{currentLevel, false}); }

// The level with the catalogue read and it as the flow's current level; "" when the scene changed, else
// why not (a level the catalogue does not list). Spending a life is the caller's business.
std::string toLevel(LevelStart start);
inline std::string toLevel(int level) { return toLevel(LevelStart{level}); }

// The level the flow last went to: the map's arrival level (0: none) or the level started. The
// shop's purchase report and the dump read it; a scene gets its level as an input instead.
int currentLevel();

// Ends the program (after the current frame).
void quit();

// The shop and the add-gold window, from (the opener's code, reported to the host).
hx::Ref<Popup> makeShop(int from);
hx::Ref<Popup> makeAddGold(int from);

// Closes the cloud curtain over host's screen and runs then once it has met (see CloudCurtain).
inline void afterCurtain(hx::Node* host, std::function<void()> then) { CloudCurtain::closeThen(host, std::move(then)); }

// Seconds the closing curtain takes before the scene may change.
inline constexpr float kCurtainSeconds = CloudCurtain::kSeconds;

}  // namespace SceneFlow
}  // namespace hexpop
