/*
 * Implements the variant-backed Value and its conversions. Numeric getters go through asDouble,
 * and asInt then clamps the result, so a string and a number follow the same path. Containers live
 * behind owning pointers, which is why copying is written out by hand and moving resets the source
 * to null. Equality, copying and the text dump recurse through nested containers.
 */
#include "engine/io/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace hx {
namespace {

// These stand in when a value of another type is asked for a container, so the getters can return
// a reference in each case.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Locale-independent: a game that switches LC_NUMERIC must still read "0.5" as a half.
double parseNumber(const std::string& s) {
  const char* p = s.data();
  const char* end = p + s.size();
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
  // from_chars takes a minus but refuses a plus.
  if (p < end && *p == '+') ++p;
  double v = 0;
  auto [ptr, ec] = std::from_chars(p, end, v);
  if (ec == std::errc::result_out_of_range) return (p < end && *p == '-') ? -HUGE_VAL : HUGE_VAL;
  // Parsing stops at the first character that does not fit, so "3px" gives 3, while "px" gives 0.
  if (ec != std::errc() || ptr == p) return 0;
  return v;
}

// Converting a double outside the int range is undefined, so the limits are tested before the
// cast. NaN needs its own test because it fails both comparisons. Within range the cast truncates
// toward zero: 3.9 gives 3 and -3.9 gives -3.
int clampToInt(double d) {
  if (std::isnan(d)) return 0;
  if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(d);
}

std::string doubleToString(double d) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d);
  if (ec != std::errc()) return "0";
  return std::string(buf, ptr);
}

// word must be in lower case, since only s is folded, and only for ASCII letters. The final length
// check refuses a longer text such as "trueish".
bool equalsNoCase(const std::string& s, const char* word) {
  size_t i = 0;
  for (; word[i] != '\0'; ++i) {
    if (i >= s.size()) return false;
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return i == s.size();
}

void appendQuoted(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// Appends to one shared string through the whole recursion. Strings are quoted and numbers are
// not, so "3" and 3 differ in the dump, but the double 3.0 prints as 3, just like the integer.
void describe(const Value& v, std::string& out) {
  switch (v.getType()) {
    case Value::Type::Null: out += "null"; break;
    case Value::Type::Bool:
    case Value::Type::Integer:
    case Value::Type::Double: out += v.asString(); break;
    case Value::Type::String: appendQuoted(out, v.asString()); break;
    case Value::Type::Vector: {
      out += '[';
      bool first = true;
      for (const Value& e : v.asValueVector()) {
        if (!first) out += ',';
        first = false;
        describe(e, out);
      }
      out += ']';
      break;
    }
    case Value::Type::Map: {
      out += '{';
      bool first = true;
      for (const auto& [k, e] : v.asValueMap()) {
        if (!first) out += ',';
        first = false;
        appendQuoted(out, k);
        out += ':';
        describe(e, out);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

const Value Value::Null;

Value::Value() = default;
Value::Value(bool v) : data_(v) {}
Value::Value(int v) : data_(v) {}
Value::Value(double v) : data_(v) {}
Value::Value(float v) : data_(static_cast<double>(v)) {}
// A null pointer becomes an empty string, because std::string cannot be built from null.
Value::Value(const char* v) : data_(std::string(v ? v : "")) {}
Value::Value(std::string v) : data_(std::move(v)) {}
Value::Value(ValueVector v) : data_(Boxed<ValueVector>{std::make_unique<ValueVector>(std::move(v))}) {}
Value::Value(ValueMap v) : data_(Boxed<ValueMap>{std::make_unique<ValueMap>(std::move(v))}) {}

// unique_ptr cannot be copied, so containers are cloned into new boxes. Copying their elements
// comes back to this constructor, which makes the copy deep.
Value::Value(const Value& o) {
  switch (o.getType()) {
    case Type::Vector: data_ = Boxed<ValueVector>{std::make_unique<ValueVector>(o.asValueVector())}; break;
    case Type::Map: data_ = Boxed<ValueMap>{std::make_unique<ValueMap>(o.asValueMap())}; break;
    case Type::Null: break;
    case Type::Bool: data_ = std::get<bool>(o.data_); break;
    case Type::Integer: data_ = std::get<int>(o.data_); break;
    case Type::Double: data_ = std::get<double>(o.data_); break;
    case Type::String: data_ = std::get<std::string>(o.data_); break;
  }
}

// A moved-from variant keeps its alternative, here a box with a null pointer that asValueVector or
// asValueMap would dereference. Resetting the source to null prevents that.
Value::Value(Value&& o) noexcept : data_(std::move(o.data_)) { o.data_ = std::monostate{}; }

Value& Value::operator=(const Value& o) {
  if (this != &o) {
    // The copy is finished before the old content goes, so o may be an element inside this value's
    // own container, and an exception while copying leaves this value unchanged.
    Value copy(o);
    data_ = std::move(copy.data_);
  }
  return *this;
}

Value& Value::operator=(Value&& o) noexcept {
  if (this != &o) {
    data_ = std::move(o.data_);
    o.data_ = std::monostate{};
  }
  return *this;
}

Value::~Value() = default;

// The enum and the variant list must change together; a type added at different positions would
// make the switches call std::get for the wrong alternative.
Value::Type Value::getType() const {
  // The variant's alternatives are listed in the order of Type.
  return static_cast<Type>(data_.index());
}

double Value::asDouble() const {
  switch (getType()) {
    case Type::Bool: return std::get<bool>(data_) ? 1.0 : 0.0;
    case Type::Integer: return std::get<int>(data_);
    case Type::Double: return std::get<double>(data_);
    case Type::String: return parseNumber(std::get<std::string>(data_));
    default: return 0.0;
  }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

int Value::asInt() const {
  if (getType() == Type::Integer) return std::get<int>(data_);
  // The string "3.7" is parsed to 3.7 and truncated to 3; null and containers arrive as 0.
  return clampToInt(asDouble());
}

bool Value::asBool() const {
  switch (getType()) {
    case Type::Bool: return std::get<bool>(data_);
    case Type::Integer: return std::get<int>(data_) != 0;
    case Type::Double: return std::get<double>(data_) != 0.0;
    case Type::String: {
      const std::string& s = std::get<std::string>(data_);
      // The words are tested first because parseNumber reads them as 0. "0.5" is true through the
      // number test, and "no" is false because it reads as 0.
      if (equalsNoCase(s, "true") || equalsNoCase(s, "yes")) return true;
      return parseNumber(s) != 0.0;
    }
    default: return false;
  }
}

std::string Value::asString() const {
  switch (getType()) {
    case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
    case Type::Integer: return std::to_string(std::get<int>(data_));
    case Type::Double: return doubleToString(std::get<double>(data_));
    case Type::String: return std::get<std::string>(data_);
    default: return std::string();
  }
}

// The reference points into this value, so it must not be used after the value is destroyed, moved
// from or assigned to.
const ValueVector& Value::asValueVector() const {
  if (auto* b = std::get_if<Boxed<ValueVector>>(&data_)) return *b->p;
  return kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
  if (auto* b = std::get_if<Boxed<ValueMap>>(&data_)) return *b->p;
  return kEmptyMap;
}

ValueVector Value::takeValueVector() && {
  ValueVector out;
  if (auto* b = std::get_if<Boxed<ValueVector>>(&data_)) out = std::move(*b->p);
  // The value becomes null even when it held something else, so calling this on a string discards
  // the string.
  data_ = std::monostate{};
  return out;
}

ValueMap Value::takeValueMap() && {
  ValueMap out;
  if (auto* b = std::get_if<Boxed<ValueMap>>(&data_)) out = std::move(*b->p);
  data_ = std::monostate{};
  return out;
}

bool Value::operator==(const Value& o) const {
  // Equal types are required before the std::get calls below, which throw on the wrong
  // alternative.
  if (getType() != o.getType()) return false;
  switch (getType()) {
    case Type::Null: return true;
    case Type::Bool: return std::get<bool>(data_) == std::get<bool>(o.data_);
    case Type::Integer: return std::get<int>(data_) == std::get<int>(o.data_);
    // NaN differs from itself, so a tree that holds one does not equal its own copy.
    case Type::Double: return std::get<double>(data_) == std::get<double>(o.data_);
    case Type::String: return std::get<std::string>(data_) == std::get<std::string>(o.data_);
    case Type::Vector: return asValueVector() == o.asValueVector();
    case Type::Map: return asValueMap() == o.asValueMap();
  }
  return false;
}

std::string Value::getDescription() const {
  std::string out;
  describe(*this, out);
  return out;
}

// The result refers into the map or to the shared null, with no copy made. It must not outlive the
// map, so do not keep the result of a call on a temporary map.
const Value& valueForKey(const ValueMap& map, const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? Value::Null : it->second;
}

}  // namespace hx
