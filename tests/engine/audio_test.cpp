/*
 * Checks the audio layer through its recording engine: how the current engine is swapped and
 * restored, what a command leaves in the call record, and how music state and volumes respond. The
 * later tests issue commands through the AudioEngine interface and read the results back from the
 * RecordingAudio behind it. The first test changes the engine shared by the whole process, while
 * the other two use a local recorder and leave audio() alone.
 */
#include "engine/io/audio.h"

#include <gtest/gtest.h>

namespace hx {
namespace {

TEST(Audio, CurrentEngineIsNeverNull) {
  AudioEngine& fallback = audio();
  ASSERT_NE(dynamic_cast<RecordingAudio*>(&fallback), nullptr);
  fallback.playEffect("sound/click_btn.ogg");  // code without a backend just runs

  RecordingAudio mine;
  setAudioEngine(&mine);
  EXPECT_EQ(&audio(), &mine);
  audio().playBackgroundMusic("sound/main_music.mp3", true);
  EXPECT_EQ(mine.countOf("playBackgroundMusic"), 1);
  // Unregister the recorder while it still exists: audio() would otherwise keep returning a local
  // that dies at the end of this test. Passing null brings back the same fallback object as
  // before.
  setAudioEngine(nullptr);
  EXPECT_EQ(&audio(), &fallback);
}

TEST(Audio, RecordsCommandsAndHandsOutIncreasingIds) {
  RecordingAudio rec;
  AudioEngine& a = rec;  // through the interface, as the game calls it
  rec.markMissing("sound/missing.ogg");

  a.preloadEffect("sound/pop.ogg");
  EXPECT_EQ(a.playEffect("sound/pop.ogg"), 1u);
  EXPECT_EQ(a.playEffect("sound/loop.ogg", true), 2u);
  EXPECT_EQ(a.playEffect("sound/missing.ogg"), 0u);
  EXPECT_EQ(a.playEffect(""), 0u);
  EXPECT_EQ(a.playEffect("sound/pop.ogg"), 3u);  // failures do not use up ids
  a.stopEffect(2);
  a.stopBackgroundMusic(true);
  a.setEffectsVolume(0.25f);
  EXPECT_FALSE(a.isBackgroundMusicPlaying());  // queries are not recorded
  a.unloadEffect("sound/pop.ogg");

  struct Want {
    const char* op;
    const char* path;
    bool loop;
    unsigned id;
  };
  // Failed plays are recorded too, with id 0, so the rows follow call order with ids 1, 2, 0, 0, 3
  // for the five playEffect calls.
  const Want want[] = {
      {"preloadEffect", "sound/pop.ogg", false, 0}, {"playEffect", "sound/pop.ogg", false, 1},
      {"playEffect", "sound/loop.ogg", true, 2},    {"playEffect", "sound/missing.ogg", false, 0},
      {"playEffect", "", false, 0},                 {"playEffect", "sound/pop.ogg", false, 3},
      {"stopEffect", "", false, 2},                 {"stopBackgroundMusic", "", false, 0},
      {"setEffectsVolume", "", false, 0},           {"unloadEffect", "sound/pop.ogg", false, 0},
  };
  ASSERT_EQ(rec.calls().size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rec.calls()[i].op, want[i].op);
    EXPECT_EQ(rec.calls()[i].path, want[i].path);
    EXPECT_EQ(rec.calls()[i].loop, want[i].loop);
    EXPECT_EQ(rec.calls()[i].id, want[i].id);
  }
  // Indexes 7 and 8 are the stopBackgroundMusic and setEffectsVolume rows of the table, so
  // inserting a row above them shifts these checks.
  EXPECT_TRUE(rec.calls()[7].releaseData);
  EXPECT_FLOAT_EQ(rec.calls()[8].volume, 0.25f);
  EXPECT_EQ(rec.countOf("playEffect"), 5);
  rec.clearCalls();
  EXPECT_TRUE(rec.calls().empty());
  EXPECT_EQ(a.playEffect("sound/pop.ogg"), 4u);  // clearing the record does not restart ids
}

TEST(Audio, MusicStateFollowsTheCommands) {
  RecordingAudio rec;
  AudioEngine& a = rec;
  rec.markMissing("sound/missing.mp3");
  struct Step {
    void (*run)(AudioEngine&);
    bool playing;
    const char* current;
  };
  // The steps share one recorder and run in order, so each expectation depends on the steps before
  // it. Pausing keeps the current track name, while stopping clears it, which is why the later
  // resume does nothing.
  const Step steps[] = {
      {[](AudioEngine& e) { e.resumeBackgroundMusic(); }, false, ""},  // nothing to resume
      {[](AudioEngine& e) { e.playBackgroundMusic("sound/main_music.mp3", true); }, true, "sound/main_music.mp3"},
      {[](AudioEngine& e) { e.pauseBackgroundMusic(); }, false, "sound/main_music.mp3"},
      {[](AudioEngine& e) { e.resumeBackgroundMusic(); }, true, "sound/main_music.mp3"},
      {[](AudioEngine& e) { e.playBackgroundMusic("sound/game_scene_bg.mp3", true); }, true,
       "sound/game_scene_bg.mp3"},
      {[](AudioEngine& e) { e.stopBackgroundMusic(); }, false, ""},
      {[](AudioEngine& e) { e.resumeBackgroundMusic(); }, false, ""},  // a stopped track stays stopped
      {[](AudioEngine& e) { e.playBackgroundMusic("sound/missing.mp3"); }, false, ""},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    steps[i].run(a);
    EXPECT_EQ(a.isBackgroundMusicPlaying(), steps[i].playing);
    EXPECT_EQ(rec.currentMusic(), steps[i].current);
  }

  // Volumes are clamped to the range 0 to 1: 1.5 reads back as 1 and -0.5 as 0.
  a.setBackgroundMusicVolume(1.5f);
  a.setEffectsVolume(-0.5f);
  EXPECT_FLOAT_EQ(a.getBackgroundMusicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(a.getEffectsVolume(), 0.0f);
  a.pauseAllEffects();
  EXPECT_TRUE(rec.areEffectsPaused());
  a.resumeAllEffects();
  EXPECT_FALSE(rec.areEffectsPaused());
}

}  // namespace
}  // namespace hx
