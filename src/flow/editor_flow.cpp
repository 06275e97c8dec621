/*
 * Opens the editor on a level and carries an edit through a trial play and back. makeEditorScene
 * checks the number, loads the level or leaves it empty, and fills in the paths. Play then swaps
 * the edited board into the shared catalogue, keeps the original and the edit in two file-level
 * slots, and registers a return callback before the level starts. That callback, or a failed
 * start, puts the original back and empties both slots.
 */
#include "flow/editor_flow.h"

#include <optional>

#include "editor/editor_scene.h"
#include "editor/level_writer.h"
#include "editor/verdict.h"
#include "engine/core/director.h"
#include "engine/io/file_utils.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"
#include "flow/scene_flow.h"
#include "frame/global_parameter.h"

namespace hexpop::SceneFlow {
namespace {

using editor::EditorScene;
using editor::EditorState;

// The edit while its level is played, and the catalogue entry it stands in for.
std::optional<EditorState> g_playing;
std::optional<STollgateConfig> g_original;

// Declared early because the two functions need each other: the return callback in playEdited
// builds an editor, whose Play handler calls playEdited.
hx::Ref<hx::Scene> editorScene(EditorState state);

void playEdited(const EditorState& state) {
  GlobalParameter* profile = GlobalParameter::getInstance();
  const int level = state.level.number;
  g_original = profile->getTollgateConfigByLevel(level, true);
  profile->replaceTollgateBoard(level, editor::toTollgateConfig(state.level));
  g_playing = state;
  setLevelReturn([] {
    // The catalogue gets its own level back; the editor comes back as it was left.
    if (g_original) GlobalParameter::getInstance()->replaceTollgateBoard(g_playing->level.number, *g_original);
    g_original.reset();
    // editorScene takes its state by value, so the edit is copied here and g_playing can be
    // emptied right after.
    hx::Ref<hx::Scene> back = editorScene(*g_playing);
    g_playing.reset();
    return back;
  });
  // An empty string means the level is up, and the swap stays until the callback undoes it.
  // Otherwise it is undone here, and the callback is cleared so that a later trip to the map does
  // not open the editor.
  if (toLevel(level).empty()) return;
  setLevelReturn(nullptr);
  profile->replaceTollgateBoard(level, *g_original);
  g_original.reset();
  g_playing.reset();
}

hx::Ref<hx::Scene> editorScene(EditorState state) {
  editor::EditorHandlers handlers;
  handlers.onPlay = [](const EditorState& s) { playEdited(s); };
  return EditorScene::create(std::move(state), std::move(handlers));
}

}  // namespace

hx::Ref<hx::Scene> makeEditorScene(const EditorStart& start, std::string& why) {
  GlobalParameter* profile = GlobalParameter::getInstance();
  profile->fillTollgatePos();
  const int count = int(profile->getTollgateCount());
  // Levels 0 and 1 both give number 1, but the file test below looks at start.level: 0 leaves the
  // level empty, 1 reads config/level1.json.
  const int number = start.level > 0 ? start.level : 1;
  if (number > count) {
    why = "level " + std::to_string(number) + " is not in the catalogue (config/allTollgatePosition.json lists " +
          std::to_string(count) + ")";
    return nullptr;
  }
  EditorState state;
  state.level.number = number;
  if (start.level > 0 && !start.empty) {
    const std::string file = "config/level" + std::to_string(number) + ".json";
    std::string text, error;
    if (hx::FileUtils::getInstance()->readFile(file, text, &error)) {
      editor::LoadedLevel loaded = editor::readLevelForEdit(text, number);
      state.level = loaded.level;
      state.notice = editor::droppedNotice(file, loaded.dropped);
      if (!state.notice.empty()) hx::logWarn("editor", state.notice);
    } else {
      // An unreadable file is no failure: the editor still opens, and why stays untouched.
      state.notice = file + " could not be read (" + error + "); a new empty level";
      hx::logWarn("editor", state.notice);
    }
  }
  const std::string res = hx::FileUtils::getInstance()->getDefaultRoot() + "res";
  state.paths.outDir = start.outDir.empty() ? hx::KeyValueStore::getDirectory() : start.outDir;
  state.paths.protectedDirs = {res};
  state.paths.resDir = res;
  state.paths.botPath = editor::findBot(HEXPOP_BOT_PATH);
  return editorScene(std::move(state));
}

std::string toEditor(const EditorStart& start) {
  std::string why;
  hx::Ref<hx::Scene> scene = makeEditorScene(start, why);
  if (!scene) {
    hx::logError("flow", why);
    return why;
  }
  hx::Director* d = hx::Director::getInstance();
  if (d->getRunningScene()) d->replaceScene(scene);
  else d->runWithScene(scene);
  return "";
}

}  // namespace hexpop::SceneFlow
