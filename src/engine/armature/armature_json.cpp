/*
 * Reads typed, range-checked members out of parsed JSON and records what goes wrong in the reader
 * itself. Getters do not stop the caller on a fault: they return a usable value or null and leave
 * the message behind. Callers therefore check ok() after a group of reads and before relying on
 * the results. The context names pushed by live scopes are put in front of the message when the
 * fault is recorded.
 */
#include "engine/armature/armature_json.h"

#include <rapidjson/error/en.h>

#include <cmath>

namespace hx::armature_json {

std::string quoted(const std::string& s) {
  // Names come from outside; keep messages one short line whatever they hold.
  std::string out = "\"";
  // Control bytes, line breaks among them, become '?'. A name of 70 bytes shows its first 64 and
  // then "...".
  for (char ch : s.substr(0, 64)) out += (static_cast<unsigned char>(ch) < 0x20) ? '?' : ch;
  if (s.size() > 64) out += "...";
  return out + "\"";
}

bool Reader::parse(rapidjson::Document& doc, const std::string& text) {
  // The size is checked before parsing, so the document tree is never built for oversized text.
  if (text.size() > kMaxFileBytes) {
    fail("larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
    return false;
  }
  doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (doc.HasParseError()) {
    fail(std::string("not valid JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
         std::to_string(doc.GetErrorOffset()) + ")");
    return false;
  }
  if (!doc.IsObject()) {
    fail("the top level is not an object");
    return false;
  }
  return true;
}

void Reader::fail(const std::string& what) {
  // The first fault wins. Later ones are often mere results of it, and the context is joined now
  // because the scopes will be gone when the message is read.
  if (!error_.empty()) return;
  for (const auto& w : where_) error_ += w + ": ";
  error_ += what;
}

const Reader::Value* Reader::member(const Value& obj, const char* key) {
  if (!obj.IsObject()) return nullptr;
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd() || it->value.IsNull()) return nullptr;
  return &it->value;
}

float Reader::number(const Value& obj, const char* key, float fallback, float lo, float hi) {
  const Value* v = member(obj, key);
  if (!v) return fallback;
  if (!v->IsNumber()) {
    fail(quoted(key) + " is not a number");
    return fallback;
  }
  double d = v->GetDouble();
  // The check is made on the double, before narrowing, so a value too big for a float is refused
  // and does not turn into infinity.
  if (!std::isfinite(d) || d < lo || d > hi) {
    fail(quoted(key) + " is out of range");
    return fallback;
  }
  return float(d);
}

int Reader::integer(const Value& obj, const char* key, int fallback, int lo, int hi) {
  const Value* v = member(obj, key);
  if (!v) return fallback;
  if (!v->IsNumber()) {
    fail(quoted(key) + " is not a number");
    return fallback;
  }
  double d = v->GetDouble();
  // JSON 3.0 is accepted as 3, while 3.5 is a fault. The range test must come before the cast,
  // since converting a double outside the range of int is undefined.
  if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi) {
    fail(quoted(key) + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return fallback;
  }
  return int(d);
}

std::string Reader::string(const Value& obj, const char* key, const std::string& fallback) {
  const Value* v = member(obj, key);
  if (!v) return fallback;
  if (!v->IsString()) {
    fail(quoted(key) + " is not a string");
    return fallback;
  }
  // The length is passed along so that a string with a zero byte inside is not cut short.
  return std::string(v->GetString(), v->GetStringLength());
}

bool Reader::boolean(const Value& obj, const char* key, bool fallback) {
  const Value* v = member(obj, key);
  if (!v) return fallback;
  if (!v->IsBool()) {
    fail(quoted(key) + " is not true or false");
    return fallback;
  }
  return v->GetBool();
}

const Reader::Value* Reader::object(const Value& obj, const char* key) {
  const Value* v = member(obj, key);
  if (v && !v->IsObject()) {
    fail(quoted(key) + " is not an object");
    return nullptr;
  }
  return v;
}

const Reader::Value* Reader::array(const Value& obj, const char* key, size_t maxCount) {
  const Value* v = member(obj, key);
  if (!v) return nullptr;
  if (!v->IsArray()) {
    fail(quoted(key) + " is not a list");
    return nullptr;
  }
  if (v->Size() > maxCount) {
    fail(quoted(key) + " has " + std::to_string(v->Size()) + " entries, more than the " +
         std::to_string(maxCount) + " allowed");
    return nullptr;
  }
  return v;
}

bool Reader::name(const Value& obj, const char* key, std::string& out) {
  const Value* v = member(obj, key);
  // Absent, null, wrong kind and empty all give the same message. Unlike the optional getters,
  // this returns false so the caller can leave at once.
  if (!v || !v->IsString() || v->GetStringLength() == 0) {
    fail("no " + quoted(key));
    return false;
  }
  out.assign(v->GetString(), v->GetStringLength());
  return true;
}

bool Reader::isObject(const Value& v, const char* what) {
  if (v.IsObject()) return true;
  fail(std::string("a ") + what + " entry is not an object");
  return false;
}

}  // namespace hx::armature_json
