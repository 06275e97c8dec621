// SDL_mixer behind the AudioEngine interface, on SDL's dummy audio driver (no sound card needed).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/backend/sdl/sdl_audio.h"
#include "engine/backend/sdl/sdl_deferred_audio.h"
#include "engine/io/log.h"

namespace hx::test {
namespace {

// A short mono 16-bit PCM tone.
void writeWav(const std::string& path, double seconds) {
  const uint32_t rate = 22050, frames = uint32_t(rate * seconds), bytes = frames * 2;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  for (uint32_t i = 0; i < frames; ++i) u16(uint16_t(int16_t(8000 * std::sin(i * 0.06))));
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hexpop-audio-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    tone_ = dir_ + "/tone.wav";
    writeWav(tone_, 2.0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    audio_ = SdlAudio::create(&error);
    if (!audio_) GTEST_SKIP() << "no audio device, even the dummy one: " << error;
  }
  void TearDown() override {
    audio_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Through the interface, as the game calls it (the default arguments live there).
  AudioEngine& sound() { return *audio_; }
  std::string dir_, tone_;
  std::unique_ptr<SdlAudio> audio_;
};

TEST_F(SdlAudioTest, EffectsGetFreshIdsAndStopByThem) {
  unsigned a = sound().playEffect(tone_), b = sound().playEffect(tone_, true);
  EXPECT_NE(a, 0u);
  EXPECT_GT(b, a);
  sound().stopEffect(a);
  sound().stopEffect(a);  // twice, and an id never given: harmless
  sound().stopEffect(12345);
  sound().pauseAllEffects();
  sound().resumeAllEffects();
  // Unloading a playing effect stops it; playing it again loads it again.
  sound().unloadEffect(tone_);
  unsigned c = sound().playEffect(tone_);
  EXPECT_GT(c, b);
  sound().stopAllEffects();
  sound().setEffectsVolume(3.0f);
  EXPECT_EQ(sound().getEffectsVolume(), 1.0f);
}

TEST_F(SdlAudioTest, MusicPlaysPausesAndStops) {
  sound().preloadBackgroundMusic(tone_);
  sound().playBackgroundMusic(tone_, true);
  EXPECT_TRUE(sound().isBackgroundMusicPlaying());
  sound().pauseBackgroundMusic();
  EXPECT_FALSE(sound().isBackgroundMusicPlaying());
  sound().resumeBackgroundMusic();
  EXPECT_TRUE(sound().isBackgroundMusicPlaying());
  sound().stopBackgroundMusic(true);
  EXPECT_FALSE(sound().isBackgroundMusicPlaying());
  // Released data loads again on the next play.
  sound().playBackgroundMusic(tone_, false);
  EXPECT_TRUE(sound().isBackgroundMusicPlaying());
  sound().setBackgroundMusicVolume(-2.0f);
  EXPECT_EQ(sound().getBackgroundMusicVolume(), 0.0f);
}

TEST_F(SdlAudioTest, MissingAndDamagedFilesAreSilentWithOneLineEach) {
  std::string damaged = dir_ + "/damaged.ogg";
  std::ofstream(damaged) << "this is not an ogg file";
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sound().playEffect("sound/none.ogg"), 0u);
    EXPECT_EQ(sound().playEffect(damaged), 0u);
    sound().playBackgroundMusic("sound/none.mp3", true);
  }
  EXPECT_FALSE(sound().isBackgroundMusicPlaying());
  auto count = [&](const std::string& needle) {
    return std::count_if(log.lines().begin(), log.lines().end(),
                         [&](const LogCapture::Line& l) { return l.message.find(needle) != std::string::npos; });
  };
  EXPECT_EQ(count("sound/none.ogg"), 1);
  EXPECT_EQ(count("damaged.ogg"), 1);
  EXPECT_EQ(count("sound/none.mp3"), 1);
}

}  // namespace
}  // namespace hx::test

namespace hx::test {
namespace {

// The device opened beside the first frame: music and volumes asked for before it is open are
// applied when it is.
TEST(DeferredAudioTest, KeepsMusicAndVolumesUntilTheDeviceIsOpen) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "hexpop-audio-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::string tone = tmpl + "/tone.wav";
  writeWav(tone, 2.0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<DeferredAudio> audio = DeferredAudio::start();
  AudioEngine& sound = *audio;
  sound.setEffectsVolume(0.25f);
  sound.setBackgroundMusicVolume(0.5f);
  sound.playBackgroundMusic(tone, true);
  EXPECT_TRUE(sound.isBackgroundMusicPlaying());  // asked for: playing as far as the game knows
  for (int i = 0; i < 400 && !audio->isSettled(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(audio->isSettled());
  if (!audio->isOpen()) GTEST_SKIP() << "no audio device, even the dummy one";
  EXPECT_TRUE(sound.isBackgroundMusicPlaying());
  EXPECT_FLOAT_EQ(sound.getEffectsVolume(), 0.25f);
  EXPECT_FLOAT_EQ(sound.getBackgroundMusicVolume(), 0.5f);
  EXPECT_NE(sound.playEffect(tone, false), 0u);
  sound.stopBackgroundMusic(false);
  EXPECT_FALSE(sound.isBackgroundMusicPlaying());
  audio.reset();
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
}

}  // namespace
}  // namespace hx::test
