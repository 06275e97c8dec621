/*
 * Checks the property list reader and writer. Most tests wrap a small body with doc(), parse it
 * from memory and compare the value tree or the log. The functions that return a map or a vector
 * report a fault as an empty result and a log line, while parsePlist returns false and fills an
 * error string. The writer is tested by parsing its output again, so that test depends on the
 * reader being right.
 */
#include "engine/io/plist.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/log.h"

namespace hx {
namespace {

std::string doc(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n" +
         body + "\n</plist>\n";
}

// The name is used for messages only; the text comes from memory and no file is opened.
ValueMap parseMap(const std::string& text, const std::string& name = "test.plist") {
  return parsePlistValueMap(text.data(), text.size(), name);
}

TEST(Plist, ReadsEveryElementKind) {
  const std::string text = doc(R"(<dict>
  <key>str</key><string>a &amp; b &lt;c&gt;</string>
  <key>cdata</key><string>x<![CDATA[<raw>]]>y</string>
  <key>spaces</key><string>  </string>
  <key>empty</key><string/>
  <key>int</key><integer> -42 </integer>
  <key>plus</key><integer>+7</integer>
  <key>big</key><integer>5000000000</integer>
  <key>real</key><real>0.1</real>
  <key>realint</key><real>2</real>
  <key>exp</key><real>-1.5e3</real>
  <key>t</key><true/>
  <key>f</key><false/>
  <key>date</key><date>2026-12-22T20:30:12Z</date>
  <key>data</key><data>
    AAEC
  </data>
  <key>arr</key><array><integer>1</integer><dict/><array/></array>
  <key>nested</key><dict><key>k</key><string>v</string></dict>
  <key>unicode</key><string>Grüße ✓</string>
</dict>)");
  // The capture has to exist before the parse, or a warning would go unnoticed.
  LogCapture log;
  ValueMap m = parseMap(text);
  EXPECT_TRUE(log.lines().empty());

  // White space around a number is dropped but kept in a string. 5000000000 does not fit a 32-bit
  // int and becomes a double. Dates and data stay plain text: data is not decoded and keeps its
  // line breaks. CDATA joins the text around it.
  const ValueMap expected{
      {"str", Value("a & b <c>")},
      {"cdata", Value("x<raw>y")},
      {"spaces", Value("  ")},
      {"empty", Value("")},
      {"int", Value(-42)},
      {"plus", Value(7)},
      {"big", Value(5000000000.0)},
      {"real", Value(0.1)},
      {"realint", Value(2.0)},
      {"exp", Value(-1500.0)},
      {"t", Value(true)},
      {"f", Value(false)},
      {"date", Value("2026-12-22T20:30:12Z")},
      {"data", Value("\n    AAEC\n  ")},
      {"arr", Value(ValueVector{Value(1), Value(ValueMap{}), Value(ValueVector{})})},
      {"nested", Value(ValueMap{{"k", Value("v")}})},
      {"unicode", Value("Grüße ✓")},
  };
  for (const auto& [key, want] : expected) {
    SCOPED_TRACE(key);
    EXPECT_EQ(valueForKey(m, key), want) << valueForKey(m, key).getDescription();
  }
  // The loop looks up expected keys only; the size shows whether the reader made up others.
  EXPECT_EQ(m.size(), expected.size());
}

TEST(Plist, RootWithoutPlistWrapperAndArrayRoot) {
  const std::string bare = "<dict><key>a</key><integer>1</integer></dict>";
  EXPECT_EQ(valueForKey(parseMap(bare), "a").asInt(), 1);

  const std::string arr = doc("<array><string>x</string><real>1.5</real></array>");
  LogCapture log;
  ValueVector v = parsePlistValueVector(arr.data(), arr.size(), "list.plist");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1].asFloat(), 1.5f);
  EXPECT_TRUE(log.lines().empty());
}

// Every damaged document gives an empty result and exactly one line naming the file and the fault.
TEST(Plist, DamagedDocumentsGiveEmptyResultAndOneLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* fragment;
  };
  // The fragments pin the wording and, in two cases, the line number. The huge integer has twenty
  // digits, beyond 64 bits, and is refused, unlike the 5000000000 above, which is read as a
  // double.
  const Case cases[] = {
      {"empty input", "", "malformed XML"},
      {"not xml", "\x89PNG\r\n\x1a\n garbage", "malformed XML"},
      {"truncated", doc("<dict><key>a</key><string>x</str"), "malformed XML"},
      {"unclosed root", "<plist><dict><key>a</key><integer>1</integer>", "malformed XML"},
      {"wrong root", "<html><body/></html>", "root element is <html>"},
      {"empty plist", "<plist></plist>", "holds no value"},
      {"two roots", doc("<dict/><dict/>"), "more than one value"},
      {"key without value", doc("<dict>\n<key>a</key>\n</dict>"), "line 5: key 'a' has no value"},
      {"two keys", doc("<dict><key>a</key><key>b</key><true/></dict>"), "key 'a' has no value"},
      {"value without key", doc("<dict><string>x</string></dict>"), "expects a <key>"},
      {"bad integer", doc("<dict>\n<key>n</key>\n<integer>12abc</integer></dict>"),
       "line 6: <integer> '12abc' is not a number"},
      {"empty integer", doc("<dict><key>n</key><integer/></dict>"), "is not a number"},
      {"huge integer", doc("<dict><key>n</key><integer>99999999999999999999</integer></dict>"), "out of range"},
      {"bad real", doc("<dict><key>r</key><real>1.2.3</real></dict>"), "<real> '1.2.3' is not a number"},
      {"unknown element", doc("<dict><key>x</key><float>1</float></dict>"), "unknown element <float>"},
      {"element in string", doc("<dict><key>x</key><string>a<b/></string></dict>"), "holds an element <b>"},
      {"root is array", doc("<array/>"), "the root is an array, not a dictionary"},
      {"root is scalar", doc("<string>x</string>"), "the root is a single value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    ValueMap m = parseMap(c.text, "ui/broken.plist");
    EXPECT_TRUE(m.empty());
    // This one must stop the test on failure, since the next lines read the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0].message;
    // rfind with position 0 can match only at the start, so this asks whether the line begins with
    // the file name.
    EXPECT_EQ(line.rfind("ui/broken.plist: ", 0), 0u) << line;
    EXPECT_NE(line.find(c.fragment), std::string::npos) << line;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warn);
  }
}

// Depth 2 gives <array><array></array></array>, so the innermost array is empty.
std::string nestedArrays(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<array>";
  for (int i = 0; i < depth; ++i) s += "</array>";
  return doc(s);
}

TEST(Plist, NestingIsCappedWithoutExhaustingTheStack) {
  Value root;
  // The limit itself is still allowed; one level more is refused.
  std::string ok = nestedArrays(kPlistMaxDepth);
  EXPECT_TRUE(parsePlist(ok.data(), ok.size(), root));

  // One past the limit checks the exact edge. 200000 levels would overflow the stack of a parser
  // that recursed without a cap.
  for (int depth : {kPlistMaxDepth + 1, 200000}) {
    SCOPED_TRACE(depth);
    std::string deep = nestedArrays(depth);
    std::string error;
    EXPECT_FALSE(parsePlist(deep.data(), deep.size(), root, &error));
    // On the first round root still holds the tree from the good parse, so this also shows that a
    // failed parse clears its output.
    EXPECT_TRUE(root.isNull());
    EXPECT_NE(error.find("nesting deeper than 256"), std::string::npos) << error;
  }
}

TEST(Plist, WriterRoundTripsEveryKind) {
  // -2147483647 - 1 is the smallest int, spelt this way because 2147483648 is no int literal. 1.0
  // / 3.0 can need 17 significant digits to come back as the same double. The first text holds the
  // characters that XML gives a meaning.
  const Value tree(ValueMap{
      {"text", Value("a & <b> \"c\" 'd' ✓")},
      {"spaces", Value(" padded ")},
      {"empty", Value("")},
      {"ints", Value(ValueVector{Value(0), Value(-2147483647 - 1), Value(2147483647)})},
      {"reals", Value(ValueVector{Value(0.1), Value(-1e-300), Value(1.0 / 3.0), Value(2.0)})},
      {"flags", Value(ValueVector{Value(true), Value(false)})},
      {"nested", Value(ValueMap{{"deeper", Value(ValueMap{{"k", Value(1)}})}, {"none", Value(ValueMap{})}})},
      {"emptyList", Value(ValueVector{})},
  });
  std::string text = writePlist(tree);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC", 0), 0u) << text;
  Value back;
  std::string error;
  // Stops here on failure, because comparing a tree that was not read would only hide the parser's
  // message.
  ASSERT_TRUE(parsePlist(text.data(), text.size(), back, &error)) << error << "\n" << text;
  EXPECT_EQ(back, tree) << back.getDescription();

  // Null has no plist form: it comes back as an empty string.
  std::string withNull = writePlist(Value(ValueVector{Value()}));
  ASSERT_TRUE(parsePlist(withNull.data(), withNull.size(), back));
  // The array keeps its length, so the elements after a null would not change their index.
  EXPECT_EQ(back, Value(ValueVector{Value("")}));
}

}  // namespace
}  // namespace hx
