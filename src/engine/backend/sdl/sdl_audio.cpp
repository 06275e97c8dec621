/*
 * Plays one music track and overlapping effects through SDL_mixer. A path is resolved to a file,
 * loaded on first use and cached under the name the caller gave, until it is released or the
 * engine is destroyed. Each effect started gets an id, and channelIds_ ties that id to its mixer
 * channel so that it can be stopped later.
 */
#include "engine/backend/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/io/file_utils.h"
#include "engine/io/log.h"

namespace hx {
namespace {

const char* kTag = "audio";
constexpr int kChannels = 32;

// Maps 0..1 to the mixer's 0..128: 0.5 gives 64.
int mixVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::create(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("SDL audio init failed: ") + SDL_GetError();
    return nullptr;
  }
  int want = MIX_INIT_OGG | MIX_INIT_MP3;
  int got = Mix_Init(want);
  // A missing decoder is only a warning, as the other formats can still play.
  if ((got & want) != want) logWarn(kTag, std::string("some decoders are missing: ") + Mix_GetError());
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // The error text is copied before the shutdown calls, which could replace it.
    if (error) *error = std::string("cannot open the audio device: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudio> a(new SdlAudio());
  // Sized by the number of channels the mixer really allocated.
  a->channelIds_.assign(size_t(Mix_AllocateChannels(kChannels)), 0);
  return a;
}

SdlAudio::~SdlAudio() {
  // Playback stops first, then the sounds are freed, and the device closes last: chunks and music
  // must be freed while the mixer is still open.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
  for (auto& [path, m] : music_) Mix_FreeMusic(m);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::reportOnce(const std::string& path, const std::string& message) {
  // One report per path, whatever the fault: a later, different failure of the same path stays
  // silent.
  if (reported_.insert(path).second) logWarn(kTag, message);
}

std::string SdlAudio::resolve(const std::string& path, const char* what) {
  std::string full = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
  if (full.empty()) reportOnce(path, std::string(what) + " \"" + path + "\": not found in the search paths");
  return full;
}

// Failures are not cached, so the next call tries the file again.
_Mix_Music* SdlAudio::music(const std::string& path) {
  auto it = music_.find(path);
  if (it != music_.end()) return it->second;
  std::string full = resolve(path, "music");
  if (full.empty()) return nullptr;
  Mix_Music* m = Mix_LoadMUS(full.c_str());
  if (!m) {
    reportOnce(path, full + ": cannot decode the music: " + Mix_GetError());
    return nullptr;
  }
  music_[path] = m;
  return m;
}

// The whole effect is decoded here, a cost preloadEffect() moves ahead of the first play.
Mix_Chunk* SdlAudio::chunk(const std::string& path) {
  auto it = chunks_.find(path);
  if (it != chunks_.end()) return it->second;
  std::string full = resolve(path, "effect");
  if (full.empty()) return nullptr;
  Mix_Chunk* c = Mix_LoadWAV(full.c_str());
  if (!c) {
    reportOnce(path, full + ": cannot decode the effect: " + Mix_GetError());
    return nullptr;
  }
  chunks_[path] = c;
  return c;
}

// --- Music --------------------------------------------------------------------------------------

void SdlAudio::preloadBackgroundMusic(const std::string& path) { music(path); }

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
  Mix_Music* m = music(path);
  if (!m) return;
  Mix_VolumeMusic(mixVolume(musicVolume_));
  if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
    reportOnce(path, path + ": cannot play the music: " + Mix_GetError());
    return;
  }
  // Recorded only once playback has started; stopBackgroundMusic() uses it to find the track to
  // free.
  currentMusic_ = path;
}

void SdlAudio::stopBackgroundMusic(bool releaseData) {
  Mix_HaltMusic();
  if (releaseData && !currentMusic_.empty()) {
    auto it = music_.find(currentMusic_);
    if (it != music_.end()) {
      Mix_FreeMusic(it->second);
      music_.erase(it);
    }
  }
  currentMusic_.clear();
}

void SdlAudio::pauseBackgroundMusic() { Mix_PauseMusic(); }
void SdlAudio::resumeBackgroundMusic() { Mix_ResumeMusic(); }
// Mix_PlayingMusic() stays true while the music is paused, hence the second test.
bool SdlAudio::isBackgroundMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlAudio::setBackgroundMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  Mix_VolumeMusic(mixVolume(musicVolume_));
}

// --- Effects ------------------------------------------------------------------------------------

unsigned SdlAudio::playEffect(const std::string& path, bool loop) {
  Mix_Chunk* c = chunk(path);
  if (!c) return 0;
  // Here the count is of extra repeats, so 0 plays once; Mix_PlayMusic() above takes 1 for that.
  int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  // A channel beyond the table could not be stopped by id, so its sound is halted at once.
  if (ch < 0 || size_t(ch) >= channelIds_.size()) {
    if (ch >= 0) Mix_HaltChannel(ch);
    logDebug(kTag, path + ": no free channel");
    return 0;
  }
  Mix_Volume(ch, mixVolume(effectsVolume_));
  unsigned id = nextId_++;
  channelIds_[size_t(ch)] = id;
  return id;
}

void SdlAudio::stopEffect(unsigned id) {
  if (id == 0) return;
  // If effect 7 ended and effect 12 took over its channel, 7 is no longer in the table and 12
  // plays on.
  for (size_t ch = 0; ch < channelIds_.size(); ++ch) {
    if (channelIds_[ch] != id) continue;
    channelIds_[ch] = 0;
    // The channel may since have finished; halting an idle channel is harmless.
    Mix_HaltChannel(int(ch));
    return;
  }
}

void SdlAudio::pauseAllEffects() { Mix_Pause(-1); }
void SdlAudio::resumeAllEffects() { Mix_Resume(-1); }

void SdlAudio::stopAllEffects() {
  Mix_HaltChannel(-1);
  std::fill(channelIds_.begin(), channelIds_.end(), 0u);
}

void SdlAudio::preloadEffect(const std::string& path) { chunk(path); }

void SdlAudio::unloadEffect(const std::string& path) {
  auto it = chunks_.find(path);
  if (it == chunks_.end()) return;
  for (size_t ch = 0; ch < channelIds_.size(); ++ch) {
    // Mix_GetChunk() also returns the last chunk of an idle channel, so Mix_Playing() is needed to
    // tell whether it still sounds.
    if (Mix_GetChunk(int(ch)) == it->second && Mix_Playing(int(ch))) {
      Mix_HaltChannel(int(ch));
      channelIds_[ch] = 0;
    }
  }
  Mix_FreeChunk(it->second);
  chunks_.erase(it);
}

void SdlAudio::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  // Channel -1 means all channels, so effects already sounding change too; playEffect() applies
  // the stored value to new ones.
  Mix_Volume(-1, mixVolume(effectsVolume_));
}

}  // namespace hx
