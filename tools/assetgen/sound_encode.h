#pragma once
// Writers for the three sound formats the game loads. All of them are byte-for-byte repeatable: no
// dates, fixed stream serials, and the encoders' own settings pinned here.
#include <cstdint>
#include <filesystem>

#include "sound_synth.h"

namespace assetgen::snd {

// 16-bit PCM RIFF/WAVE, mono.
void writeWav(const std::filesystem::path& path, const Signal& mono);

// Ogg Vorbis, mono, VBR at `quality` (-0.1..1). `serial` is the Ogg logical stream serial.
void writeOgg(const std::filesystem::path& path, const Signal& mono, std::uint32_t serial, float quality = 0.5f);

// MP3 (LAME), joint stereo CBR. The first frame is the Xing/LAME "Info" tag with the encoder delay and
// padding, so gapless decoders (mpg123, which SDL_mixer uses) trim them and a loop stays seamless.
void writeMp3(const std::filesystem::path& path, const Signal& left, const Signal& right, int kbps = 128);

// A stream serial derived from a name, so every file keeps its own fixed one.
std::uint32_t serialFor(const char* name);

}  // namespace assetgen::snd
