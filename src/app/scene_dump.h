#pragma once
// Scenario dumps: a JSON picture of the running program, and checks against it.
//
// A dump is one object:
//   "frame"   "count" frames run so far, "textureBytes" what the live pictures hold (4 bytes a
//             pixel of every texture the backend keeps pixels for)
//   "time"    the clock's seconds since 1970
//   "scene"   the running scene as a tree of nodes: kind, name, tag, x / y (world position of the
//             node's position point), width / height (content size), z, visible, opacity,
//             children, and the extra fields DumpRegistry node fields add ("text" of labels
//             and digit atlases, "picture" of sprites, "title", "enabled", "picture" (the normal image) and
//             "disabledPicture" (when it has one) of buttons, "scrollPercent" of scroll views,
//             "particles" of particle systems, "armature" / "animation" / "playing" of armatures)
//   "notification"  the overlay node above the scene, when there is one
//   every DumpRegistry section by name; built in: "profile" (the key-value store, key -> value),
//             "hostCalls" (empty until the host adds its own), "audio" (recorded sound calls)
//
// Paths into a dump are dot-separated: object keys, array indices, "length" for the size of an
// array or object, and "@NAME" for the first node named NAME in the subtree (depth first). A step
// in brackets may hold dots: "@[sound:sound/tan.ogg]", "profile.[a.b]". An "@NAME" that ends the
// path and finds no node reads as null ("scene.@pauseStrip == null": no such node on screen).
// Example: scene.@galleryScroll.scrollPercent > 0
#include <string>

#include <rapidjson/document.h>

#include "engine/core/geometry.h"

namespace hexpop {

// Adds the built-in sections that are not registered yet (a later registration replaces them).
void registerBuiltInDumpParts();

// The whole dump of the running program now.
rapidjson::Document makeDump();
// Pretty JSON text, keys in a stable order.
std::string dumpToJson(const rapidjson::Value& dump);

// Where `press PICTURE [TAG]` taps: the centre of the topmost visible, touchable node of the running
// scene that shows PICTURE (a sprite's picture or a button's normal image), with tag TAG when given.
// Touchable: an enabled button that takes touches at that point, a sprite on such a button, or a
// node with a touch listener of its own; the point must lie on the screen.
struct PressTarget {
  bool found = false;
  hx::Vec2 point;    // design units
  std::string kind;  // the node's kind, for messages
};
PressTarget findPressTarget(const std::string& picture, const int* tag);

struct CheckResult {
  bool ok = false;
  std::string actual;  // the value found, as JSON text ("" when the path led nowhere)
  std::string error;   // why the check could not be made (bad path, bad operator, wrong types)
};

// Checks `path op value` against a dump. op is one of == != < <= > >= contains. value is a number,
// true / false / null, or a string (quotes optional). Numbers compare as numbers; strings compare
// as text (< and > alphabetically); contains looks for a substring, an array element or an
// object key.
CheckResult checkDump(const rapidjson::Value& dump, const std::string& path, const std::string& op,
                      const std::string& value);

}  // namespace hexpop
