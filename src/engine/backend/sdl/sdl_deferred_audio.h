#pragma once
// SDL2_mixer opened on a thread of its own, so the first frame does not wait for the audio device
// (one that is missing can take a tenth of a second to give up). Until the device is open, the
// music asked for and the volumes are kept and applied once it is; effects asked for meanwhile
// are not played. When no device opens the game plays silently, as with no sound at all.
#include <memory>
#include <mutex>
#include <string>

#include "engine/io/audio.h"

struct SDL_Thread;

namespace hx {

class SdlAudio;

class DeferredAudio : public AudioEngine {
 public:
  // Starts opening the device at once.
  static std::unique_ptr<DeferredAudio> start();
  ~DeferredAudio() override;
  DeferredAudio(const DeferredAudio&) = delete;
  DeferredAudio& operator=(const DeferredAudio&) = delete;

  // True once the opening has ended (open or not); isOpen() says which.
  bool isSettled() const;
  bool isOpen() const;

  void preloadBackgroundMusic(const std::string& path) override;
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic(bool releaseData) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override;
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override;

  unsigned playEffect(const std::string& path, bool loop) override;
  void stopEffect(unsigned id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  void preloadEffect(const std::string& path) override;
  void unloadEffect(const std::string& path) override;
  void setEffectsVolume(float volume) override;
  float getEffectsVolume() const override;

 private:
  DeferredAudio() = default;
  void open();

  mutable std::mutex mutex_;  // guards everything below; the opener takes it to hand the device over
  SDL_Thread* opener_ = nullptr;  // an SDL thread: SDL frees its own per-thread state when it ends
  bool settled_ = false;
  std::unique_ptr<SdlAudio> audio_;
  // Kept until the device is open.
  std::string music_;
  bool musicLoop_ = false, musicPaused_ = false;
  float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
};

}  // namespace hx
