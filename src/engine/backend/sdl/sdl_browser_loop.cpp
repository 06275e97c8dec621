// The frame loop in a browser: the page's animation frame calls one turn of the loop at the
// display's rate (throttled or stopped in a hidden tab). The turn itself is the desktop's.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/director.h"

namespace hx {

void SdlBackend::runLoop() {
  // The first frame shows the game's first step, as every later one shows the time since the last.
  static double last = loopClock() - Director::getInstance()->getAnimationInterval();
  emscripten_set_main_loop_arg(
      [](void* self) {
        const double now = loopClock();
        const bool more = static_cast<SdlBackend*>(self)->loopFrame(now - last);
        last = now;
        if (!more) emscripten_cancel_main_loop();
      },
      this, 0, true);  // never returns: what called this stays alive for the page's life
}

}  // namespace hx
#endif
