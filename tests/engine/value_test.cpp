/*
 * Pins down how a Value converts, copies, compares and prints. One table runs each sample through
 * the scalar conversions, and the other tests build nested maps and vectors to show that copies
 * are independent and that asking for the wrong type yields an empty result.
 */
#include "engine/io/value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace hx {
namespace {

TEST(Value, ScalarConversions) {
  struct Case {
    Value v;
    int i;
    double d;
    bool b;
    std::string s;
  };
  // Doubles are cut towards zero (-2.9 gives -2) and held within the int range (1e20 gives
  // INT_MAX). Text can be true as a bool and still 0 as a number, as "yes" is. Containers convert
  // to zero, false and empty text.
  const Case cases[] = {
      {Value(), 0, 0.0, false, ""},
      {Value(true), 1, 1.0, true, "true"},
      {Value(false), 0, 0.0, false, "false"},
      {Value(-7), -7, -7.0, true, "-7"},
      {Value(0.1), 0, 0.1, true, "0.1"},
      {Value(-2.9), -2, -2.9, true, "-2.9"},
      {Value(3.0), 3, 3.0, true, "3"},
      {Value(1e20), INT_MAX, 1e20, true, "1e+20"},
      {Value(-1e20), INT_MIN, -1e20, true, "-1e+20"},
      {Value("12"), 12, 12.0, true, "12"},
      {Value(" 3.75"), 3, 3.75, true, " 3.75"},
      {Value("+5"), 5, 5.0, true, "+5"},
      {Value("1e3"), 1000, 1000.0, true, "1e3"},
      {Value("0"), 0, 0.0, false, "0"},
      {Value("TRUE"), 0, 0.0, true, "TRUE"},
      {Value("yes"), 0, 0.0, true, "yes"},
      {Value("no"), 0, 0.0, false, "no"},
      {Value("abc"), 0, 0.0, false, "abc"},
      {Value(""), 0, 0.0, false, ""},
      {Value(ValueVector{Value(1)}), 0, 0.0, false, ""},
      {Value(ValueMap{{"a", Value(1)}}), 0, 0.0, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v.getDescription());
    EXPECT_EQ(c.v.asInt(), c.i);
    EXPECT_DOUBLE_EQ(c.v.asDouble(), c.d);
    EXPECT_FLOAT_EQ(c.v.asFloat(), static_cast<float>(c.d));
    EXPECT_EQ(c.v.asBool(), c.b);
    EXPECT_EQ(c.v.asString(), c.s);
  }
  // NaN stays out of the table because it equals nothing, itself included, so the double check
  // there would fail.
  EXPECT_EQ(Value(std::nan("")).asInt(), 0);
}

TEST(Value, ContainersCopyDeepAndCompareByType) {
  ValueMap inner{{"x", Value(1)}, {"list", Value(ValueVector{Value("a"), Value(2.5)})}};
  Value original(ValueMap{{"inner", Value(inner)}});
  Value copy = original;
  EXPECT_EQ(copy, original);
  EXPECT_NE(&copy.asValueMap(), &original.asValueMap());

  Value moved = std::move(copy);
  EXPECT_TRUE(copy.isNull());  // a moved-from value is null
  EXPECT_EQ(moved, original);

  // The type is compared before the content, so an equal number in another type is still a
  // different value.
  EXPECT_NE(Value(1), Value(1.0));
  EXPECT_NE(Value(1), Value(true));
  EXPECT_NE(Value("1"), Value(1));
  EXPECT_EQ(Value("lit").getType(), Value::Type::String);  // not the bool constructor

  // Asking for the wrong container gives an empty one, never a failure.
  EXPECT_TRUE(Value(5).asValueMap().empty());
  EXPECT_TRUE(original.asValueVector().empty());
  EXPECT_TRUE(valueForKey(original.asValueMap(), "missing").isNull());
  EXPECT_EQ(valueForKey(valueForKey(original.asValueMap(), "inner").asValueMap(), "x").asInt(), 1);

  Value taken = original;
  // takeValueMap is called on an rvalue and may empty its source, hence the separate copy.
  ValueMap out = std::move(taken).takeValueMap();
  EXPECT_EQ(out.size(), 1u);
  EXPECT_TRUE(Value(3).takeValueVector().empty());
}

TEST(Value, DescriptionIsOrderedAndEscaped) {
  Value v(ValueMap{{"b", Value(ValueVector{Value(1), Value(), Value(false)})},
                   {"a", Value("q\"\\\n\x01")},
                   {"c", Value(0.25)}});
  EXPECT_EQ(v.getDescription(), R"({"a":"q\"\\\n\u0001","b":[1,null,false],"c":0.25})");
}

}  // namespace
}  // namespace hx
