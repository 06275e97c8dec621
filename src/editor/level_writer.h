#pragma once
// The editor's side of the level files: the text the game reads (the same layout the level
// generator writes, so a built-in level read and written again comes out byte for byte), a reader
// that keeps whatever a damaged file still holds and says what it dropped, and an atomic save that
// refuses to write into the built-in assets.
#include <string>
#include <string_view>
#include <vector>

#include "editor/edit_level.h"

namespace hexpop::editor {

// "config/levelN.json" in the game's format: iCount (the pets), fireBubble, targetBubble row by row.
std::string levelFileText(const EditLevel& level);

struct LoadedLevel {
  EditLevel level;
  // What could not be kept, one line each ("targetBubble[3] colour 19 is not a ball kind", "the file
  // breaks off at offset 812 ..."); empty when the whole file was read.
  std::vector<std::string> dropped;
};

// Reads a level file for editing: every element before a syntax error is kept, and elements the
// game would skip are dropped with a line saying why. number comes from the caller (the file does
// not hold its number).
LoadedLevel readLevelForEdit(std::string_view text, int number);

// The one-line notice that names what was dropped ("" when nothing was).
std::string droppedNotice(const std::string& fileName, const std::vector<std::string>& dropped);

struct SaveResult {
  bool ok = false;
  std::string path;   // the file written (or that would have been)
  std::string error;  // why not
};

// Writes outDir/config/levelN.json through a temporary file in the same folder and a rename, so a
// crash leaves the old file or the new one, never half of one. Refuses an outDir that is or lies
// inside one of the protected folders (the built-in asset root), after resolving links.
SaveResult saveLevel(const EditLevel& level, const std::string& outDir, const std::vector<std::string>& protectedDirs);

}  // namespace hexpop::editor
