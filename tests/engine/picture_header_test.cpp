/*
 * Builds picture files byte by byte in memory and checks what the reader makes of them. One test
 * passes the bytes straight to readPictureSize and compares the optional size; the other writes
 * them to a temporary directory and checks both the verdict of pictureMayBeDecoded and what it
 * logs. The pictures are headers without pixel data, so a declared 30000 x 30000 costs only a few
 * bytes.
 */
#include "engine/io/picture_header.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/log.h"
#include "io_temp_dir.h"

namespace hx {
namespace {

std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string le16(uint32_t v) { return {char(v), char(v >> 8)}; }
// le16 keeps just the low two bytes of its argument, so the low half needs no mask here.
std::string le32(uint32_t v) { return le16(v) + le16(v >> 16); }

// A PNG's signature and IHDR chunk: all the reader looks at.
std::string pngHeader(uint32_t w, uint32_t h) {
  // The chunk length 13 is 4 + 4 + 5: width, height and the tail. The tail holds NULs, so its
  // length must be passed or the string would end early.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5);
}

TEST(PictureHeader, ReadsTheDeclaredSizeOfEachFormat) {
  // The segment length 0x0010 counts its own two bytes: 2 + 2 + 16 = 20, so a marker appended here
  // falls where the next segment is due.
  const std::string jfif = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<PictureSize> want;
  };
  // JPEG frames store height first: 04 38 is 1080, 07 80 is 1920. VP8X stores each side less one
  // in three little-endian bytes: FF 1F 00 is 8191, giving 8192.
  const Case cases[] = {
      {"png", pngHeader(720, 1280), PictureSize{720, 1280}},
      {"png bomb", pngHeader(30000, 30000), PictureSize{30000, 30000}},
      {"png cut short", pngHeader(720, 1280).substr(0, 20), std::nullopt},
      {"png without IHDR first", std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IDAT" + be32(1) + be32(1), std::nullopt},
      {"jpeg behind a metadata segment", jfif + std::string("\xFF\xC0\x00\x11\x08\x04\x38\x07\x80", 9), PictureSize{1920, 1080}},
      {"progressive jpeg with fill bytes", std::string("\xFF\xD8\xFF\xFF\xC2\x00\x11\x08\x00\x10\x00\x20", 12), PictureSize{32, 16}},
      {"jpeg whose pixels start before a frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), std::nullopt},
      {"jpeg with a segment running off the end", jfif.substr(0, 6) + std::string("\xFF\xE1\xFF\xFF", 4), std::nullopt},
      {"gif", std::string("GIF89a") + le16(640) + le16(480), PictureSize{640, 480}},
      {"bmp stored top-down", "BM" + std::string(12, '\0') + le32(40) + le32(100) + le32(uint32_t(-50)), PictureSize{100, 50}},
      {"webp VP8X", std::string("RIFF\0\0\0\0WEBPVP8X", 16) + std::string(8, '\0') + std::string("\xFF\x1F\0\x0F\x27\0", 6), PictureSize{8192, 10000}},
      {"text", "not a picture at all, just words", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<PictureSize> got = readPictureSize(c.bytes);
    // Must be fatal: after it, a present result means c.want can be dereferenced too.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (!got) continue;
    EXPECT_EQ(got->width, c.want->width);
    EXPECT_EQ(got->height, c.want->height);
  }
}

TEST(PictureHeader, OnlyPicturesOfASaneSizeMayBeDecoded) {
  test::TempDir tmp;
  struct Case {
    const char* name;
    std::string bytes;
    bool allowed;
    const char* log;
  };
  const Case cases[] = {
      {"ok.png", pngHeader(8192, 1), true, ""},
      {"wide.png", pngHeader(8193, 1), false, "declares 8193 x 1 pixels, outside 1..8192 a side"},
      {"bomb.png", pngHeader(30000, 30000), false, "declares 30000 x 30000 pixels"},
      {"empty.png", pngHeader(0, 10), false, "declares 0 x 10 pixels"},
      {"words.png", "hello", false, "not a PNG, JPEG, GIF, BMP or WebP picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tmp.write(c.name, c.bytes);
    // A fresh capture for each case keeps the line count below to this one check.
    LogCapture log;
    EXPECT_EQ(pictureMayBeDecoded(tmp / c.name), c.allowed);
    if (c.allowed) {
      EXPECT_TRUE(log.lines().empty());
    } else {
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].message.find(tmp / c.name), std::string::npos) << log.lines()[0].message;
      EXPECT_NE(log.lines()[0].message.find(c.log), std::string::npos) << log.lines()[0].message;
    }
  }
}

}  // namespace
}  // namespace hx
