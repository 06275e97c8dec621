#pragma once
// The desktop program's command line.
#include <optional>
#include <string>

namespace hexpop {

struct Options {
  int width = 500, height = 1000;  // window (or offscreen frame) pixels
  bool sizeGiven = false;
  std::string dataDir;             // profile store folder; "" = the store's default
  bool offscreen = false;
  std::string scenario, outDir;
  std::optional<unsigned> seed;
  std::string assetsDir;           // searched before the built-in asset root
  std::optional<int> level;        // straight into this level
  bool noVideo = false;            // the desktop host has no rewarded video ready
  bool gallery = false;
  bool editor = false;             // the level editor instead of the title
  std::string editorOut;           // where the editor saves; "" = the data folder
  // How the window draws: "gpu" (SDL's OpenGL / OpenGL ES renderer, the default in a window) or
  // "software" (always so offscreen). Empty: the default (software when the only OpenGL runs on the CPU).
  std::string renderer;
  std::string recordFile;  // --record: what the player does, as a replayable scenario
  bool force = false;      // --record may replace an existing file
  bool checkRedraw = false;        // offscreen: draw every frame in changed regions, checked against whole frames
  bool help = false;
};

// False with a message naming the bad option in error.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
const char* usageText();

}  // namespace hexpop
