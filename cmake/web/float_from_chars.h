#pragma once
// Included first in every file of the web build: emscripten's C++ library (libc++ of LLVM 14) has
// std::from_chars and std::to_chars for integers only. These give the floating-point forms the
// game uses: parsing with from_chars's own rules (no leading space or '+', no hexadecimal), and the
// shortest text that reads back as the same double (whole numbers without an exponent).
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace hexpop_web {
template <typename T>
std::from_chars_result parseFloat(const char* first, const char* last, T& value, T (*convert)(const char*, char**)) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  const bool hex = last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
  if (p == last || hex || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                            *p == 'n' || *p == 'N'))
    return {first, std::errc::invalid_argument};
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const T v = convert(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = v;
  return {stop, std::errc()};
}

inline std::to_chars_result shortestDouble(char* first, char* last, double value) {
  char text[40];
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    for (int precision = 1; precision <= 17; ++precision) {
      std::snprintf(text, sizeof text, "%.*g", precision, value);
      if (std::strtod(text, nullptr) == value) break;
    }
  }
  const size_t n = std::strlen(text);
  if (size_t(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc()};
}
}  // namespace hexpop_web

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return hexpop_web::parseFloat<float>(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return hexpop_web::parseFloat<double>(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return hexpop_web::shortestDouble(first, last, value);
}
}  // namespace std
#endif
