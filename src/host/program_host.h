#pragma once
// The host activity as the program's entry sees it. The desktop program brings its simulated host;
// the phone library keeps the Java host that loading it installed. The entry starts it, routes
// Escape (the phone's back key) to its exit dialog and hands it a scenario's "host ..." lines.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hexpop {

class ProgramHost {
 public:
  struct Settings {
    bool videoReady = true;  // --no-video turns it off
    std::string dataDir;     // the profile's folder (where a host keeps its own files)
    bool dialogsAnswerNo = false;  // nobody can answer a dialog (offscreen or scripted runs)
    bool scenario = false;
    // Told each answer the player gave in one of the host's dialogs (yes or no); may be empty.
    std::function<void(bool yes)> answered;
  };
  virtual ~ProgramHost() = default;
  // Makes the host the game's bridge.
  virtual void start(const Settings& settings) = 0;
  // Escape or back: the host's exit dialog.
  virtual void askExit() = 0;
  // One scenario "host ..." command (its words after "host"); "" when it worked, else why not.
  virtual std::string command(const std::vector<std::string>& args) = 0;
  // Undoes start: the game's bridge is no longer this host.
  virtual void stop() = 0;
};

// The host the entry uses; set before the entry runs. Without one the game's bridge stays as it is
// and Escape ends the program.
void setProgramHost(std::unique_ptr<ProgramHost> host);
ProgramHost* programHost();

}  // namespace hexpop
