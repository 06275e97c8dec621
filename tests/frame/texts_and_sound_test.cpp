/*
 * Checks text replacement, formatting and lookup, then the sound switches and the music and
 * effects they govern. The replace and format helpers work on plain strings, while lookup and
 * sound run on the profile fixture, whose store keeps the switches and whose audio_ member counts
 * calls by name. resetForTests plays the part of a new start on the same store.
 */
#include <gtest/gtest.h>

#include "frame/localized_strings.h"
#include "frame/my_sound_manager.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

using ProfileTest = testing::ProfileTest;

TEST(ReplaceAll, RestartsUnlessTheNewTextHoldsTheOld) {
  struct Case {
    const char* subject;
    const char* from;
    const char* to;
    const char* want;
  };
  // The first subject holds a backslash and a letter n, two characters that become one line break.
  // "abab" turns into "bab", and the search from the start then gives "bb".
  const Case cases[] = {{"a\\nb\\nc", "\\n", "\n", "a\nb\nc"},
                        {"aaa", "a", "aa", "aaaaaa"},  // would never end with a restart
                        {"xx", "x", "", ""},
                        {"abab", "ab", "b", "bb"},
                        {"aab", "ab", "b", "b"},  // the restart finds the new "ab"
                        {"none", "q", "z", "none"}};
  for (const auto& c : cases) {
    std::string s = c.subject;
    LocalizedStrings::replaceAll(s, c.from, c.to);
    EXPECT_EQ(s, c.want) << c.subject << " " << c.from << "->" << c.to;
  }
}

TEST(FormatText, FillsOnlyItsOwnPlaceholder) {
  EXPECT_EQ(LocalizedStrings::format("Level %d", 7), "Level 7");
  // Only %d takes the number and %% shrinks to one percent sign; %s, %n and %x stay as text.
  EXPECT_EQ(LocalizedStrings::format("%s%n%x%d%%", 3), "%s%n%x3%");
  EXPECT_EQ(LocalizedStrings::format("Refill in %s", std::string("04:59")), "Refill in 04:59");
  EXPECT_EQ(LocalizedStrings::format("%d %d", 1), "1 %d");
  EXPECT_EQ(LocalizedStrings::format("100%", 1), "100%");
}

TEST_F(ProfileTest, TextLookupTurnsBackslashNIntoALineBreak) {
  // In a raw string the \n stays two characters, so the lookup has to convert it.
  writeAsset("strings/strings_EN.plist",
             R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
             <key>two</key><string>first\nsecond</string></dict></plist>)");
  EXPECT_EQ(LocalizedStrings::getStringByKey("two"), "first\nsecond");
  EXPECT_EQ(LocalizedStrings::getStringByKey("absent"), "");
}

TEST_F(ProfileTest, FirstStartSwitchesMusicAndEffectsOn) {
  // No setter has run yet: the query itself must apply the first-start defaults and store the
  // marker.
  EXPECT_TRUE(MySoundManager::getMusicIsOn());
  EXPECT_TRUE(MySoundManager::getSoundEffectIsOn());
  EXPECT_EQ(store().getIntegerForKey("myMusicFirstLoad"), 1);
  // A later start keeps what the player chose.
  MySoundManager::setMusicIsOn(false);
  MySoundManager::resetForTests();
  EXPECT_FALSE(MySoundManager::getMusicIsOn());
}

TEST_F(ProfileTest, SwitchesSetBeforeTheFirstStartDefaultsAreKept) {
  // A fresh install whose first touch of the sound settings is a switch-off.
  MySoundManager::setMusicIsOn(false);
  MySoundManager::setSoundEffectIsOn(false);
  EXPECT_FALSE(MySoundManager::getMusicIsOn());
  EXPECT_FALSE(MySoundManager::getSoundEffectIsOn());
  // The switch-off must also leave the marker set, or a later query would apply the defaults and
  // turn both back on.
  EXPECT_EQ(store().getIntegerForKey("myMusicFirstLoad"), 1);
  MySoundManager::resetForTests();  // and the next start
  EXPECT_FALSE(MySoundManager::getMusicIsOn());
  EXPECT_FALSE(MySoundManager::getSoundEffectIsOn());
}

TEST_F(ProfileTest, MusicRequestedWhileOffStartsWhenSwitchedOn) {
  MySoundManager::playBGMusic("sound/main_music.mp3", true);
  MySoundManager::setMusicIsOn(false);
  EXPECT_EQ(audio_.countOf("stopBackgroundMusic"), 1);
  EXPECT_EQ(MySoundManager::musicName(), "");
  // A request made while music is off is remembered but not played, and it replaces the earlier
  // track.
  MySoundManager::playBGMusic("sound/game_scene_bg.mp3", true);
  EXPECT_EQ(audio_.currentMusic(), "");
  MySoundManager::setMusicIsOn(true);
  EXPECT_EQ(audio_.currentMusic(), "sound/game_scene_bg.mp3");
}

TEST_F(ProfileTest, TheSameTrackIsNotRestarted) {
  MySoundManager::playBGMusic("sound/main_music.mp3", true);
  MySoundManager::playBGMusic("sound/main_music.mp3", true);
  EXPECT_EQ(audio_.countOf("playBackgroundMusic"), 1);
  MySoundManager::setMusicIsOn(false);
  // Switching off stops the track but keeps the request, so switching on starts it again and the
  // count goes from 1 to 2.
  MySoundManager::setMusicIsOn(true);
  EXPECT_EQ(audio_.countOf("playBackgroundMusic"), 2);
}

TEST_F(ProfileTest, EffectsOffPlayNothingAndReturnZero) {
  EXPECT_NE(MySoundManager::playSoundEffect("sound/xiaochu.ogg"), 0u);
  MySoundManager::setSoundEffectIsOn(false);
  EXPECT_EQ(audio_.countOf("stopAllEffects"), 1);
  EXPECT_EQ(MySoundManager::playSoundEffect("sound/xiaochu.ogg"), 0u);
  // The count stays at 1 because the second request never reaches the audio layer.
  EXPECT_EQ(audio_.countOf("playEffect"), 1);
}

}  // namespace
}  // namespace hexpop
