#pragma once
// The game's texts are UTF-8; Java strings are UTF-16. JNI's own UTF-8 entry points speak a
// "modified" UTF-8 (NUL as two bytes, characters beyond U+FFFF as two encoded surrogates), so a
// plain UTF-8 emoji or a NUL would be garbled or fatal there. These convert properly.
//
// Malformed input (a stray continuation byte, a truncated or overlong sequence, an encoded
// surrogate, a lone surrogate in UTF-16) becomes U+FFFD and the rest of the text goes through.
#include <string>
#include <string_view>

namespace hexpop::jni {

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace hexpop::jni
