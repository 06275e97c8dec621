#pragma once
// The app's life as the system tells it: sent to the background (minimised, or the phone's app
// behind another), back to the foreground, short of memory. In the background all sound stops and
// no frames are drawn; the application hears of each step once.
#include <functional>

union SDL_Event;

namespace hx {

class SdlLifecycle {
 public:
  struct Hooks {
    std::function<void()> background;  // before the sound stops (a held touch is cancelled)
    std::function<void()> lowMemory;   // after unused pictures went: what the frame keeps besides
  };
  explicit SdlLifecycle(Hooks hooks) : hooks_(std::move(hooks)) {}
  ~SdlLifecycle() { watch(false); }
  SdlLifecycle(const SdlLifecycle&) = delete;
  SdlLifecycle& operator=(const SdlLifecycle&) = delete;

  // The background and foreground news is acted on when SDL sends it, not when it is polled: a
  // phone may stop the game's thread right after (the poll then finds them done).
  void watch(bool on);
  // Handles the system's lifecycle events as they are polled; false for any other event.
  bool handle(const SDL_Event& e);
  void enterBackground();
  void enterForeground();
  void lowMemory();
  bool inBackground() const { return backgrounded_; }

 private:
  static int lifecycleWatch(void* self, SDL_Event* e);

  Hooks hooks_;
  bool backgrounded_ = false;
  bool musicPausedInBackground_ = false;
  bool watching_ = false;  // lifecycleWatch is installed
};

}  // namespace hx
