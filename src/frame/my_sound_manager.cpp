/*
 * Plays music and effects through the engine's audio object, as far as two switches in the
 * key-value store allow. Reading or setting a switch runs initDefaults first. Two static names
 * steer the music: the last one requested, kept even while music is off, and the last one started,
 * which stops a repeated request from restarting the track.
 */
#include "frame/my_sound_manager.h"

#include "engine/io/audio.h"
#include "engine/io/kv_store.h"

namespace hexpop {

bool MySoundManager::_isInit = false;
std::string MySoundManager::_musicName;
std::string MySoundManager::_waitPlayMusicName;

namespace {
hx::KeyValueStore& store() { return *hx::KeyValueStore::getInstance(); }
}  // namespace

void MySoundManager::initDefaults() {
  if (_isInit) return;
  _isInit = true;
  // A nonzero mark means an earlier run already stored the defaults, so the player's switches are
  // left alone.
  if (store().getIntegerForKey("myMusicFirstLoad") != 0) return;
  store().setIntegerForKey("myMusicFirstLoad", 1);
  store().setBoolForKey("myMusic", true);
  store().setBoolForKey("mySoundEffect", true);
}

bool MySoundManager::getMusicIsOn() {
  initDefaults();
  return store().getBoolForKey("myMusic");
}

bool MySoundManager::getSoundEffectIsOn() {
  initDefaults();
  return store().getBoolForKey("mySoundEffect");
}

void MySoundManager::setMusicIsOn(bool on) {
  // The first-start defaults go in first, so that they never overwrite the player's choice.
  initDefaults();
  store().setBoolForKey("myMusic", on);
  if (!on) {
    hx::audio().stopBackgroundMusic(false);
    // Without this, switching music back on would find the same name in playBGMusic and return
    // without starting it.
    _musicName.clear();
  } else {
    playBGMusic(_waitPlayMusicName, true);
  }
}

void MySoundManager::setSoundEffectIsOn(bool on) {
  initDefaults();
  store().setBoolForKey("mySoundEffect", on);
  if (!on) hx::audio().stopAllEffects();
}

void MySoundManager::playBGMusic(const std::string& name, bool loop) {
  _waitPlayMusicName = name;
  if (!getMusicIsOn()) return;
  if (name.empty()) return;
  if (name == _musicName) return;
  _musicName = name;
  hx::audio().playBackgroundMusic(name, loop);
}

unsigned MySoundManager::playSoundEffect(const std::string& name, bool loop) {
  if (!getSoundEffectIsOn()) return 0;
  return hx::audio().playEffect(name, loop);
}

void MySoundManager::resetForTests() {
  _isInit = false;
  _musicName.clear();
  _waitPlayMusicName.clear();
}

}  // namespace hexpop
