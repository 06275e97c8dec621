#pragma once
// Sound: one background-music track and any number of short effects, behind an interface so that a
// backend (SDL_mixer on the desktop) plays them and tests record them instead.
//
// Paths are asset names resolved through FileUtils by the backend. Volumes are 0..1; values outside
// are clamped. Calls go through the base type, whose default arguments apply; an overrider that
// repeats them must use the same values.
#include <string>
#include <unordered_set>
#include <vector>

namespace hx {

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  // --- Background music: one track at a time ---
  virtual void preloadBackgroundMusic(const std::string& path) = 0;
  // Replaces the track that plays now, if any.
  virtual void playBackgroundMusic(const std::string& path, bool loop = false) = 0;
  // releaseData false keeps the track loaded for a quick restart.
  virtual void stopBackgroundMusic(bool releaseData = false) = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  // True while the track plays; false when stopped or paused.
  virtual bool isBackgroundMusicPlaying() const = 0;
  virtual void setBackgroundMusicVolume(float volume) = 0;
  virtual float getBackgroundMusicVolume() const = 0;

  // --- Effects ---
  // Starts the effect and returns its id (ids are never reused), or 0 when it cannot be played.
  virtual unsigned playEffect(const std::string& path, bool loop = false) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual void stopAllEffects() = 0;
  virtual void preloadEffect(const std::string& path) = 0;
  virtual void unloadEffect(const std::string& path) = 0;
  virtual void setEffectsVolume(float volume) = 0;
  virtual float getEffectsVolume() const = 0;
};

// The current audio engine; never null. Until setAudioEngine is called it is a process-wide
// RecordingAudio, so code without a sound backend (tests, the bot, benchmarks) runs silently.
AudioEngine& audio();
// Makes engine current; the caller keeps ownership and must reset it (nullptr: back to the default
// RecordingAudio) before destroying it.
void setAudioEngine(AudioEngine* engine);

// The null backend: plays nothing, tracks the music state and records every command (queries are not
// recorded) so that tests can check what the game asked for.
class RecordingAudio : public AudioEngine {
 public:
  struct Call {
    std::string op;    // the method name: "playEffect", "stopBackgroundMusic", ...
    std::string path;  // for the calls that take one
    bool loop = false;         // play calls
    bool releaseData = false;  // stopBackgroundMusic
    unsigned id = 0;           // returned by playEffect, or given to stopEffect
    float volume = 0;          // volume setters, the value as passed
  };

  void preloadBackgroundMusic(const std::string& path) override;
  void playBackgroundMusic(const std::string& path, bool loop = false) override;
  void stopBackgroundMusic(bool releaseData = false) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override;
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override;

  unsigned playEffect(const std::string& path, bool loop = false) override;
  void stopEffect(unsigned id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  void preloadEffect(const std::string& path) override;
  void unloadEffect(const std::string& path) override;
  void setEffectsVolume(float volume) override;
  float getEffectsVolume() const override;

  const std::vector<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  // How many recorded calls have this op name.
  int countOf(const std::string& op) const;
  // The path of the music track started last; "" when stopped.
  const std::string& currentMusic() const { return music_; }
  bool isMusicPaused() const { return musicPaused_; }
  bool areEffectsPaused() const { return effectsPaused_; }
  // Makes playEffect / playBackgroundMusic of this path fail (as a missing file would).
  void markMissing(const std::string& path) { missing_.insert(path); }

 private:
  Call& record(const char* op, const std::string& path = std::string());
  bool canPlay(const std::string& path) const { return !path.empty() && !missing_.count(path); }

  std::vector<Call> calls_;
  std::unordered_set<std::string> missing_;
  std::string music_;
  bool musicPlaying_ = false;
  bool musicPaused_ = false;
  bool effectsPaused_ = false;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  unsigned nextId_ = 1;
};

}  // namespace hx
