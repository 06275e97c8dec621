#pragma once
// The desktop host's analytics: one JSON object a line, appended to a file, e.g.
//   {"time":1704067200,"method":"startLevel","args":["1001"]}
// Ints stay numbers, bools stay true / false, texts are strings (escaped as JSON needs).
#include <string>

#include "engine/io/value.h"

namespace hexpop {

class AnalyticsLog {
 public:
  // An empty path keeps no file.
  explicit AnalyticsLog(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  // Appends one line. A file that cannot be written is logged once; the game goes on.
  void append(const std::string& method, const hx::ValueVector& args);
  // The line append writes (without its newline).
  static std::string line(long long time, const std::string& method, const hx::ValueVector& args);

 private:
  std::string path_;
  bool failed_ = false;
};

}  // namespace hexpop
