#pragma once
// The flow's way into the level editor and back: Play puts the level as edited in the catalogue
// and starts it; the end of that level (won, lost or left) comes back to the editor with the edit
// and its history instead of going to the map.
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace hexpop::SceneFlow {

struct EditorStart {
  int level = 0;           // 0: a new empty level 1
  bool empty = false;      // a new empty level of that number, its file not read
  std::string outDir;      // where Save writes; "" = the profile's data folder
};

// The editor on start.level read from the asset search paths; null with the reason in why (a level
// the catalogue does not list).
hx::Ref<hx::Scene> makeEditorScene(const EditorStart& start, std::string& why);
// Shows it; "" when it did, else why not.
std::string toEditor(const EditorStart& start);

}  // namespace hexpop::SceneFlow
