/*
 * Turns float signals into complete WAV, Ogg Vorbis and MP3 files. Each writer builds the whole
 * file in a byte vector and opens the output only after encoding, so an encoder error thrown on
 * the way leaves an existing file untouched. Rejected encoder settings and failed writes raise
 * std::runtime_error with the path in the message. The Ogg writer takes its stream serial from the
 * caller; serialFor derives one from a name alone, so it repeats from run to run.
 */
#include "sound_encode.h"

#include <lame/lame.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen::snd {

namespace {

// Sole owner of one output handle; a copy would close the same FILE twice. Call close() on the
// normal path, because buffered bytes may fail only at fclose and the destructor ignores that
// result.
class File {
 public:
  explicit File(const std::filesystem::path& path) : path_(path), f_(std::fopen(path.c_str(), "wb")) {
    if (!f_) throw std::runtime_error("cannot open " + path.string() + " for writing");
  }
  ~File() {
    if (f_) std::fclose(f_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  void write(const void* data, std::size_t n) {
    if (n && std::fwrite(data, 1, n, f_) != n) throw std::runtime_error("cannot write " + path_.string());
  }
  void close() {
    const bool ok = std::fclose(f_) == 0;
    // Cleared before the throw, so the destructor does not close the handle again during
    // unwinding.
    f_ = nullptr;
    if (!ok) throw std::runtime_error("cannot finish " + path_.string());
  }

 private:
  std::filesystem::path path_;
  std::FILE* f_;
};

// Low byte first, whatever the host's byte order: 0x1234 becomes 34 12.
void put16(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v & 255));
  b.push_back(static_cast<unsigned char>((v >> 8) & 255));
}
void put32(std::vector<unsigned char>& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so the tag must have at least four.
void putTag(std::vector<unsigned char>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

std::int16_t toPcm16(float v) {
  // Clamping comes first because 1.2 would scale to about 39320, beyond 16 bits. The range is
  // symmetric: -1.0 gives -32767, and -32768 is not produced.
  const double x = std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0;
  return static_cast<std::int16_t>(std::lround(x));
}

}  // namespace

std::uint32_t serialFor(const char* name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (const char* p = name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
  // Dropping the top bit keeps the value non-negative when writeOgg casts it to int. An empty name
  // gives 18652613.
  return h & 0x7FFFFFFFu;
}

void writeWav(const std::filesystem::path& path, const Signal& mono) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(mono.size() * 2);
  std::vector<unsigned char> b;
  b.reserve(44 + dataBytes);
  putTag(b, "RIFF");
  // The RIFF size leaves out its own 8-byte prefix: 1000 samples make 2000 data bytes, a size of
  // 2036 and a file of 2044.
  put32(b, 36 + dataBytes);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);               // PCM
  put16(b, 1);               // mono
  put32(b, kRate);
  put32(b, kRate * 2);       // bytes per second
  put16(b, 2);               // block align
  put16(b, 16);              // bits per sample
  putTag(b, "data");
  put32(b, dataBytes);
  for (float v : mono) put16(b, static_cast<std::uint16_t>(toPcm16(v)));
  File f(path);
  f.write(b.data(), b.size());
  f.close();
}

void writeOgg(const std::filesystem::path& path, const Signal& mono, std::uint32_t serial, float quality) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("vorbis encoder refused its settings for " + path.string());
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, static_cast<int>(serial));

  std::vector<unsigned char> out;
  // Copies the page at once, since its pointers refer to stream memory that later calls reuse.
  auto take = [&out](const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) take(og);  // Vorbis in Ogg wants the audio to start on a fresh page

  constexpr std::size_t kChunk = 1024;
  std::size_t pos = 0;
  bool eos = false;
  while (!eos) {
    const std::size_t n = std::min(kChunk, mono.size() - pos);
    // Writing zero samples tells the encoder the input has ended. A signal of 2500 samples goes in
    // as 1024, 1024, 452, then 0; an empty one starts with the 0.
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      std::copy(mono.begin() + long(pos), mono.begin() + long(pos + n), buf[0]);
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    // One chunk may yield no block or several, so everything ready is drained before more input
    // goes in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          take(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n == 0) {
      while (ogg_stream_flush(&os, &og)) take(og);
      // Ends the loop even if no page carried the end-of-stream mark.
      eos = true;
    }
  }

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);

  File f(path);
  f.write(out.data(), out.size());
  f.close();
}

void writeMp3(const std::filesystem::path& path, const Signal& left, const Signal& right, int kbps) {
  // The deleter closes the encoder on every exit, including the throws below.
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> gf(lame_init(), lame_close);
  if (!gf) throw std::runtime_error("cannot start the MP3 encoder for " + path.string());
  lame_set_in_samplerate(gf.get(), kRate);
  lame_set_out_samplerate(gf.get(), kRate);
  lame_set_num_channels(gf.get(), 2);
  lame_set_mode(gf.get(), JOINT_STEREO);
  lame_set_VBR(gf.get(), vbr_off);
  lame_set_brate(gf.get(), kbps);
  lame_set_quality(gf.get(), 3);  // 2 costs twice the time for no audible gain at this rate
  lame_set_bWriteVbrTag(gf.get(), 1);          // reserve the Info frame that carries delay and padding
  lame_set_write_id3tag_automatic(gf.get(), 0);
  if (lame_init_params(gf.get()) < 0) throw std::runtime_error("MP3 encoder refused its settings for " + path.string());

  // The longer channel is cut to the shorter, so neither is read past its end.
  const std::size_t n = std::min(left.size(), right.size());
  std::vector<unsigned char> out;
  // LAME's worst case is 1.25 times the samples plus 7200 bytes, so 4096 samples need 12320 of
  // these 65536.
  std::vector<unsigned char> buf(1 << 16);
  constexpr std::size_t kChunk = 4096;
  for (std::size_t pos = 0; pos < n; pos += kChunk) {
    const int count = static_cast<int>(std::min(kChunk, n - pos));
    const int got = lame_encode_buffer_ieee_float(gf.get(), left.data() + pos, right.data() + pos, count, buf.data(),
                                                  static_cast<int>(buf.size()));
    if (got < 0) throw std::runtime_error("MP3 encoding failed for " + path.string());
    out.insert(out.end(), buf.begin(), buf.begin() + got);
  }
  // Pushes out samples still held inside the encoder; the tag is fetched afterwards because its
  // totals depend on them.
  const int got = lame_encode_flush(gf.get(), buf.data(), static_cast<int>(buf.size()));
  if (got < 0) throw std::runtime_error("MP3 encoding failed for " + path.string());
  out.insert(out.end(), buf.begin(), buf.begin() + got);

  // The encoder left a blank frame at the very start; fill it with the finished tag.
  const std::size_t tagLen = lame_get_lametag_frame(gf.get(), buf.data(), buf.size());
  // The tag overwrites bytes already in place, so it must not be longer than the output.
  if (tagLen == 0 || tagLen > out.size()) throw std::runtime_error("MP3 encoder gave no Info tag for " + path.string());
  std::copy(buf.begin(), buf.begin() + long(tagLen), out.begin());

  File f(path);
  f.write(out.data(), out.size());
  f.close();
}

}  // namespace assetgen::snd
