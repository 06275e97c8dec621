#pragma once
// The effect recipes: each one synthesises a short mono sound for one moment of the game.
#include <string>
#include <vector>

#include "sound_synth.h"

namespace assetgen::snd {

enum class EffectFormat { Ogg, Wav };

struct Effect {
  std::string path;     // under the asset root, e.g. "sound/xiaochu.ogg"
  EffectFormat format;
  Signal samples;       // finished: edges faded, level normalised
};

// Every effect, rendered and levelled, in a fixed order.
std::vector<Effect> makeEffects();

}  // namespace assetgen::snd
