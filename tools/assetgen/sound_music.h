#pragma once
// The two music loops, rendered by a small step sequencer.
#include "sound_synth.h"

namespace assetgen::snd {

struct StereoLoop {
  Signal left, right;  // exactly one loop; sample 0 follows the last sample seamlessly
  double bpm = 0;
  int bars = 0;
};

StereoLoop makeTitleMusic();  // "sound/main_music.mp3": title and map screens, inviting and bouncy
StereoLoop makeLevelMusic();  // "sound/game_scene_bg.mp3": under play, lighter so effects stay in front

}  // namespace assetgen::snd
