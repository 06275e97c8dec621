#pragma once
// Numbers in texts and texts cut into pieces: what the level files, the map's labels and the
// cannon's counters read and write. No engine, no pictures.
#include <string>
#include <vector>

namespace hexpop::TextNumbers {

std::string numberText(int n);
// The leading decimal integer of s (blanks and one sign allowed before it), 0 when there is none;
// values beyond the int range stop at INT_MAX / INT_MIN.
int leadingNumber(const std::string& s);
// Cuts s at every character found in delimiters, dropping empty pieces.
std::vector<std::string> split(const std::string& s, const std::string& delimiters);

}  // namespace hexpop::TextNumbers
