#pragma once
// The platform log: one line per call, with a priority and a tag. Tests can capture it.
#include <functional>
#include <string>
#include <vector>

namespace hx {

enum class LogLevel { Debug, Info, Warn, Error };

void logLine(LogLevel level, const std::string& tag, const std::string& message);
inline void logDebug(const std::string& tag, const std::string& m) { logLine(LogLevel::Debug, tag, m); }
inline void logInfo(const std::string& tag, const std::string& m) { logLine(LogLevel::Info, tag, m); }
inline void logWarn(const std::string& tag, const std::string& m) { logLine(LogLevel::Warn, tag, m); }
inline void logError(const std::string& tag, const std::string& m) { logLine(LogLevel::Error, tag, m); }

using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& message)>;
// Replaces where lines go (default: stderr). Returns the previous sink. An empty sink restores stderr.
LogSink setLogSink(LogSink sink);

// Collects every line while alive; for tests that check a bad input was reported.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  struct Line { LogLevel level; std::string tag, message; };
  const std::vector<Line>& lines() const { return lines_; }
  bool contains(const std::string& needle) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  LogSink previous_;
};

}  // namespace hx
