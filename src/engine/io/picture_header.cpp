/*
 * Decides from a file's leading bytes whether its picture may go to the decoder.
 * pictureMayBeDecoded reads the head of the file and hands it to readPictureSize, which picks a
 * format parser by signature. The parsers take the sides from fixed offsets, except for JPEG,
 * where segments are walked until a frame marker turns up. They report sizes as declared, even
 * zero or negative; the range check comes last, in pictureMayBeDecoded.
 */
#include "engine/io/picture_header.h"

#include <cstdint>
#include <fstream>

#include "engine/io/log.h"

namespace hx {
namespace {

// Enough for a JPEG's first frame marker behind its metadata segments in practice.
constexpr size_t kHeaderBytes = 256 * 1024;

// These readers do not check bounds, so callers compare b.size() first. The uint8_t casts matter
// where char is signed: 0xFF would otherwise widen to a negative number and spoil the upper bits.
uint32_t be16(std::string_view b, size_t at) { return uint32_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]); }
uint32_t be32(std::string_view b, size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
uint32_t le16(std::string_view b, size_t at) { return uint32_t(uint8_t(b[at + 1])) << 8 | uint8_t(b[at]); }
uint32_t le24(std::string_view b, size_t at) { return le16(b, at) | uint32_t(uint8_t(b[at + 2])) << 16; }
uint32_t le32(std::string_view b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

bool startsWith(std::string_view b, std::string_view magic, size_t at = 0) {
  // The size test must come first, since substr throws when at lies past the end.
  return b.size() >= at + magic.size() && b.substr(at, magic.size()) == magic;
}

std::optional<PictureSize> png(std::string_view b) {
  // Signature, then the IHDR chunk's length and type, then width and height.
  if (b.size() < 24 || !startsWith(b, "IHDR", 12)) return std::nullopt;
  return PictureSize{be32(b, 16), be32(b, 20)};
}

std::optional<PictureSize> jpeg(std::string_view b) {
  // Skips the two-byte start marker that readPictureSize has matched.
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (uint8_t(b[at]) != 0xFF) return std::nullopt;
    const uint8_t marker = uint8_t(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // the end, or pixels, before a frame
    const uint32_t length = be16(b, at + 2);
    // The length counts its own two bytes, so a smaller one is malformed.
    if (length < 2) return std::nullopt;
    // Start of frame (all but DHT C4, JPG C8 and DAC CC): precision, height, width.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      return PictureSize{be16(b, at + 7), be16(b, at + 5)};
    }
    // The marker's two bytes are not in length: a segment at 2 with length 16 leads to 20.
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<PictureSize> bmp(std::string_view b) {
  if (b.size() < 26) return std::nullopt;
  const uint32_t header = le32(b, 14);
  if (header == 12) return PictureSize{le16(b, 18), le16(b, 20)};  // OS/2 core header
  // Height is signed: negative for a picture stored top-down.
  const int32_t height = int32_t(le32(b, 22));
  // Widened before negating, because the lowest int32_t has no positive counterpart in 32 bits.
  return PictureSize{int32_t(le32(b, 18)), height < 0 ? -(long long)height : height};
}

std::optional<PictureSize> webp(std::string_view b) {
  if (b.size() < 30) return std::nullopt;
  if (startsWith(b, "VP8 ", 12)) return PictureSize{le16(b, 26) & 0x3FFF, le16(b, 28) & 0x3FFF};
  if (startsWith(b, "VP8L", 12)) {
    // Two 14-bit fields, each holding the side minus one: 0x4C063 gives 99 + 1 = 100 wide and 19 +
    // 1 = 20 high.
    const uint32_t bits = le32(b, 21);
    return PictureSize{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
  }
  if (startsWith(b, "VP8X", 12)) return PictureSize{le24(b, 24) + 1, le24(b, 27) + 1};
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> readPictureSize(std::string_view b) {
  if (startsWith(b, "\x89PNG\r\n\x1a\n")) return png(b);
  if (startsWith(b, "\xFF\xD8")) return jpeg(b);
  if (startsWith(b, "GIF87a") || startsWith(b, "GIF89a")) {
    if (b.size() < 10) return std::nullopt;
    return PictureSize{le16(b, 6), le16(b, 8)};
  }
  if (startsWith(b, "BM")) return bmp(b);
  if (startsWith(b, "RIFF") && startsWith(b, "WEBP", 8)) return webp(b);
  return std::nullopt;
}

bool pictureMayBeDecoded(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;  // the decoder reports a missing file in its own words
  std::string head(kHeaderBytes, '\0');
  in.read(head.data(), std::streamsize(head.size()));
  // Cuts off the unread zero padding of a short file, which would otherwise satisfy the parsers'
  // length checks.
  head.resize(size_t(in.gcount()));
  const std::optional<PictureSize> size = readPictureSize(head);
  if (!size) {
    logWarn("image", path + ": not a PNG, JPEG, GIF, BMP or WebP picture (or its header is cut); not loaded");
    return false;
  }
  if (size->width < 1 || size->height < 1 || size->width > kMaxPictureSide || size->height > kMaxPictureSide) {
    logWarn("image", path + ": declares " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                         " pixels, outside 1.." + std::to_string(kMaxPictureSide) + " a side; not loaded");
    return false;
  }
  return true;
}

}  // namespace hx
