/*
 * Turns the JSON text of the level-position file and the level files into STollgateConfig entries
 * and judges whether a board can be played. Both readers go through parse first, which logs and
 * gives up on text that is not a JSON object; after that, a bad member is noted in a Problems
 * object and reading goes on. readPlayableLevelFile reads into a copy, asks whyUnplayable about it
 * and only then hands it to the caller's entry.
 */
#include "frame/level_files.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <climits>

#include "engine/io/log.h"
#include "frame/bubble_color.h"
#include "frame/grid_rules.h"
#include "frame/text_numbers.h"

namespace hexpop {
namespace {

using Json = rapidjson::Value;

// Collects what was wrong with one file and reports it as a single log line.
class Problems {
 public:
  explicit Problems(const std::string& file) : file_(file) {}
  // Reporting at the end of the scope covers every return path of a reader, so none of them has to
  // log the collected problems itself.
  ~Problems() {
    if (count_ == 0) return;
    std::string msg = file_ + ": " + std::to_string(count_) + (count_ == 1 ? " problem: " : " problems: ") + first_;
    if (count_ > 1) msg += " (and more)";
    hx::logWarn("levels", msg);
  }
  void add(const std::string& what) {
    if (count_++ == 0) first_ = what;
  }

 private:
  std::string file_, first_;
  int count_ = 0;
};

bool parse(std::string_view text, const std::string& file, rapidjson::Document& doc) {
  // Iterative parsing: deeply nested input cannot exhaust the stack.
  doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (doc.HasParseError()) {
    hx::logWarn("levels", file + ": not valid JSON (" + rapidjson::GetParseError_En(doc.GetParseError()) +
                              " at offset " + std::to_string(doc.GetErrorOffset()) + ")");
    return false;
  }
  // member calls FindMember, which RapidJSON allows on objects only, so an array or a bare number
  // must stop here.
  if (!doc.IsObject()) {
    hx::logWarn("levels", file + ": the root is not an object");
    return false;
  }
  return true;
}

// The first member of that name, or null.
const Json* member(const Json& obj, const char* name) {
  auto it = obj.FindMember(name);
  return it == obj.MemberEnd() ? nullptr : &it->value;
}

// An int member: absent gives `fallback`; a value of another type (or beyond 32 bits) gives it too.
int intMember(const Json& obj, const char* name, int fallback, Problems& problems, const std::string& where) {
  const Json* v = member(obj, name);
  if (!v) return fallback;
  // RapidJSON stores 3.0 as a double, so it fails this test just as 3000000000 or null does.
  if (v->IsInt()) return v->GetInt();
  problems.add(where + "\"" + name + "\" is not a 32-bit integer");
  return fallback;
}

bool isDrawableKind(int kind) { return (kind >= BC_YELLOW && kind <= BC_OVER) || (kind >= BC_ROW_0 && kind <= BC_ROW_5); }

}  // namespace

// Writes out only on success. A piece without a leading number reads as 0, so "120,abc" gives
// (120, 0).
bool parseMapPosition(const std::string& text, hx::Vec2& out) {
  std::vector<std::string> pieces = TextNumbers::split(text, ",");
  if (pieces.size() != 2) return false;
  out = {float(TextNumbers::leadingNumber(pieces[0])), float(TextNumbers::leadingNumber(pieces[1]))};
  return true;
}

std::vector<STollgateConfig> readTollgatePositions(std::string_view json, const std::string& file) {
  std::vector<STollgateConfig> out;
  rapidjson::Document doc;
  if (!parse(json, file, doc)) return out;
  const Json* list = member(doc, "tollgatePos");
  if (!list || !list->IsArray()) {
    hx::logWarn("levels", file + ": \"tollgatePos\" is " + (list ? "not an array" : "missing"));
    return out;
  }
  Problems problems(file);
  out.reserve(list->Size());
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    const Json& e = (*list)[i];
    STollgateConfig c;
    std::string where = "tollgatePos[" + std::to_string(i) + "] ";
    if (!e.IsObject()) {
      // Still an entry, so that level n stays at index n - 1.
      problems.add(where + "is not an object");
      out.push_back(c);
      continue;
    }
    c.level = intMember(e, "level", 0, problems, where);
    c.star2Score = intMember(e, "star2Score", 0, problems, where);
    c.star3Score = intMember(e, "star3Score", 0, problems, where);
    if (const Json* pos = member(e, "pos")) {
      if (pos->IsString()) parseMapPosition(std::string(pos->GetString(), pos->GetStringLength()), c.pos);
      else problems.add(where + "\"pos\" is not a text");
    }
    out.push_back(std::move(c));
  }
  return out;
}

// Changes entry in place: cells are added to those targetBubble already holds. True means that the
// root was an object, not that every member was usable.
bool readLevelFile(std::string_view json, const std::string& file, STollgateConfig& entry) {
  rapidjson::Document doc;
  if (!parse(json, file, doc)) return false;
  Problems problems(file);
  entry.iCount = intMember(doc, "iCount", entry.iCount, problems, "");
  entry.fireBubble = intMember(doc, "fireBubble", entry.fireBubble, problems, "");
  const Json* cells = member(doc, "targetBubble");
  if (!cells) return true;
  if (!cells->IsArray()) {
    problems.add("\"targetBubble\" is not an array");
    return true;
  }
  for (rapidjson::SizeType i = 0; i < cells->Size(); ++i) {
    const Json& e = (*cells)[i];
    std::string where = "targetBubble[" + std::to_string(i) + "] ";
    if (!e.IsObject()) {
      problems.add(where + "is not an object");
      continue;
    }
    // A missing row or column means index 0; a present one counts from 1.
    const bool hasRow = member(e, "row") != nullptr, hasCol = member(e, "cololumn") != nullptr;
    // Widened before the subtraction, since the smallest int minus 1 would overflow. "row" 3 gives
    // index 2; a value of the wrong type falls back to 1 and so to index 0.
    long long row = hasRow ? (long long)intMember(e, "row", 1, problems, where) - 1 : 0;
    long long col = hasCol ? (long long)intMember(e, "cololumn", 1, problems, where) - 1 : 0;
    int color = intMember(e, "color", 0, problems, where);
    // The INT_MIN tests keep the narrowing casts exact. Row 2 of the file is index 1 with 9 cells,
    // so "cololumn" 10 (index 9) is refused there but accepted in row 1.
    if (row < INT_MIN || col < INT_MIN || !board::isValidCell(int(row), int(col))) {
      problems.add(where + "cell (" + std::to_string(row + 1) + ", " + std::to_string(col + 1) +
                   ") lies outside the board");
      continue;
    }
    // The marker is taken off for this test only: 203 is checked as kind 3.
    if (color < 0 || !isDrawableKind(colourCodeKind(color))) {
      problems.add(where + "colour " + std::to_string(color) + " is not a ball kind");
      continue;
    }
    // Stored with its marker, which whyUnplayable needs to count the pets; a later entry for the
    // same cell replaces the earlier one.
    entry.targetBubble[int(row)][int(col)] = color;
  }
  return true;
}

std::string whyUnplayable(const STollgateConfig& entry) {
  if (entry.targetBubble.empty()) return "it holds no balls";
  // The map is ordered by row, so its last key is the deepest; the empty case has to be ruled out
  // first. Index 99 is the last one accepted, and index 100 is reported as row 101.
  if (const int deepest = entry.targetBubble.rbegin()->first; deepest >= kMaxLevelRows)
    return "a ball stands in row " + std::to_string(deepest + 1) + ", below the " + std::to_string(kMaxLevelRows) +
           " rows a level may fill";
  int pets = 0;
  for (const auto& [row, cells] : entry.targetBubble)
    for (const auto& [column, code] : cells) pets += colourCodeMarker(code) == BubbleMarker::Pet;
  if (entry.iCount < 1) return "it sets no pets to free (\"iCount\" " + std::to_string(entry.iCount) + ")";
  if (entry.iCount > pets)
    return "it asks for " + std::to_string(entry.iCount) + " pets but the board holds " + std::to_string(pets);
  return "";
}

bool readPlayableLevelFile(std::string_view json, const std::string& file, STollgateConfig& entry) {
  // readLevelFile writes as it goes, so without this copy a board refused afterwards would leave
  // its cells in entry.
  STollgateConfig read = entry;
  if (!readLevelFile(json, file, read)) return false;
  if (std::string why = whyUnplayable(read); !why.empty()) {
    hx::logWarn("levels", file + ": the level could never end: " + why + "; not played");
    return false;
  }
  entry = std::move(read);
  return true;
}

}  // namespace hexpop
