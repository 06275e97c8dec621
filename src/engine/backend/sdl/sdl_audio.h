#pragma once
// Music and effects through SDL2_mixer: one music track (Ogg, MP3, WAV), effects on mixer channels.
// Files are asset names resolved through FileUtils; one that is missing or unreadable plays
// nothing and is reported once.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/io/audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace hx {

class SdlAudio : public AudioEngine {
 public:
  // Opens the audio device; null, with the reason in error, when there is none.
  static std::unique_ptr<SdlAudio> create(std::string* error = nullptr);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void preloadBackgroundMusic(const std::string& path) override;
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic(bool releaseData) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override;
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return musicVolume_; }

  unsigned playEffect(const std::string& path, bool loop) override;
  void stopEffect(unsigned id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  void preloadEffect(const std::string& path) override;
  void unloadEffect(const std::string& path) override;
  void setEffectsVolume(float volume) override;
  float getEffectsVolume() const override { return effectsVolume_; }

 private:
  SdlAudio() = default;
  _Mix_Music* music(const std::string& path);
  Mix_Chunk* chunk(const std::string& path);
  // The file behind an asset name, or "" (reported once) when there is none.
  std::string resolve(const std::string& path, const char* what);
  void reportOnce(const std::string& path, const std::string& message);

  std::map<std::string, _Mix_Music*> music_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::string currentMusic_;
  std::vector<unsigned> channelIds_;  // effect id playing on each channel (0: none)
  std::set<std::string> reported_;
  unsigned nextId_ = 1;
  float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
};

}  // namespace hx
