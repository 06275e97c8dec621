// The frame loop in a browser: the page's animation frame calls one turn of the loop at the
// display's rate (throttled or stopped in a hidden tab). The turn itself is the desktop's.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "engine/backend/sdl/sdl_loop.h"
#include "engine/core/director.h"

namespace hx {

void SdlLoop::run() {
  // The first frame shows the game's first step, as every later one shows the time since the last.
  static double last = SdlLoop::clock() - Director::getInstance()->getAnimationInterval();
  emscripten_set_main_loop_arg(
      [](void* self) {
        const double now = SdlLoop::clock();
        const bool more = static_cast<SdlLoop*>(self)->frame(now - last);
        last = now;
        if (!more) emscripten_cancel_main_loop();
      },
      this, 0, true);  // never returns: what called this stays alive for the page's life
}

}  // namespace hx
#endif
