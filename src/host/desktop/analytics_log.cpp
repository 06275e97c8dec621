/*
 * Turns one analytics call into a line of JSON and adds it to the end of a file. append takes the
 * time from the platform, lets line build the text, and opens, writes and closes the file within
 * the same call. A failed open, write or close sets failed_, which stops further warnings and
 * folder creation, but later calls still try to write.
 */
#include "host/desktop/analytics_log.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/io/log.h"
#include "engine/io/platform.h"

namespace hexpop {

std::string AnalyticsLog::line(long long time, const std::string& method, const hx::ValueVector& args) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  w.StartObject();
  w.Key("time");
  w.Int64(time);
  w.Key("method");
  // The length is passed too, so a text with a zero byte inside is not cut off there.
  w.String(method.c_str(), rapidjson::SizeType(method.size()));
  w.Key("args");
  w.StartArray();
  for (const hx::Value& a : args) {
    switch (a.getType()) {
      case hx::Value::Type::Bool: w.Bool(a.asBool()); break;
      case hx::Value::Type::Integer: w.Int(a.asInt()); break;
      case hx::Value::Type::Double: w.Double(a.asDouble()); break;
      case hx::Value::Type::String: {
        std::string s = a.asString();
        w.String(s.c_str(), rapidjson::SizeType(s.size()));
        break;
      }
      // A value of another type, such as a map, becomes null, so the arguments after it keep their
      // positions.
      default: w.Null(); break;
    }
  }
  w.EndArray();
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

void AnalyticsLog::append(const std::string& method, const hx::ValueVector& args) {
  if (path_.empty()) return;
  std::string text = line(static_cast<long long>(hx::platform::time()), method, args) + "\n";
  if (!failed_) {
    std::error_code ec;  // a folder that cannot be made shows as a failed open below
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  }
  // Opened for each line so that every line is on disk even if the program is killed.
  FILE* f = std::fopen(path_.c_str(), "ab");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  int err = errno;
  // fclose writes out what is still buffered, so a full disk may show only here.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok && !failed_) {
    failed_ = true;
    hx::logWarn("host", "cannot append to the analytics file " + path_ + ": " + std::strerror(err) +
                            "; analytics are not kept");
  }
}

}  // namespace hexpop
