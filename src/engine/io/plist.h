#pragma once
// Apple XML property lists: reading them into Value trees and writing them back.
//
// Elements read: <dict> (alternating <key> and value), <array>, <string>, <integer>, <real>,
// <true/>, <false/>, <date> (kept as its text) and <data> (kept as its raw text, still base64).
// An <integer> beyond the int range is kept as a double. The root is the one element inside
// <plist>; a file whose root element is <dict> or <array> itself is read as well.
//
// Reading is strict: an unknown element, a <key> without a value, a number that does not parse or
// nesting deeper than kPlistMaxDepth makes the whole document invalid, so a damaged file is noticed
// instead of half-loaded. The ...ValueMap / ...ValueVector readers then log one line naming the file
// and the fault, and return an empty container.
#include <cstddef>
#include <string>

#include "engine/io/value.h"

namespace hx {

// Containers nested deeper than this are refused (protects the stack against hostile files).
inline constexpr int kPlistMaxDepth = 256;

// Parses a whole document into root. On failure returns false, leaves root null and, when error is
// given, describes the fault with its line ("line 4: <integer> 'abc' is not a number"). Never logs.
bool parsePlist(const char* data, size_t len, Value& root, std::string* error = nullptr);

// The root dictionary (or array) of a document, or an empty one plus one warning line that starts
// with nameForLog when the document is damaged or its root is of the other kind.
ValueMap parsePlistValueMap(const char* data, size_t len, const std::string& nameForLog);
ValueVector parsePlistValueVector(const char* data, size_t len, const std::string& nameForLog);

// The document text for root: XML declaration, the Apple DOCTYPE, tab indentation. Null values have
// no plist form and are written as empty <string/>. Doubles keep their exact value ("0.1" reads back
// as the same double).
std::string writePlist(const Value& root);

}  // namespace hx
