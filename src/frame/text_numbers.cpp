/*
 * Reads and writes integers as text and cuts texts at delimiter characters, giving a usable result
 * for empty or malformed input instead of failing.
 */
#include "frame/text_numbers.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace hexpop::TextNumbers {

std::string numberText(int n) { return std::to_string(n); }

int leadingNumber(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // The magnitude stops growing just past the int range, so any length of digits is safe.
  constexpr long long kCap = (long long)INT_MAX + 1;
  long long magnitude = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    // With the cap at 2147483648, "99999999999" stays there and ends as INT_MAX, or as INT_MIN
    // after a minus sign.
    magnitude = std::min(kCap, magnitude * 10 + (s[i] - '0'));
  }
  if (negative) return int(-magnitude);  // -kCap is INT_MIN
  return int(std::min<long long>(magnitude, INT_MAX));
}

std::vector<std::string> split(const std::string& s, const std::string& delimiters) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : s) {
    if (delimiters.find(c) != std::string::npos) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      // A moved-from string has no specified content, so it is cleared before reuse. "3,,4" cut at
      // "," gives "3" and "4".
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

}  // namespace hexpop::TextNumbers
