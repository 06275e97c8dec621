/*
 * Routes sound calls to the engine set by setAudioEngine, or to a silent recorder when none is
 * set. The recorder logs each command through record and then updates its small music and effect
 * state, so a command that changes nothing, such as resuming music that is not paused, still
 * appears in calls_.
 */
#include "engine/io/audio.h"

#include <algorithm>

namespace hx {
namespace {

RecordingAudio& defaultAudio() {
  static RecordingAudio instance;
  return instance;
}

AudioEngine* g_current = nullptr;

float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

AudioEngine& audio() { return g_current ? *g_current : defaultAudio(); }

void setAudioEngine(AudioEngine* engine) { g_current = engine; }

// The reference points into calls_ and holds only until the next record or clearCalls, so callers
// fill in the extra fields at once.
RecordingAudio::Call& RecordingAudio::record(const char* op, const std::string& path) {
  Call c;
  c.op = op;
  c.path = path;
  calls_.push_back(std::move(c));
  return calls_.back();
}

int RecordingAudio::countOf(const std::string& op) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.op == op; }));
}

void RecordingAudio::preloadBackgroundMusic(const std::string& path) { record("preloadBackgroundMusic", path); }

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
  record("playBackgroundMusic", path).loop = loop;
  musicPaused_ = false;
  // A path that cannot play still ends the previous track: musicPlaying_ becomes false and music_
  // empty.
  musicPlaying_ = canPlay(path);
  music_ = musicPlaying_ ? path : std::string();
}

void RecordingAudio::stopBackgroundMusic(bool releaseData) {
  record("stopBackgroundMusic").releaseData = releaseData;
  musicPlaying_ = false;
  musicPaused_ = false;
  music_.clear();
}

void RecordingAudio::pauseBackgroundMusic() {
  record("pauseBackgroundMusic");
  // Only playing music can become paused, so a pause after a stop does not let a later resume
  // start it.
  if (musicPlaying_) {
    musicPlaying_ = false;
    musicPaused_ = true;
  }
}

void RecordingAudio::resumeBackgroundMusic() {
  record("resumeBackgroundMusic");
  if (musicPaused_) {
    musicPaused_ = false;
    musicPlaying_ = true;
  }
}

bool RecordingAudio::isBackgroundMusicPlaying() const { return musicPlaying_; }

void RecordingAudio::setBackgroundMusicVolume(float volume) {
  // The call keeps the raw value and the state the clamped one: 1.5 is recorded as 1.5 but read
  // back as 1.
  record("setBackgroundMusicVolume").volume = volume;
  musicVolume_ = clampVolume(volume);
}

float RecordingAudio::getBackgroundMusicVolume() const { return musicVolume_; }

unsigned RecordingAudio::playEffect(const std::string& path, bool loop) {
  Call& c = record("playEffect", path);
  c.loop = loop;
  // Ids count up from 1, which leaves 0 to mean failure; a failed call uses up no id.
  c.id = canPlay(path) ? nextId_++ : 0;
  return c.id;
}

void RecordingAudio::stopEffect(unsigned id) { record("stopEffect").id = id; }

void RecordingAudio::pauseAllEffects() {
  record("pauseAllEffects");
  effectsPaused_ = true;
}

void RecordingAudio::resumeAllEffects() {
  record("resumeAllEffects");
  effectsPaused_ = false;
}

void RecordingAudio::stopAllEffects() {
  record("stopAllEffects");
  effectsPaused_ = false;
}

void RecordingAudio::preloadEffect(const std::string& path) { record("preloadEffect", path); }

void RecordingAudio::unloadEffect(const std::string& path) { record("unloadEffect", path); }

void RecordingAudio::setEffectsVolume(float volume) {
  record("setEffectsVolume").volume = volume;
  effectsVolume_ = clampVolume(volume);
}

float RecordingAudio::getEffectsVolume() const { return effectsVolume_; }

}  // namespace hx
