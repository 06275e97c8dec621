// Writes every sound under sound/: the effects (Ogg Vorbis, two as WAV) and the two music loops (MP3).

#include "assetgen.h"
#include "sound_effects.h"
#include "sound_encode.h"
#include "sound_music.h"

namespace assetgen {

void writeSounds(const Context& ctx) {
  using namespace snd;
  for (const Effect& e : makeEffects()) {
    const auto path = prepare(ctx, e.path);
    if (e.format == EffectFormat::Wav) writeWav(path, e.samples);
    else writeOgg(path, e.samples, serialFor(e.path.c_str()));
  }
  const StereoLoop title = makeTitleMusic();
  writeMp3(prepare(ctx, "sound/main_music.mp3"), title.left, title.right);
  const StereoLoop level = makeLevelMusic();
  writeMp3(prepare(ctx, "sound/game_scene_bg.mp3"), level.left, level.right);
}

}  // namespace assetgen
