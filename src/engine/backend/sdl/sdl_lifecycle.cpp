// The system's background / foreground / low-memory news on a desktop and on a phone.
#include "engine/backend/sdl/sdl_lifecycle.h"

#include <SDL.h>

#include <string>

#include "engine/core/application.h"
#include "engine/gfx/texture_cache.h"
#include "engine/io/audio.h"
#include "engine/io/log.h"

namespace hx {
namespace {

const char* kTag = "sdl";

}  // namespace

void SdlLifecycle::watch(bool on) {
  if (on == watching_) return;
  watching_ = on;
  if (on) SDL_AddEventWatch(&SdlLifecycle::lifecycleWatch, this);
  else SDL_DelEventWatch(&SdlLifecycle::lifecycleWatch, this);
}

int SdlLifecycle::lifecycleWatch(void* self, SDL_Event* e) {
  auto* life = static_cast<SdlLifecycle*>(self);
  if (e->type == SDL_APP_WILLENTERBACKGROUND) life->enterBackground();
  else if (e->type == SDL_APP_DIDENTERFOREGROUND) life->enterForeground();
  return 1;
}

bool SdlLifecycle::handle(const SDL_Event& e) {
  switch (e.type) {
    // Acted on already when SDL sent them, if the watch is on (a second time would undo a later step).
    case SDL_APP_WILLENTERBACKGROUND:
      if (!watching_) enterBackground();
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      if (!watching_) enterForeground();
      return true;
    case SDL_APP_LOWMEMORY:
      lowMemory();
      return true;
    default:
      return false;
  }
}

void SdlLifecycle::enterBackground() {
  if (backgrounded_) return;  // a phone sends the system event and hides the window: one step
  backgrounded_ = true;
  if (hooks_.background) hooks_.background();
  // What a phone's engine does itself: all sound stops until the game comes back.
  AudioEngine& sound = audio();
  musicPausedInBackground_ = sound.isBackgroundMusicPlaying();
  if (musicPausedInBackground_) sound.pauseBackgroundMusic();
  sound.pauseAllEffects();
  if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void SdlLifecycle::enterForeground() {
  if (!backgrounded_) return;
  backgrounded_ = false;
  AudioEngine& sound = audio();
  // Only the music the background stopped: a track the game had paused stays paused.
  if (musicPausedInBackground_) sound.resumeBackgroundMusic();
  musicPausedInBackground_ = false;
  sound.resumeAllEffects();
  if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void SdlLifecycle::lowMemory() {
  size_t n = TextureCache::getInstance()->removeUnusedTextures();
  if (hooks_.lowMemory) hooks_.lowMemory();
  logWarn(kTag, "the system is short of memory: " + std::to_string(n) + " unused pictures let go");
}

}  // namespace hx
