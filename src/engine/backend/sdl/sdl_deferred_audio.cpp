/*
 * Forwards each audio call to a device object that a second thread creates, under one mutex that
 * both sides share. start() launches the thread, open() builds the device unlocked and then
 * publishes it under the lock, and from then on calls go straight through. Before that, music and
 * volume calls only change the kept fields, which open() replays once, while effect calls and
 * preloads are dropped.
 */
#include "engine/backend/sdl/sdl_deferred_audio.h"

#include <SDL.h>

#include <algorithm>

#include "engine/backend/sdl/sdl_audio.h"
#include "engine/io/log.h"

namespace hx {

std::unique_ptr<DeferredAudio> DeferredAudio::start() {
  std::unique_ptr<DeferredAudio> a(new DeferredAudio());
  auto run = [](void* self) {
    static_cast<DeferredAudio*>(self)->open();
    return 0;
  };
  // The thread gets a raw pointer: handing the unique_ptr to the caller does not move the object,
  // and the destructor waits for the thread before the object goes.
  a->opener_ = SDL_CreateThread(run, "audio opener", a.get());
  if (!a->opener_) a->open();  // no thread: open it here, late rather than never
  return a;
}

DeferredAudio::~DeferredAudio() {
  // Wait before locking: open() needs mutex_ to finish, so waiting with it held would deadlock.
  if (opener_) SDL_WaitThread(opener_, nullptr);
  std::lock_guard<std::mutex> lock(mutex_);
  audio_.reset();
}

void DeferredAudio::open() {
  std::string error;
  // Created without the lock, so callers on other threads do not block while the device opens.
  std::unique_ptr<SdlAudio> audio = SdlAudio::create(&error);
  std::lock_guard<std::mutex> lock(mutex_);
  // Set under the same lock as audio_, so nobody can see a successful opening as settled but not
  // yet open.
  settled_ = true;
  if (!audio) {
    logWarn("audio", "no sound: " + error);
    return;
  }
  audio_ = std::move(audio);
  // Volumes go first, so the kept track starts at the level asked for.
  audio_->setBackgroundMusicVolume(musicVolume_);
  audio_->setEffectsVolume(effectsVolume_);
  if (!music_.empty()) {
    audio_->playBackgroundMusic(music_, musicLoop_);
    if (musicPaused_) audio_->pauseBackgroundMusic();
  }
}

bool DeferredAudio::isSettled() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return settled_;
}

bool DeferredAudio::isOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return audio_ != nullptr;
}

// --- Music --------------------------------------------------------------------------------------

void DeferredAudio::preloadBackgroundMusic(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (audio_) audio_->preloadBackgroundMusic(path);
}

void DeferredAudio::playBackgroundMusic(const std::string& path, bool loop) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (audio_) {
    audio_->playBackgroundMusic(path, loop);
    return;
  }
  music_ = path;
  musicLoop_ = loop;
  // A new request drops an earlier pause: pause then play, both before the device opens, starts
  // the track unpaused.
  musicPaused_ = false;
}

void DeferredAudio::stopBackgroundMusic(bool releaseData) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (audio_) audio_->stopBackgroundMusic(releaseData);
  // Also forgets a track still waiting, so open() will not start it.
  music_.clear();
}

void DeferredAudio::pauseBackgroundMusic() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (audio_) audio_->pauseBackgroundMusic();
  else musicPaused_ = true;
}

void DeferredAudio::resumeBackgroundMusic() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (audio_) audio_->resumeBackgroundMusic();
  else musicPaused_ = false;
}

bool DeferredAudio::isBackgroundMusicPlaying() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (audio_) return audio_->isBackgroundMusicPlaying();
  // While opening, a waiting unpaused track counts as playing; once opening has failed, settled_
  // makes this false even though music_ is still kept.
  return !settled_ && !music_.empty() && !musicPaused_;
}

void DeferredAudio::setBackgroundMusicVolume(float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The clamped value is what is kept and read back: 1.5 becomes 1.0, with or without a device.
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (audio_) audio_->setBackgroundMusicVolume(musicVolume_);
}

float DeferredAudio::getBackgroundMusicVolume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return musicVolume_;
}

// --- Effects ------------------------------------------------------------------------------------

unsigned DeferredAudio::playEffect(const std::string& path, bool loop) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Without a device the id is 0, and the effect is not started later.
  return audio_ ? audio_->playEffect(path, loop) : 0;
}

void DeferredAudio::stopEffect(unsigned id) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (audio_) audio_->stopEffect(id);
}

void DeferredAudio::pauseAllEffects() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (audio_) audio_->pauseAllEffects();
}

void DeferredAudio::resumeAllEffects() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (audio_) audio_->resumeAllEffects();
}

void DeferredAudio::stopAllEffects() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (audio_) audio_->stopAllEffects();
}

void DeferredAudio::preloadEffect(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (audio_) audio_->preloadEffect(path);
}

void DeferredAudio::unloadEffect(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (audio_) audio_->unloadEffect(path);
}

void DeferredAudio::setEffectsVolume(float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (audio_) audio_->setEffectsVolume(effectsVolume_);
}

float DeferredAudio::getEffectsVolume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return effectsVolume_;
}

}  // namespace hx
