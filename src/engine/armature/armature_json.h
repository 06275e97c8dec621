#pragma once
// Strict, bounded reading of the skeleton and texture-atlas JSON files. Both parsers share it: the
// first fault is kept with where it was found ("armature \"A\": bone \"b\": \"x\" is not a number")
// and everything after it is skipped, so a damaged file gives one clear message.
#include <rapidjson/document.h>

#include <cstddef>
#include <string>
#include <vector>

namespace hx::armature_json {

// Outside data is bounded before anything is allocated for it.
inline constexpr size_t kMaxFileBytes = 16u << 20;

class Reader {
 public:
  using Value = rapidjson::Value;

  // Parses text without recursion (deep nesting cannot overflow the stack). False on a syntax error.
  bool parse(rapidjson::Document& doc, const std::string& text);

  bool ok() const { return error_.empty(); }
  // The first fault, with its context.
  const std::string& error() const { return error_; }
  void fail(const std::string& what);

  // Context for the faults found while it lives ("bone \"arm\"").
  class Scope {
   public:
    Scope(Reader& r, std::string where) : r_(r) { r_.where_.push_back(std::move(where)); }
    ~Scope() { r_.where_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Reader& r_;
  };

  // Optional members: a missing (or null) member gives the fallback; a member of the wrong kind or
  // out of range is a fault (and gives the fallback).
  float number(const Value& obj, const char* key, float fallback, float lo = -1e7f, float hi = 1e7f);
  int integer(const Value& obj, const char* key, int fallback, int lo, int hi);
  std::string string(const Value& obj, const char* key, const std::string& fallback = "");
  bool boolean(const Value& obj, const char* key, bool fallback);
  // Null when missing; a fault when not an object.
  const Value* object(const Value& obj, const char* key);
  // Null when missing; a fault when not an array or longer than maxCount.
  const Value* array(const Value& obj, const char* key, size_t maxCount);
  // A required, non-empty name.
  bool name(const Value& obj, const char* key, std::string& out);
  // The value must be an object (array elements).
  bool isObject(const Value& v, const char* what);

  // Whether a member is present and not null.
  static const Value* member(const Value& obj, const char* key);

 private:
  std::vector<std::string> where_;
  std::string error_;
};

// "name" quoted for messages.
std::string quoted(const std::string& s);

}  // namespace hx::armature_json
