/*
 * Turns the live node tree, the frame counters and the registered sections into one JSON document,
 * finds where a press lands, and evaluates checks against such a document. makeDump walks the
 * running scene and the notification node through nodeToJson; DumpRegistry supplies extra node
 * fields and further sections, so registerBuiltInDumpParts has to run earlier for the built-in
 * ones to appear. checkDump reads only the JSON it is given, so a check sees the state at the time
 * of the dump. findPressTarget works on live nodes instead, matching the same asset names that the
 * dump reports as pictures.
 */
#include "app/scene_dump.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/dump_registry.h"
#include "engine/armature/armature_display.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/gfx/label.h"
#include "engine/gfx/label_atlas.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/io/audio.h"
#include "engine/io/file_utils.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"

namespace hexpop {
namespace {

using rapidjson::Document;
using rapidjson::Value;
using Alloc = rapidjson::Document::AllocatorType;

// Positions come out of float maths; three decimals keep dumps readable and stable.
double tidy(double v) {
  // 12.34567 becomes 12.346. A tiny negative such as -0.0004 rounds to -0.0, which the next line
  // turns into plain 0.0 so that it is not printed with a sign.
  double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;
}

// Copies the text into the document's allocator, so the JSON value stays valid after a temporary
// string is gone.
Value str(const std::string& s, Alloc& a) { return Value(s.c_str(), rapidjson::SizeType(s.size()), a); }

Value toJson(const hx::Value& v, Alloc& a) {
  switch (v.getType()) {
    case hx::Value::Type::Null: return Value();
    case hx::Value::Type::Bool: return Value(v.asBool());
    case hx::Value::Type::Integer: return Value(v.asInt());
    case hx::Value::Type::Double: return Value(v.asDouble());
    case hx::Value::Type::String: return str(v.asString(), a);
    case hx::Value::Type::Vector: {
      Value arr(rapidjson::kArrayType);
      for (const hx::Value& e : v.asValueVector()) arr.PushBack(toJson(e, a), a);
      return arr;
    }
    case hx::Value::Type::Map: {
      Value obj(rapidjson::kObjectType);
      for (const auto& [k, e] : v.asValueMap()) obj.AddMember(str(k, a), toJson(e, a), a);
      return obj;
    }
  }
  // Reached only by a type the switch does not list, which then reads as null.
  return Value();
}

// AddMember does not look for duplicates, so a registered field with one of these names would put
// the same key into the node twice. The list must match the keys nodeToJson writes itself.
bool ownField(const std::string& k) {
  static const char* own[] = {"kind", "name", "tag", "x", "y", "width", "height", "z", "visible", "opacity", "children"};
  return std::any_of(std::begin(own), std::end(own), [&](const char* o) { return k == o; });
}

Value nodeToJson(const hx::Node& n, Alloc& a) {
  Value o(rapidjson::kObjectType);
  // A node's position is in its parent's space, so the parent does the conversion; a root's
  // position is used as it stands.
  hx::Vec2 world = n.getParent() ? n.getParent()->convertToWorldSpace(n.getPosition()) : n.getPosition();
  o.AddMember("kind", str(n.kindName(), a), a);
  o.AddMember("name", str(n.getName(), a), a);
  o.AddMember("tag", n.getTag(), a);
  o.AddMember("x", tidy(world.x), a);
  o.AddMember("y", tidy(world.y), a);
  o.AddMember("width", tidy(n.getContentSize().width), a);
  o.AddMember("height", tidy(n.getContentSize().height), a);
  o.AddMember("z", n.getLocalZOrder(), a);
  o.AddMember("visible", n.isVisible(), a);
  o.AddMember("opacity", int(n.getOpacity()), a);
  hx::ValueMap extra;
  DumpRegistry::fillNodeFields(n, extra);
  for (const auto& [k, v] : extra)
    if (!ownField(k)) o.AddMember(str(k, a), toJson(v, a), a);
  Value kids(rapidjson::kArrayType);
  // Sorting first puts the children in z order, so an array index in a check path follows that
  // order and not the order of insertion.
  n.sortAllChildren();
  for (const hx::Node* c : n.getChildren()) kids.PushBack(nodeToJson(*c, a), a);
  o.AddMember("children", kids, a);
  return o;
}

// The asset name of a full path: the path less the search path that holds it.
std::string assetName(const std::string& full) {
  // The shortest remainder wins, which means the longest matching root: with roots "/a/" and
  // "/a/res/", "/a/res/ui/next.png" becomes "ui/next.png", not "res/ui/next.png". A path under no
  // root comes back whole.
  std::string best = full;
  for (const std::string& root : hx::FileUtils::getInstance()->getSearchPaths())
    if (full.size() > root.size() && full.compare(0, root.size(), root) == 0 && full.size() - root.size() < best.size())
      best = full.substr(root.size());
  return best;
}

// What a sprite shows, as the asset name of its picture; "" for none.
std::string pictureOf(const hx::Sprite* s) {
  return s && s->getTexture() ? assetName(s->getTexture()->getPath()) : std::string();
}

// --- Finding what to press ----------------------------------------------------------------------

bool showsPicture(const hx::Node& n, const std::string& picture) {
  if (auto* b = dynamic_cast<const hx::Button*>(&n)) return pictureOf(b->getNormalImage()) == picture;
  if (auto* s = dynamic_cast<const hx::Sprite*>(&n)) return pictureOf(s) == picture;
  return false;
}

bool onStage(const hx::Node& n) {
  // The visible flag belongs to one node only, so each ancestor is checked too: a visible child of
  // a hidden parent is not on stage.
  if (!n.isRunning()) return false;
  for (const hx::Node* p = &n; p; p = p->getParent())
    if (!p->isVisible()) return false;
  return true;
}

bool takesTouchAt(const hx::Node& n, hx::Vec2 world) {
  if (auto* b = dynamic_cast<const hx::Button*>(&n)) return b->isEnabled() && b->isTouchEnabled() && b->hitTest(world);
  return false;
}

// Whether a tap at the node's centre would reach the node (or the button it sits on).
bool touchableAt(const hx::Node& n, hx::Vec2 world) {
  if (!onStage(n) || !hx::Director::getInstance()->getVisibleRect().containsPoint(world)) return false;
  // A button is judged by its own state and hit area alone; the listener test below is for other
  // nodes.
  if (dynamic_cast<const hx::Button*>(&n)) return takesTouchAt(n, world);
  if (hx::Director::getInstance()->getEventDispatcher()->hasTouchListener(&n)) return true;
  // The nearest button above the node decides. If that one is disabled or missed, the search does
  // not go on to a button further out.
  for (const hx::Node* p = n.getParent(); p; p = p->getParent())
    if (dynamic_cast<const hx::Button*>(p)) return takesTouchAt(*p, world);
  return false;
}

// Walks in drawing order, so the last match is the one drawn on top.
void findInDrawOrder(const hx::Node& n, const std::string& picture, const int* tag, PressTarget& best) {
  // A hidden node ends the walk for its whole subtree.
  if (!n.isVisible()) return;
  n.sortAllChildren();
  const auto& kids = n.getChildren();
  // Children with negative z are drawn before their parent, the rest after it. With z of -1, 0 and
  // 2, split is 1 and the visits run -1, the node itself, 0, 2. The count relies on the sort just
  // above.
  size_t split = 0;
  while (split < kids.size() && kids[split]->getLocalZOrder() < 0) ++split;
  for (size_t i = 0; i < split; ++i) findInDrawOrder(*kids[i], picture, tag, best);
  if (showsPicture(n, picture) && (!tag || n.getTag() == *tag)) {
    hx::Size size = n.getContentSize();
    hx::Vec2 centre = n.convertToWorldSpace(hx::Vec2(size.width * 0.5f, size.height * 0.5f));
    // A match that a tap cannot reach leaves the earlier best in place, so a covered but touchable
    // node can still be found.
    if (touchableAt(n, centre)) best = PressTarget{true, centre, n.kindName()};
  }
  for (size_t i = split; i < kids.size(); ++i) findInDrawOrder(*kids[i], picture, tag, best);
}

// Every key of the profile store.
hx::Value profileSection() {
  hx::ValueMap out;
  for (const auto& [key, value] : hx::KeyValueStore::getInstance()->entries()) out[key] = hx::Value(value);
  return out;
}

// Without a RecordingAudio backend the section holds just "recording": false, so a check on
// audio.music then fails with a path error and not with a comparison.
hx::Value audioSection() {
  hx::ValueMap out;
  auto* rec = dynamic_cast<hx::RecordingAudio*>(&hx::audio());
  out["recording"] = rec != nullptr;
  if (!rec) return out;
  out["music"] = rec->currentMusic();
  out["musicPlaying"] = rec->isBackgroundMusicPlaying();
  hx::ValueVector calls;
  for (const auto& c : rec->calls()) {
    hx::ValueMap m;
    m["op"] = c.op;
    if (!c.path.empty()) m["path"] = c.path;
    calls.emplace_back(std::move(m));
  }
  out["calls"] = std::move(calls);
  return out;
}

// The first type that matches decides, so a node gets the fields of one branch. Picture keys are
// left out when there is no picture, and a path to them then leads nowhere.
void builtInNodeFields(const hx::Node& n, hx::ValueMap& f) {
  if (auto* l = dynamic_cast<const hx::Label*>(&n)) {
    f["text"] = l->getString();
  } else if (auto* digits = dynamic_cast<const hx::LabelAtlas*>(&n)) {
    f["text"] = digits->getString();
  } else if (auto* s = dynamic_cast<const hx::Sprite*>(&n)) {
    if (s->getTexture()) f["picture"] = pictureOf(s);
  } else if (auto* p = dynamic_cast<const hx::ParticleSystem*>(&n)) {
    f["particles"] = p->getParticleCount();
    f["active"] = p->isActive();
  } else if (auto* a = dynamic_cast<const hx::ArmatureDisplay*>(&n)) {
    f["armature"] = a->getArmatureName();
    f["animation"] = a->lastAnimationName();
    f["playing"] = a->isPlaying();
  } else if (auto* b = dynamic_cast<const hx::Button*>(&n)) {
    f["title"] = b->getTitleText();
    f["enabled"] = b->isEnabled();
    if (std::string p = pictureOf(b->getNormalImage()); !p.empty()) f["picture"] = p;
    if (std::string p = pictureOf(b->getDisabledImage()); !p.empty()) f["disabledPicture"] = p;
  } else if (auto* sv = dynamic_cast<const hx::ScrollView*>(&n)) {
    f["scrollPercent"] = double(tidy(sv->getScrolledPercentVertical()));
  }
}

// --- Paths and checks ---------------------------------------------------------------------------

// Splits at dots outside brackets: "scene.@[sound:a.ogg].x" has three steps.
std::vector<std::string> split(const std::string& path) {
  // Starts with one empty step so that out.back() is valid from the first character. "a..b" yields
  // an empty middle step, which checkDump rejects. Brackets stay in the steps for unbracket to
  // remove.
  std::vector<std::string> out(1);
  int depth = 0;
  for (char c : path) {
    if (c == '[') ++depth;
    else if (c == ']' && depth > 0) --depth;
    if (c == '.' && depth == 0) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// "[a.b]" names the key "a.b"; "@[x.y]" the node "x.y".
std::string unbracket(const std::string& s) {
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') return s.substr(1, s.size() - 2);
  return s;
}

// Nine digits at most: 999999999 fits an unsigned 32-bit number, so stoul cannot throw and the
// later cast to SizeType loses nothing. Signs and spaces are refused.
bool parseIndex(const std::string& s, size_t& out) {
  if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  out = size_t(std::stoul(s));
  return true;
}

// Tests the starting node before its children, then goes depth first in array order, so with
// duplicate names the first in that order is returned.
const Value* findNamed(const Value& node, const std::string& name) {
  if (!node.IsObject()) return nullptr;
  auto n = node.FindMember("name");
  if (n != node.MemberEnd() && n->value.IsString() && name == n->value.GetString()) return &node;
  auto kids = node.FindMember("children");
  if (kids == node.MemberEnd() || !kids->value.IsArray()) return nullptr;
  for (const Value& k : kids->value.GetArray())
    if (const Value* hit = findNamed(k, name)) return hit;
  return nullptr;
}

// Compact JSON on one line, for messages; a string keeps its quotes here.
std::string toText(const Value& v) {
  rapidjson::StringBuffer b;
  rapidjson::Writer<rapidjson::StringBuffer> w(b);
  v.Accept(w);
  return b.GetString();
}

// Accepts the text only if strtod consumes all of it, so "12px" is not a number. errno is cleared
// first because strtod sets it on a range error but does not reset it; "1e999" fails that way, and
// "inf" and "nan" fail the isfinite test.
bool parseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && errno == 0 && std::isfinite(out);
}

}  // namespace

void registerBuiltInDumpParts() {
  // Node field functions are added without a name to look up, so a flag keeps a second call from
  // adding them again. Sections have names, and one registered earlier is kept.
  static bool fieldsAdded = false;
  if (!fieldsAdded) {
    DumpRegistry::addNodeFields(builtInNodeFields);
    fieldsAdded = true;
  }
  if (!DumpRegistry::has("profile")) DumpRegistry::add("profile", profileSection);
  if (!DumpRegistry::has("hostCalls")) DumpRegistry::add("hostCalls", [] { return hx::Value(hx::ValueVector()); });
  if (!DumpRegistry::has("audio")) DumpRegistry::add("audio", audioSection);
}

PressTarget findPressTarget(const std::string& picture, const int* tag) {
  PressTarget best;
  hx::Director* dir = hx::Director::getInstance();
  if (hx::Scene* s = dir->getRunningScene()) findInDrawOrder(*s, picture, tag, best);
  // Walked after the scene because the notification node lies above it: a match here replaces one
  // found in the scene.
  if (hx::Node* n = dir->getNotificationNode()) findInDrawOrder(*n, picture, tag, best);
  return best;
}

Document makeDump() {
  Document d(rapidjson::kObjectType);
  Alloc& a = d.GetAllocator();
  hx::Director* dir = hx::Director::getInstance();
  Value frame(rapidjson::kObjectType);
  frame.AddMember("count", uint64_t(dir->getTotalFrames()), a);
  frame.AddMember("textureBytes", uint64_t(hx::Texture::liveBytes()), a);
  d.AddMember("frame", frame, a);
  d.AddMember("time", int64_t(hx::platform::time()), a);
  // "scene" is present as null when no scene runs, whereas "notification" is left out entirely
  // when there is none.
  if (hx::Scene* s = dir->getRunningScene()) d.AddMember("scene", nodeToJson(*s, a), a);
  else d.AddMember("scene", Value(), a);
  if (hx::Node* n = dir->getNotificationNode()) d.AddMember("notification", nodeToJson(*n, a), a);
  // A section whose name is already a key of the dump, such as "scene" or "time", is skipped, so
  // keys stay unique.
  for (const std::string& name : DumpRegistry::names())
    if (!d.HasMember(name.c_str())) d.AddMember(str(name, a), toJson(DumpRegistry::evaluate(name), a), a);
  return d;
}

std::string dumpToJson(const Value& dump) {
  rapidjson::StringBuffer b;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> w(b);
  w.SetIndent(' ', 1);
  w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
  dump.Accept(w);
  return std::string(b.GetString()) + "\n";
}

// Works in order: operator, path, expected value, comparison. When error is set, ok stays false,
// and actual is filled only once the whole path has been walked.
CheckResult checkDump(const Value& dump, const std::string& path, const std::string& op, const std::string& rawValue) {
  CheckResult r;
  // Checking the operator up front lets compare below treat whatever is left over as ">=".
  static const char* ops[] = {"==", "!=", "<", "<=", ">", ">=", "contains"};
  if (std::none_of(std::begin(ops), std::end(ops), [&](const char* o) { return op == o; })) {
    r.error = "unknown operator \"" + op + "\" (use == != < <= > >= contains)";
    return r;
  }
  // Walk the path.
  const Value* cur = &dump;
  // These live outside the loop because cur may point at them after the step that filled them.
  Value length, none;
  std::string walked;
  const std::vector<std::string> steps = split(path);
  for (const std::string& seg : steps) {
    if (seg.empty()) {
      r.error = "empty step in path \"" + path + "\"";
      return r;
    }
    const Value* next = nullptr;
    size_t index = 0;
    if (seg[0] == '@') {
      next = findNamed(*cur, unbracket(seg.substr(1)));
      // A search that ends the path and finds no node reads as null: "== null" checks it is gone.
      if (!next && &seg == &steps.back()) next = &none;
    } else if (cur->IsObject()) {
      // A real member named "length" wins over the size. For an array of three elements, "length"
      // gives 3 and "2" the last element.
      auto m = cur->FindMember(unbracket(seg).c_str());
      if (m != cur->MemberEnd()) next = &m->value;
      else if (seg == "length") next = &(length = Value(cur->MemberCount()));
    } else if (cur->IsArray()) {
      if (parseIndex(seg, index) && index < cur->Size()) next = &(*cur)[rapidjson::SizeType(index)];
      else if (seg == "length") next = &(length = Value(cur->Size()));
    }
    // The message shows where the walk stopped, with the value there cut to 200 characters because
    // it can be a whole scene.
    if (!next) {
      r.error = "path \"" + path + "\" leads nowhere after \"" + (walked.empty() ? "(top)" : walked) +
                "\": no \"" + seg + "\" in " + toText(*cur).substr(0, 200);
      return r;
    }
    walked += (walked.empty() ? "" : ".") + seg;
    cur = next;
  }
  r.actual = toText(*cur);

  std::string value = rawValue;
  // Quotes force text: '5' in quotes equals the string "5" but is not a number, and "true" in
  // quotes does not equal the boolean.
  bool quoted = value.size() >= 2 && ((value.front() == '"' && value.back() == '"') ||
                                      (value.front() == '\'' && value.back() == '\''));
  if (quoted) value = value.substr(1, value.size() - 2);
  double num = 0;
  bool isNum = !quoted && parseNumber(value, num);

  auto compare = [&](int c) {  // c: <0, 0, >0 as actual vs expected
    if (op == "==") return c == 0;
    if (op == "!=") return c != 0;
    if (op == "<") return c < 0;
    if (op == "<=") return c <= 0;
    if (op == ">") return c > 0;
    return c >= 0;  // >=
  };
  // Numbers match within a tolerance that grows with the expected value: 1e-9 up to 1, 2e-6 at
  // 2000. Arrays and objects match nothing.
  auto sameScalar = [&](const Value& v) {
    if (v.IsNumber()) return isNum && std::fabs(v.GetDouble() - num) <= 1e-9 * std::max(1.0, std::fabs(num));
    if (v.IsString()) return value == v.GetString();
    if (v.IsBool()) return !quoted && value == (v.GetBool() ? "true" : "false");
    return v.IsNull() && !quoted && value == "null";
  };

  if (op == "contains") {
    // Substring for a string, an equal scalar element for an array, a key for an object. Other
    // types are an error, not a failed check.
    if (cur->IsString()) r.ok = std::string(cur->GetString()).find(value) != std::string::npos;
    else if (cur->IsArray()) r.ok = std::any_of(cur->Begin(), cur->End(), sameScalar);
    else if (cur->IsObject()) r.ok = cur->HasMember(value.c_str());
    else r.error = "contains needs a string, an array or an object, found " + r.actual;
    return r;
  }
  if (cur->IsNumber()) {
    // Comparing a number with text is an error even for "!=", so a mistyped value cannot pass as
    // unequal.
    if (!isNum) {
      r.error = "\"" + rawValue + "\" is not a number, found " + r.actual;
      return r;
    }
    double v = cur->GetDouble();
    // Equality within the tolerance is settled first, so for an expected 0.3 an actual
    // 0.3000000001 passes "<=" and fails ">".
    r.ok = compare(sameScalar(*cur) ? 0 : (v < num ? -1 : 1));
  } else if (cur->IsString()) {
    // Text order goes character by character, so the string "10" sorts before "9".
    int c = std::string(cur->GetString()).compare(value);
    r.ok = compare(c < 0 ? -1 : c > 0 ? 1 : 0);
  } else if (op == "==" || op == "!=") {
    // Booleans, null, arrays and objects have no order, only equal or not. A found node is an
    // object and so differs from null, which makes "scene.@NAME != null" a test that the node
    // exists.
    r.ok = compare(sameScalar(*cur) ? 0 : 1);
  } else {
    r.error = op + " needs a number or a string, found " + r.actual;
  }
  return r;
}

}  // namespace hexpop
