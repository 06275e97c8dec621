#pragma once
// A small dynamically typed value: what property lists hold (dictionaries of particles, sprite
// frames, the text table) and what tools write back. Getters convert between the scalar kinds the
// way data files need (an <integer> read as float, a <string> "3" read as int); asking a scalar
// for a container, or a container for a scalar, gives the empty/zero value instead of failing.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace hx {

class Value;
using ValueVector = std::vector<Value>;
// Ordered by key so that dumps and written files come out the same on every run.
using ValueMap = std::map<std::string, Value>;

class Value {
 public:
  enum class Type { Null, Bool, Integer, Double, String, Vector, Map };

  Value();  // null
  Value(bool v);
  Value(int v);
  Value(double v);
  Value(float v);
  Value(const char* v);  // without it a literal would pick the bool constructor
  Value(std::string v);
  Value(ValueVector v);
  Value(ValueMap v);
  Value(const Value& o);
  Value(Value&& o) noexcept;
  Value& operator=(const Value& o);
  Value& operator=(Value&& o) noexcept;
  ~Value();

  Type getType() const;
  bool isNull() const { return getType() == Type::Null; }

  // Scalar conversions. Strings are read as numbers when they start with one ("12", " 3.5", "1e3");
  // anything else reads as 0. Doubles become ints by truncation, clamped to the int range (NaN: 0).
  int asInt() const;
  float asFloat() const;
  double asDouble() const;
  // true for a non-zero number, for "true" / "yes" in any case and for a string holding a non-zero
  // number; false for everything else.
  bool asBool() const;
  // Numbers in their shortest exact form ("3", "0.1"), bools as "true" / "false", null and
  // containers as "".
  std::string asString() const;

  // The held container, or a shared empty one when this value is something else.
  const ValueVector& asValueVector() const;
  const ValueMap& asValueMap() const;
  // Moves the container out (leaving null); an empty one when this value is something else.
  ValueVector takeValueVector() &&;
  ValueMap takeValueMap() &&;

  // Deep equality; values of different types are never equal (1 is not 1.0).
  bool operator==(const Value& o) const;

  // Compact JSON-like text of the whole tree, keys in order; for logs, dumps and test messages.
  std::string getDescription() const;

  static const Value Null;

 private:
  // Containers sit behind a pointer so that Value can contain itself; copies are deep.
  template <class T>
  struct Boxed {
    std::unique_ptr<T> p;
  };
  using Storage = std::variant<std::monostate, bool, int, double, std::string, Boxed<ValueVector>,
                               Boxed<ValueMap>>;
  Storage data_;
};

// The value stored under key, or Value::Null when the map has none.
const Value& valueForKey(const ValueMap& map, const std::string& key);

}  // namespace hx
