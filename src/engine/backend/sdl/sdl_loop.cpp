#include "engine/backend/sdl/sdl_loop.h"

#include <SDL.h>

#include <string>

#include "engine/core/director.h"

namespace hx {

bool SdlLoop::frame(double elapsed) {
  Director* d = Director::getInstance();
  if (!steps_.events() || d->isEndRequested()) return false;
  if (steps_.inBackground() || !d->isAnimating()) return true;
  if (frameHook_) {
    // A recording's virtual clock moves one interval a frame, and so does the game.
    frameHook_();
    d->mainLoop();
  } else {
    d->mainLoopFor(elapsed);
  }
  steps_.present();
  return true;
}

double SdlLoop::clock() {
  return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

#if !defined(__EMSCRIPTEN__)  // the browser's loop: sdl_browser_loop.cpp
void SdlLoop::run() {
  Director* d = Director::getInstance();
  // The first frame shows the game's first step, as every later one shows the time since the last.
  double next = clock(), last = next - d->getAnimationInterval();
  // Where SDL cannot block on the system's events it waits by polling every millisecond (a phone's
  // driver, or joysticks to watch): there the loop keeps its own pace and still frames only skip
  // their drawing.
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  const std::string name = driver ? driver : "";
  const bool sleepsOnEvents = (name == "x11" || name == "wayland" || name == "windows" || name == "cocoa") &&
                              !SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_SENSOR);
  while (!d->isEndRequested()) {
    double interval = d->getAnimationInterval() > 0 ? d->getAnimationInterval() : 1.0 / 60.0;
    double t = clock();
    // Less than a millisecond early counts as due: the sleep below is in whole milliseconds.
    if (t + 0.001 < next) {
      // Sleep until the frame is due. What came meanwhile is handled just before it, the first
      // moment it can show: waking for each pointer move would double the wake-ups of a drag.
      SDL_Delay(Uint32((next - t) * 1000.0));
      continue;
    }
    if (!frame(t - last)) break;
    last = t;
    if (steps_.inBackground()) {
      // Nothing to draw or update: sleep until the system sends something (the foreground).
      SDL_WaitEventTimeout(nullptr, 250);
      next = last = clock();
      continue;
    }
    next += interval;
    // After a stall (a debugger, a dragged window) start again from now instead of racing.
    if (t - next > 0.25) next = t + interval;
    if (const double idle = d->idleFor(); idle > 0 && !frameHook_ && sleepsOnEvents) {
      // A still screen with nothing due: sleep until input comes or the game has something to do.
      SDL_WaitEventTimeout(nullptr, int(idle * 1000.0));
      next = clock();
    }
  }
}
#endif

}  // namespace hx
