// hexpop as a web page: the game's entry with the page's host, its log in the browser's console
// and its profile in the browser's storage. The page passes the canvas size (--size) and the
// profile folder (--data-dir), which web_storage.js mounted on IndexedDB and read before this runs.
#include <SDL.h>
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/scene_dump.h"
#include "app/web/web_program_host.h"
#include "engine/core/director.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"

extern "C" int SDL_main(int argc, char* argv[]);

namespace {

// Each level to the console call of its kind, so the browser's own filters apply.
void consoleLog(hx::LogLevel level, const std::string& tag, const std::string& message) {
  const std::string line = tag + ": " + message;
  const int kind = level == hx::LogLevel::Error ? 3 : level == hx::LogLevel::Warn ? 2 : level == hx::LogLevel::Info ? 1 : 0;
  EM_ASM(
      {
        var text = UTF8ToString($1);
        if ($0 == 3) console.error(text);
        else if ($0 == 2) console.warn(text);
        else if ($0 == 1) console.info(text);
        else console.debug(text);
      },
      kind, line.c_str());
}

std::string g_reply;  // what the last inspection call returned, alive until the next

}  // namespace

extern "C" {

// The profile folder's storage refused to keep it (web_storage.js): the game's notice tells the player.
EMSCRIPTEN_KEEPALIVE void hexpop_storage_failed(const char* why) {
  hx::KeyValueStore::getInstance()->reportStorageFailure(why ? why : "the browser refused to store it");
}

// Read-only looks at the running game, for the page's tests: the scenario dump as JSON text, the
// frames drawn so far, and where `press PICTURE [TAG]` would tap, as "x,y" in canvas pixels ("" when
// nothing shows it).
EMSCRIPTEN_KEEPALIVE const char* hexpop_dump() {
  g_reply = hexpop::dumpToJson(hexpop::makeDump());
  return g_reply.c_str();
}

EMSCRIPTEN_KEEPALIVE double hexpop_frames() { return double(hx::Director::getInstance()->getTotalFrames()); }

EMSCRIPTEN_KEEPALIVE const char* hexpop_press_point(const char* picture, int tag) {
  const hexpop::PressTarget t = hexpop::findPressTarget(picture ? picture : "", tag >= 0 ? &tag : nullptr);
  g_reply.clear();
  if (t.found) {
    const hx::Vec2 px = hx::Director::getInstance()->convertDesignToFrame(t.point);
    g_reply = std::to_string(px.x) + "," + std::to_string(px.y);
  }
  return g_reply.c_str();
}

// The page's visibility (index.html): a hidden tab is the phone's background. SDL's lifecycle
// events, which the backend acts on at once, as it does for a phone's.
EMSCRIPTEN_KEEPALIVE void hexpop_visibility(int hidden) {
  SDL_Event event{};
  event.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&event);
}

}  // extern "C"

int main(int argc, char** argv) {
  hx::setLogSink(consoleLog);
  // Every write of the profile goes on to the browser's storage (web_storage.js batches them).
  hx::KeyValueStore::setWriteObserver([] {
    EM_ASM({
      if (Module.hexpopSaveProfile) Module.hexpopSaveProfile();
    });
  });
  // The page could not read the stored profile (web_storage.js): the player is told at once.
  const int n = EM_ASM_INT({ return Module.hexpopStorageError ? lengthBytesUTF8(Module.hexpopStorageError) + 1 : 0; });
  if (n > 0) {
    std::string why(size_t(n), '\0');
    EM_ASM({ stringToUTF8(Module.hexpopStorageError, $0, $1); }, why.data(), n);
    why.resize(size_t(n - 1));
    hx::KeyValueStore::getInstance()->reportStorageFailure(why);
  }
  hexpop::setProgramHost(std::make_unique<hexpop::WebProgramHost>());
  return SDL_main(argc, argv);  // runs the page's frame loop: never returns
}
