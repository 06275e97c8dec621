/*
 * Connects the level editor to the mouse, the keyboard, scenario commands and the dump. Nearly
 * everything here looks up the running scene afresh and does nothing, or reports that nothing is
 * there, when it is not the editor. No pointer to the editor is kept between calls, so the hooks
 * can be installed before an editor opens and stay in place after it closes.
 */
#include "app/editor_hooks.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/dump_registry.h"
#include "editor/editor_scene.h"
#include "editor/verdict.h"
#include "editor/verdict_panel.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "flow/editor_flow.h"

namespace hexpop {
namespace {

// Null when no scene runs or the running one is of another type, as dynamic_cast gives null for
// both.
editor::EditorScene* runningEditor() {
  return dynamic_cast<editor::EditorScene*>(hx::Director::getInstance()->getRunningScene());
}

// "winRates" holds just the available players, keyed by player, while "players" lists them all
// with an "available" flag. An absent suggestion becomes a null value, which keeps it distinct
// from 0 shots.
hx::Value verdictValue(const editor::Verdict& v) {
  hx::ValueMap m;
  hx::ValueMap rates;
  for (const editor::PlayerVerdict& p : v.players)
    if (p.available) rates[p.player] = hx::Value(p.winRate);
  m["winRates"] = hx::Value(rates);
  hx::ValueVector players;
  for (const editor::PlayerVerdict& p : v.players) {
    hx::ValueMap e;
    e["player"] = hx::Value(p.player);
    e["available"] = hx::Value(p.available);
    e["games"] = hx::Value(p.games);
    e["won"] = hx::Value(p.won);
    e["medianNeed"] = hx::Value(p.medianNeed);
    e["hardestNeed"] = hx::Value(p.hardestNeed);
    e["spareShots"] = hx::Value(p.spareShots);
    e["threeStarShare"] = hx::Value(p.threeStarShare);
    players.push_back(hx::Value(e));
  }
  m["players"] = hx::Value(players);
  m["suggestedShots"] = v.suggestedShots ? hx::Value(*v.suggestedShots) : hx::Value();
  m["targetPlayer"] = hx::Value(v.targetPlayer);
  hx::ValueVector warnings;
  for (const std::string& w : v.warnings) warnings.push_back(hx::Value(w));
  m["warnings"] = hx::Value(warnings);
  m["error"] = hx::Value(v.error);
  m["cancelled"] = hx::Value(v.cancelled);
  return hx::Value(m);
}

// Turns a right-button drag into an erase stroke: phase 0 on press, 1 on each move with the button
// held, 2 on release. Mouse events that SDL makes up from touches are left out. SDL ignores the
// return value of an event watch, so the event still reaches the normal queue.
int onMouse(void*, SDL_Event* e) {
  editor::EditorScene* ed = runningEditor();
  if (!ed) return 1;
  hx::Director* d = hx::Director::getInstance();
  if ((e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) && e->button.button == SDL_BUTTON_RIGHT &&
      e->button.which != SDL_TOUCH_MOUSEID)
    ed->eraseStroke(e->type == SDL_MOUSEBUTTONDOWN ? 0 : 2, d->convertFrameToDesign({float(e->button.x), float(e->button.y)}));
  else if (e->type == SDL_MOUSEMOTION && (e->motion.state & SDL_BUTTON_RMASK) && e->motion.which != SDL_TOUCH_MOUSEID)
    ed->eraseStroke(1, d->convertFrameToDesign({float(e->motion.x), float(e->motion.y)}));
  return 1;
}

}  // namespace

void watchEditorMouse() { SDL_AddEventWatch(&onMouse, nullptr); }
// SDL finds the watch by callback and user data together, so both must match those given when it
// was added.
void stopWatchingEditorMouse() { SDL_DelEventWatch(&onMouse, nullptr); }

void registerEditorDump() {
  // The editor is looked up when the dump is written, not here; in any other scene the section is
  // null.
  DumpRegistry::add("editor", []() -> hx::Value {
    editor::EditorScene* ed = runningEditor();
    if (!ed) return hx::Value();
    const editor::EditorState& s = ed->state();
    hx::ValueMap m;
    m["level"] = hx::Value(s.level.number);
    m["shots"] = hx::Value(s.level.shots);
    m["goal"] = hx::Value(s.level.petCount());
    m["rows"] = hx::Value(s.level.rows);
    m["mirror"] = hx::Value(s.mirror);
    m["scrollRow"] = hx::Value(s.scrollRow);
    m["undoSteps"] = hx::Value(int(s.history.undoDepth()));
    m["canRedo"] = hx::Value(s.history.canRedo());
    hx::ValueMap cells;
    // Each key joins the cell's pair with a comma, so the pair (3, 5) is written as "3,5".
    for (const auto& [cell, code] : s.level.cells)
      cells[std::to_string(cell.first) + "," + std::to_string(cell.second)] = hx::Value(code);
    m["cells"] = hx::Value(cells);
    m["cellCount"] = hx::Value(int(s.level.cells.size()));
    m["lastSave"] = hx::Value(ed->lastSave());
    m["lastSaveOk"] = hx::Value(ed->lastSaveOk());
    m["outDir"] = hx::Value(s.paths.outDir);
    return hx::Value(m);
  });
  // Runs for each node of a dump, so the cast picks out the verdict panels. "verdict" appears only
  // once the panel has one to show; until then "done" is false.
  DumpRegistry::addNodeFields([](const hx::Node& node, hx::ValueMap& fields) {
    auto* panel = dynamic_cast<const editor::VerdictPanel*>(&node);
    if (!panel) return;
    fields["progress"] = hx::Value(double(panel->progress()));
    fields["done"] = hx::Value(panel->shown().has_value());
    if (panel->shown()) fields["verdict"] = verdictValue(*panel->shown());
    fields["target"] = hx::Value(panel->target());
    fields["suggestedShots"] = panel->suggestedShots() ? hx::Value(*panel->suggestedShots()) : hx::Value();
  });
}

// Either opens the editor or, for "await", runs frames until the verdict is shown. When opening,
// the first argument is the level number and the mere presence of a second, whatever it says, asks
// for an empty level.
std::string editorScenarioCommand(const std::vector<std::string>& args, const std::string& outDir,
                                  const std::function<void()>& frame) {
  if (args.at(0) != "await") {
    SceneFlow::EditorStart start;
    start.level = std::atoi(args[0].c_str());
    start.empty = args.size() > 1;
    start.outDir = outDir;
    return SceneFlow::toEditor(start);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (;;) {
    // Looked up again on every pass, because frame() may change the scene or close the panel.
    editor::EditorScene* ed = runningEditor();
    editor::VerdictPanel* panel = ed ? ed->verdictPanel() : nullptr;
    if (!panel) return "no verdict is running";
    // Tested before the deadline, so a verdict that arrives during the last frame still counts.
    if (panel->shown()) return "";
    if (std::chrono::steady_clock::now() > until) return "the verdict took more than 120 s";
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// True means the key was used, even if the editor had nothing to undo or redo.
bool editorShortcut(int key, bool ctrl) {
  editor::EditorScene* ed = runningEditor();
  if (!ed || !ctrl) return false;
  if (key == 'z') ed->undo();
  else if (key == 'y') ed->redo();
  else return false;
  return true;
}

}  // namespace hexpop
