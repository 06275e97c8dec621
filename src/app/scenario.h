#pragma once
// Scenario scripts: one command a line, '#' starts a comment, coordinates in design units with the
// origin bottom-left, time on the virtual clock at 1/60 s a frame.
//
//   profile KEY VALUE        before start: writes an int (or true / false) into the profile store
//   clock SECONDS            sets the virtual clock (seconds since 1970)
//   level N                  straight into level N (the run fails when there is no such level)
//   editor N [new]           the level editor on level N, or with new on an empty level N (the run
//                            fails when there is no such level)
//   editor await             runs frames until the editor's verdict is in (it runs in real time)
//   wait SECONDS             runs frames
//   tap X Y                  touch down and up at once, no frame between
//   press PICTURE [TAG]      taps the centre of the topmost visible, touchable node showing PICTURE
//                            (a sprite's picture or a button's normal image, e.g. ui/next.png), with
//                            tag TAG when given; none on screen fails the run with exit code 1
//   down X Y / move X Y / up X Y / cancel X Y
//   key LEFT|RIGHT|SPACE|TAB|ESCAPE [TIMES]   the keyboard's aim, fire and swap, and the exit
//                            dialog (TIMES presses a frame apart)
//   size W H                 the frame becomes W x H pixels, as a window resize or rotation makes it
//   seed N                   seeds both random sources now (a recording sets it before its level)
//   drag X1 Y1 X2 Y2 SECONDS down, one move a frame spread over the time, up
//   host video on|off        whether the desktop host has a rewarded video ready
//   host reward CODE         the host hands the game reward CODE at once (as after a video)
//   host showvideo CODE      the host plays the video for CODE as if the game had asked for it
//   host answer yes|no|ask   how the host answers its rating and exit dialogs (default no; ask shows
//                            them, as a player meets them)
//   grant KIND...            the boosters (kinds 0..3) the next level started hands out for free,
//                            as an opened treasure chest leaves them
//   shot NAME                writes OUT/NAME.png of the scene as it stands
//   dump NAME                writes OUT/NAME.json (see scene_dump.h)
//   expect PATH OP VALUE     a check on the last dump; a failure ends the run with exit code 1
//
// The program starts (its first scene) before the first command that is not profile, clock or host.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hexpop {

struct ScenarioCommand {
  int line = 0;
  std::string op;
  std::vector<std::string> args;  // for expect: PATH, OP and the rest of the line as one VALUE
};

struct ScenarioScript {
  std::string name;  // for messages: the file's path
  std::vector<ScenarioCommand> commands;
};

// A script is a few kilobytes; more than this is not a script (a device, a wrong file).
constexpr size_t kMaxScenarioBytes = 4 << 20;
// Reads a script file. False, with the reason, for a folder, a file that cannot be read or one
// larger than kMaxScenarioBytes (read no further than that).
bool readScenarioFile(const std::string& path, std::string& text, std::string& error);

// Parses and checks the whole script first, so a typo on the last line fails before anything runs.
// False with "file:line: what is wrong" in error.
bool parseScenario(const std::string& text, const std::string& name, ScenarioScript& out, std::string& error);

class ScenarioRunner {
 public:
  enum ExitCode { kPassed = 0, kCheckFailed = 1, kScriptError = 2 };
  struct Hooks {
    std::function<void()> start;                         // launches the program's first scene
    std::function<void()> frame;                         // runs one frame
    std::function<bool(const std::string& pngPath)> shot;  // draws the scene now and writes it
    // Runs a host command (its words after "host"); "" when it worked, else the reason it did not.
    std::function<std::string(const std::vector<std::string>& args)> host;
    // Starts level N; "" when it did, else the reason it did not. Without it "level" fails.
    std::function<std::string(int level)> level;
    // "editor N [new]" / "editor await"; "" when it worked, else why not. Without it "editor" fails.
    std::function<std::string(const std::vector<std::string>& args)> editor;
    // Leaves the free boosters of the next level started. Without it "grant" fails.
    std::function<void(const std::vector<int>& kinds)> grant;
    // Gives the frame a new size in pixels, as a window resize would. Without it "size" fails.
    std::function<void(int width, int height)> size;
    // Presses a key (LEFT, RIGHT, SPACE, TAB, ESCAPE); "" when it could. Without it "key" fails.
    std::function<std::string(const std::string& key)> key;
    // After each command that ran (a recorder keeps those that change the game).
    std::function<void(const ScenarioCommand& command)> ran;
  };

  ScenarioRunner(ScenarioScript script, std::string outDir, Hooks hooks);
  // Runs every command; the exit code for the program.
  int run();

 private:
  int execute(const ScenarioCommand& c);
  void ensureStarted();
  void frames(int count);
  std::string where(const ScenarioCommand& c) const;

  ScenarioScript script_;
  std::string out_;
  Hooks hooks_;
  bool started_ = false;
  struct LastDump;
  std::shared_ptr<LastDump> last_;
};

}  // namespace hexpop
