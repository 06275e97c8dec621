#pragma once
// What the program adds for the level editor: its dump section and the verdict's node fields, the
// scenario command "editor", and the Ctrl+Z / Ctrl+Y shortcuts.
#include <functional>
#include <string>
#include <vector>

namespace hexpop {

// The "editor" section (the level being edited, the history, the last save) and, on the verdict
// popup, its win rates and progress.
void registerEditorDump();
// "editor N [new]" opens the editor on level N (new: empty) saving into outDir; "editor await" runs
// frames (in real time: the bot's children run outside the virtual clock) until the verdict is in.
// "" or why not.
std::string editorScenarioCommand(const std::vector<std::string>& args, const std::string& outDir,
                                  const std::function<void()>& frame);
// Undo (z) and redo (y) with Ctrl held; true when the editor took the key.
bool editorShortcut(int key, bool ctrl);
// The mouse's right button erases on the editor's board (the game itself takes the left button
// only). Watches SDL's events from the call until the stop.
void watchEditorMouse();
void stopWatchingEditorMouse();

}  // namespace hexpop
