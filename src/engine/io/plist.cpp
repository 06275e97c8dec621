/*
 * Turns property list text into Value trees and back, using pugixml for the XML itself. Reading
 * has two stages: pugixml builds a document, then Reader walks its elements recursively and stops
 * at the first fault, which travels up as false plus a stored message. parsePlist reports that
 * message to its caller, while the container readers log it and fall back to an empty container.
 * Writing walks the Value tree, appends matching elements to a new document and saves it into a
 * string.
 */
#include "engine/io/plist.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <type_traits>

#include <pugixml.hpp>

#include "engine/io/log.h"

namespace hx {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

int lineAtOffset(const char* data, size_t len, ptrdiff_t off) {
  size_t end = off < 0 ? 0 : std::min(static_cast<size_t>(off), len);
  int line = 1;
  for (size_t i = 0; i < end; ++i)
    if (data[i] == '\n') ++line;
  return line;
}

// Converts one parsed document. It keeps only a pointer to the source text, which must outlive it,
// because node offsets are turned into line numbers when a fault is reported.
class Reader {
 public:
  Reader(const char* data, size_t len) : data_(data), len_(len) {}

  bool readDocument(const pugi::xml_document& doc, Value& root) {
    pugi::xml_node top = doc.document_element();
    if (!top) return fail(doc, "no root element");
    pugi::xml_node valueNode = top;
    if (std::strcmp(top.name(), "plist") == 0) {
      // Whitespace between tags can appear as text nodes, so children are reached through
      // nextElement rather than taken directly.
      valueNode = nextElement(top.first_child());
      if (!valueNode) return fail(top, "<plist> holds no value");
      if (nextElement(valueNode.next_sibling())) return fail(valueNode, "<plist> holds more than one value");
    } else if (std::strcmp(top.name(), "dict") != 0 && std::strcmp(top.name(), "array") != 0) {
      return fail(top, "root element is <" + std::string(top.name()) + ">, not <plist>");
    }
    return read(valueNode, 1, root);
  }

  const std::string& error() const { return error_; }

 private:
  static pugi::xml_node nextElement(pugi::xml_node n) {
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return n;
  }

  // Always returns false, so that a caller can record the fault and leave in one statement. The
  // line number is left out when pugixml has no offset for the node.
  bool fail(const pugi::xml_node& n, const std::string& what) {
    ptrdiff_t off = n.offset_debug();
    error_ = off < 0 ? what : "line " + std::to_string(lineAtOffset(data_, len_, off)) + ": " + what;
    return false;
  }

  // The concatenated character data of a leaf element; false when it holds elements.
  bool textOf(const pugi::xml_node& n, std::string& out) {
    out.clear();
    // One text can be split over several nodes, so the pieces are joined: a<![CDATA[<b]]>c gives
    // "a<bc".
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
        out += c.value();
      } else if (c.type() == pugi::node_element) {
        return fail(c, "<" + std::string(n.name()) + "> holds an element <" + c.name() + ">");
      }
    }
    return true;
  }

  // Picks the reader by element name. The root value has depth 1 and each container passes depth +
  // 1 to its children, leaves included, so the check stops the recursion before a deep document
  // can use up the stack. On failure out is left as it was.
  bool read(const pugi::xml_node& n, int depth, Value& out) {
    if (depth > kPlistMaxDepth)
      return fail(n, "nesting deeper than " + std::to_string(kPlistMaxDepth) + " levels");
    const char* name = n.name();
    if (std::strcmp(name, "dict") == 0) return readDict(n, depth, out);
    if (std::strcmp(name, "array") == 0) return readArray(n, depth, out);
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
      // The name is already known to be "true" or "false", so its first letter decides.
      out = Value(name[0] == 't');
      return true;
    }
    std::string text;
    if (!textOf(n, text)) return false;
    // Strings, dates and data keep their whitespace; only the two number kinds below are trimmed.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
      out = Value(std::move(text));
      return true;
    }
    if (std::strcmp(name, "integer") == 0) return readInteger(n, trimmed(text), out);
    if (std::strcmp(name, "real") == 0) return readReal(n, trimmed(text), out);
    return fail(n, "unknown element <" + std::string(name) + ">");
  }

  bool readDict(const pugi::xml_node& n, int depth, Value& out) {
    ValueMap map;
    // k stands on a key and v on the element after it. For key a, integer 1, key b, integer 2, the
    // first pass stores a and moves k to the 1, and the loop step then lands on key b.
    for (pugi::xml_node k = nextElement(n.first_child()); k; k = nextElement(k.next_sibling())) {
      if (std::strcmp(k.name(), "key") != 0)
        return fail(k, "<dict> expects a <key>, found <" + std::string(k.name()) + ">");
      std::string key;
      if (!textOf(k, key)) return false;
      pugi::xml_node v = nextElement(k.next_sibling());
      if (!v) return fail(k, "key '" + key + "' has no value");
      // Two keys in a row mean the first has no value. Without this test the second would be read
      // as a value and reported as an unknown element.
      if (std::strcmp(v.name(), "key") == 0) return fail(v, "key '" + key + "' has no value");
      Value value;
      if (!read(v, depth + 1, value)) return false;
      // When a key is repeated, the last value wins.
      map.insert_or_assign(std::move(key), std::move(value));
      // Moves onto the value just read, so that the loop step does not take it for the next key.
      k = v;
    }
    out = Value(std::move(map));
    return true;
  }

  bool readArray(const pugi::xml_node& n, int depth, Value& out) {
    ValueVector vec;
    for (pugi::xml_node c = nextElement(n.first_child()); c; c = nextElement(c.next_sibling())) {
      Value value;
      if (!read(c, depth + 1, value)) return false;
      vec.push_back(std::move(value));
    }
    out = Value(std::move(vec));
    return true;
  }

  bool readInteger(const pugi::xml_node& n, const std::string& s, Value& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars accepts a leading minus but not a plus, so the plus is skipped by hand.
    if (b < e && *b == '+') ++b;
    long long v = 0;
    auto [ptr, ec] = std::from_chars(b, e, v);
    // This is reached only beyond 64 bits; numbers between the int and long long ranges are
    // handled below.
    if (ec == std::errc::result_out_of_range) return fail(n, "<integer> '" + s + "' is out of range");
    // Parsing must use up the whole text: "12abc" stops at the a and is refused, and so is an
    // empty element.
    if (ec != std::errc() || ptr != e || b == e) return fail(n, "<integer> '" + s + "' is not a number");
    // 2147483647 stays an int, while 2147483648 becomes a double. Above 2^53 that double may be
    // rounded.
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
      out = Value(static_cast<int>(v));
    else
      out = Value(static_cast<double>(v));
    return true;
  }

  bool readReal(const pugi::xml_node& n, const std::string& s, Value& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b < e && *b == '+') ++b;
    double v = 0;
    auto [ptr, ec] = std::from_chars(b, e, v);
    // Unlike readInteger, this gives a number too large for the type, such as 1e999, the same
    // message as text that is no number.
    if (ec != std::errc() || ptr != e || b == e) return fail(n, "<real> '" + s + "' is not a number");
    out = Value(v);
    return true;
  }

  const char* data_;
  size_t len_;
  std::string error_;
};

const char* typeWord(Value::Type t) {
  switch (t) {
    case Value::Type::Map: return "a dictionary";
    case Value::Type::Vector: return "an array";
    default: return "a single value";
  }
}

// want must name the same kind as Container. The root is checked against want but moved out
// according to Container, so a mismatch would give an empty result without a warning.
template <class Container>
Container parseRoot(const char* data, size_t len, const std::string& nameForLog, Value::Type want) {
  Value root;
  std::string error;
  if (!parsePlist(data, len, root, &error)) {
    logWarn("plist", nameForLog + ": " + error + "; using an empty " +
                         (want == Value::Type::Map ? "dictionary" : "array"));
    return Container();
  }
  if (root.getType() != want) {
    logWarn("plist", nameForLog + ": the root is " + typeWord(root.getType()) + ", not " + typeWord(want) +
                         "; using an empty one");
    return Container();
  }
  // The take methods can be called only on an rvalue; they move the container out instead of
  // copying the whole tree.
  if constexpr (std::is_same_v<Container, ValueMap>)
    return std::move(root).takeValueMap();
  else
    return std::move(root).takeValueVector();
}

// to_chars without a precision writes the shortest text that reads back as the same double,
// whatever the locale: 0.1 becomes "0.1".
std::string numberText(double d) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d);
  return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

// Appends one element for v under parent and recurses into containers. pugixml copies the text it
// is given, so the temporary strings need to last only for the call.
void writeValue(pugi::xml_node parent, const Value& v) {
  switch (v.getType()) {
    case Value::Type::Null: parent.append_child("string"); break;
    case Value::Type::Bool: parent.append_child(v.asBool() ? "true" : "false"); break;
    case Value::Type::Integer:
      parent.append_child("integer").text().set(std::to_string(v.asInt()).c_str());
      break;
    case Value::Type::Double: parent.append_child("real").text().set(numberText(v.asDouble()).c_str()); break;
    case Value::Type::String: {
      pugi::xml_node s = parent.append_child("string");
      if (!v.asString().empty()) s.append_child(pugi::node_pcdata).set_value(v.asString().c_str());
      break;
    }
    case Value::Type::Vector: {
      pugi::xml_node a = parent.append_child("array");
      for (const Value& e : v.asValueVector()) writeValue(a, e);
      break;
    }
    case Value::Type::Map: {
      pugi::xml_node d = parent.append_child("dict");
      // Key and value become siblings under the dict, in the alternating order that readDict
      // expects.
      for (const auto& [k, e] : v.asValueMap()) {
        d.append_child("key").append_child(pugi::node_pcdata).set_value(k.c_str());
        writeValue(d, e);
      }
      break;
    }
  }
}

// pugixml may deliver the output in several chunks, so each write appends.
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

bool parsePlist(const char* data, size_t len, Value& root, std::string* error) {
  // Cleared first, and filled only at the very end from a separate value, so a failure at either
  // stage leaves root null and not half filled.
  root = Value();
  pugi::xml_document doc;
  // Keep whitespace-only text of a leaf: <string> </string> is one space, not an empty string.
  pugi::xml_parse_result res =
      doc.load_buffer(data, len, pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!res) {
    if (error)
      *error = "line " + std::to_string(lineAtOffset(data, len, res.offset)) + ": malformed XML (" +
               res.description() + ")";
    return false;
  }
  // load_buffer parses its own copy, so data still holds the original text for counting lines.
  Reader reader(data, len);
  Value value;
  if (!reader.readDocument(doc, value)) {
    if (error) *error = reader.error();
    return false;
  }
  root = std::move(value);
  return true;
}

ValueMap parsePlistValueMap(const char* data, size_t len, const std::string& nameForLog) {
  return parseRoot<ValueMap>(data, len, nameForLog, Value::Type::Map);
}

ValueVector parsePlistValueVector(const char* data, size_t len, const std::string& nameForLog) {
  return parseRoot<ValueVector>(data, len, nameForLog, Value::Type::Vector);
}

std::string writePlist(const Value& root) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  doc.append_child(pugi::node_doctype)
      .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
  pugi::xml_node plist = doc.append_child("plist");
  plist.append_attribute("version") = "1.0";
  writeValue(plist, root);
  StringWriter w;
  doc.save(w, "\t", pugi::format_indent, pugi::encoding_utf8);
  // A member of a local object is not moved implicitly on return; without std::move the whole text
  // would be copied.
  return std::move(w.out);
}

}  // namespace hx
