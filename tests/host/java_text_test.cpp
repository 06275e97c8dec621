/*
 * Checks the conversion of text between UTF-8 and UTF-16 in both directions, with malformed input
 * turning into U+FFFD while the good characters around it are kept.
 */
#include "host/jni/java_text.h"

#include <gtest/gtest.h>

namespace hexpop::jni {
namespace {

TEST(JavaText, Utf8BecomesUtf16WithSurrogatePairsAndReplacements) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
    // False where U+FFFD has replaced bad bytes, since the way back cannot restore them.
    bool roundTrips;
  };
  const Case cases[] = {
      {"ascii", "item1=2;moves=5", u"item1=2;moves=5", true},
      {"two and three bytes", "Gr\xC3\xBC\xC3\x9F \xE2\x9C\x93", u"Gr\u00FC\u00DF \u2713", true},
      {"beyond U+FFFF as a pair", "a\xF0\x9F\x98\x80z", u"a\U0001F600z", true},
      {"embedded NUL", "a\0b"s, u"a\0b"s, true},
      {"stray continuation", "a\x80z", u"a\uFFFDz", false},
      {"truncated at the end", "a\xE2\x9C", u"a\uFFFD", false},
      {"cut short by a good character", "\xE2\x9C" "b", u"\uFFFDb", false},
      {"overlong slash", "\xC0\xAF", u"\uFFFD", false},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD", false},
      {"invalid lead", "\xFF" "ok", u"\uFFFDok", false},
  };
  for (const Case& c : cases) {
    // A truncated sequence gives one replacement, not one per byte: E2 9C before "b" becomes a
    // single U+FFFD and the "b" survives.
    EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.what;
    if (c.roundTrips) {
      EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.what;
    }
  }
}

TEST(JavaText, LoneSurrogatesFromJavaBecomeReplacements) {
  std::u16string lone = u"a";
  // The "b" between the halves matters, as side by side they would form a valid pair.
  lone += char16_t(0xD83D);  // high half without its low half
  lone += u"b";
  lone += char16_t(0xDE00);  // low half alone
  EXPECT_EQ(utf16ToUtf8(lone), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace
}  // namespace hexpop::jni
