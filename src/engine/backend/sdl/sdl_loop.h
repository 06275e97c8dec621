#pragma once
// The frame loop: events, then a frame of the director, then the frame shown. On a desktop it
// wakes every frame interval (1/60 s) and sleeps between; in a browser the page's animation frame
// calls it at the display's rate (sdl_browser_loop.cpp). Either way the game keeps real time
// (Director::mainLoopFor), unless a frame hook makes each frame one fixed step.
#include <functional>

namespace hx {

class SdlLoop {
 public:
  struct Steps {
    std::function<bool()> events;        // handles waiting events; false once the window closed
    std::function<bool()> inBackground;  // no frames while true
    std::function<void()> present;       // shows the frame drawn
  };
  explicit SdlLoop(Steps steps) : steps_(std::move(steps)) {}

  // Runs until the window closes or the director is asked to end (in a browser: never returns).
  void run();
  // One turn of run, `elapsed` seconds after the last: events, then a frame unless in the
  // background. False once the program should end.
  bool frame(double elapsed);
  // Runs before each frame (a recording moves its virtual clock one frame on); with one set, each
  // frame is one fixed step instead of the real time that passed.
  void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
  // Seconds on the machine's steady clock.
  static double clock();

 private:
  Steps steps_;
  std::function<void()> frameHook_;
};

}  // namespace hx
