/*
 * Sends each log line to one process-wide sink guarded by a mutex, or to stderr when that sink is
 * empty. A capture object installs itself as the sink and puts the earlier one back when
 * destroyed.
 */
#include "engine/io/log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace hx {
namespace {
std::mutex g_logMutex;
LogSink g_sink;

const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warn: return "W";
    case LogLevel::Error: return "E";
  }
  return "?";
}
}  // namespace

void logLine(LogLevel level, const std::string& tag, const std::string& message) {
  // The sink is copied under the lock but called after its release, so a sink can itself log or
  // replace the sink without deadlocking on the non-recursive mutex.
  LogSink sink;
  {
    std::lock_guard<std::mutex> lock(g_logMutex);
    sink = g_sink;
  }
  if (sink) {
    sink(level, tag, message);
    return;
  }
  std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag.c_str(), message.c_str());
}

LogSink setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  return std::exchange(g_sink, std::move(sink));
}

LogCapture::LogCapture() {
  previous_ = setLogSink([this](LogLevel l, const std::string& t, const std::string& m) {
    lines_.push_back({l, t, m});
  });
}

// Nested captures must end in reverse order of creation, since each restores the sink it found.
LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

bool LogCapture::contains(const std::string& needle) const {
  for (const auto& l : lines_)
    if (l.message.find(needle) != std::string::npos || l.tag.find(needle) != std::string::npos) return true;
  return false;
}

}  // namespace hx
