#pragma once
// Music and sound effects, with the player's two switches kept in the profile store.
#include <string>

namespace hexpop {

class MySoundManager {
 public:
  static bool getMusicIsOn();
  static bool getSoundEffectIsOn();
  static void setMusicIsOn(bool on);
  static void setSoundEffectIsOn(bool on);
  // Remembers the request; plays it when music is on and it is not the track already playing.
  static void playBGMusic(const std::string& name, bool loop);
  // The effect's id, or 0 when effects are off.
  static unsigned playSoundEffect(const std::string& name, bool loop = false);

  static const std::string& musicName() { return _musicName; }
  static const std::string& waitPlayMusicName() { return _waitPlayMusicName; }
  // Forgets this process's state (tests; a fresh process starts like this).
  static void resetForTests();

 private:
  static void initDefaults();
  static bool _isInit;
  static std::string _musicName;
  static std::string _waitPlayMusicName;
};

}  // namespace hexpop
