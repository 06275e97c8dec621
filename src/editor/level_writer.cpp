/*
 * Turns an EditLevel into the game's JSON, reads such JSON back and puts it on disk. Reading is
 * driven by parser events: readLevelForEdit feeds the text to SalvageHandler, which writes
 * accepted elements straight into the LoadedLevel it refers to and adds a line to dropped for
 * those it refuses. Shots and goal wait in the handler until parsing has stopped, because the goal
 * can only be compared with a filled board. saveLevel renders the whole text with levelFileText
 * before it opens a temporary file, and a failed step leaves ok false with the reason in error.
 * Rows and columns count from 1 in the file and from 0 in memory.
 */
#include "editor/level_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <algorithm>

#include "frame/bubble_color.h"
#include "frame/grid_rules.h"

namespace hexpop::editor {
namespace fs = std::filesystem;

std::string levelFileText(const EditLevel& level) {
  std::string json = "{\n  \"iCount\": " + std::to_string(level.petCount()) + ",\n  \"fireBubble\": " +
                     std::to_string(level.shots) + ",\n  \"targetBubble\": [";
  int row = -1;
  bool first = true;
  for (const auto& [cell, code] : level.cells) {
    // The fixed text takes 34 characters and three ints at most 11 each, 67 in all, so an item is
    // never cut.
    char item[96];
    std::snprintf(item, sizeof item, "{\"row\": %d, \"cololumn\": %d, \"color\": %d}", cell.first + 1, cell.second + 1,
                  code);
    // A change of row starts a new line and cells of one row share a line: (0,0), (0,1), (1,0)
    // come out as two lines. This relies on cells being walked row by row.
    json += first ? "\n    " : (cell.first != row ? ",\n    " : ", ");
    json += item;
    row = cell.first;
    first = false;
  }
  return json + "\n  ]\n}\n";
}

namespace {

bool isBallKind(int kind) { return (kind >= BC_YELLOW && kind <= BC_OVER) || (kind >= BC_ROW_0 && kind <= BC_ROW_5); }

// Follows the file's events as they come, so that everything before a syntax error has been taken
// when the parser stops. Only the keys the game reads are looked at; the first of a name counts.
class SalvageHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, SalvageHandler> {
 public:
  explicit SalvageHandler(LoadedLevel& out) : out_(out) {}

  // RapidJSON sends strings, booleans and null here, as the handler has no methods of its own for
  // them.
  bool Default() { return scalar(std::nullopt, "not a number"); }
  bool Int(int i) { return scalar(i, ""); }
  // The parser reports non-negative numbers as unsigned, so an ordinary 5 arrives here and Int
  // sees the negative ones. 2147483648 fits an unsigned but not an int and is refused.
  bool Uint(unsigned u) { return u <= unsigned(INT_MAX) ? scalar(int(u), "") : scalar(std::nullopt, "beyond 32 bits"); }
  bool Int64(int64_t) { return scalar(std::nullopt, "beyond 32 bits"); }
  bool Uint64(uint64_t) { return scalar(std::nullopt, "beyond 32 bits"); }
  bool Double(double) { return scalar(std::nullopt, "not an integer"); }

  bool Key(const char* s, rapidjson::SizeType n, bool) {
    // Value events carry no name, so the latest key is kept for scalar and open to look at.
    key_.assign(s, n);
    return true;
  }
  bool StartObject() { return open(true); }
  bool StartArray() { return open(false); }
  bool EndObject(rapidjson::SizeType) { return close(); }
  bool EndArray(rapidjson::SizeType) { return close(); }

  // An element begun but cut off by a syntax error.
  bool inElement() const { return depth_ >= 3 && cellsOpen_; }
  // Finished elements are counted whether kept or dropped, so this is also the index of the one
  // being read.
  int elements() const { return index_; }
  bool rootSeen() const { return rootSeen_; }

 private:
  // Where a value stands: 1 a member of the root, 2 an element of targetBubble, 3 a member of one.
  bool scalar(std::optional<int> value, const char* why) {
    // Inside a skipped value nothing is examined; only open and close keep count of the nesting.
    if (skip_ > 0) return true;
    if (depth_ == 0) {
      drop("the root is not an object");
      // Returning false makes the reader stop with kParseErrorTermination, which readLevelForEdit
      // does not report a second time.
      return false;
    }
    if (depth_ == 1) {
      if (key_ == "iCount" || key_ == "fireBubble") {
        // seenRoot records the name as it asks, so a repeated key falls out here without a line.
        if (!seenRoot(key_)) return true;
        if (!value) drop("\"" + key_ + "\" is " + why);
        else if (key_ == "fireBubble") shots_ = *value;
        else goal_ = *value;
      } else if (key_ == "targetBubble" && seenRoot(key_)) {
        drop("\"targetBubble\" is not an array");
      }
      return true;
    }
    if (depth_ == 2 && cellsOpen_) {
      drop(where() + "is not an object");
      // A dropped element still takes a number, which keeps later messages in step with positions
      // in the file.
      ++index_;
      return true;
    }
    if (depth_ == 3 && cellsOpen_) {
      std::optional<int>* slot = key_ == "row" ? &row_ : key_ == "cololumn" ? &column_ : key_ == "color" ? &color_ : nullptr;
      if (!slot || seenInElement_.count(key_)) return true;
      seenInElement_.insert(key_);
      if (!value) {
        // The fault is held until the closing brace, so an element gives one line at most; with
        // several bad members the last one is named.
        bad_ = "\"" + key_ + "\" is " + why;
        return true;
      }
      *slot = value;
    }
    return true;
  }

  bool open(bool object) {
    if (skip_ > 0) {
      // Counts the nesting inside a skipped value: for [[1], 2] skip_ goes 1, 2, 1, 0, and normal
      // reading resumes at 0.
      ++skip_;
      return true;
    }
    if (depth_ == 0) {
      if (!object) {
        drop("the root is not an object");
        return false;
      }
      rootSeen_ = true;
      depth_ = 1;
      return true;
    }
    if (depth_ == 1 && key_ == "targetBubble" && !cellsDone_) {
      seenRoot(key_);
      if (!object) {
        cellsOpen_ = true;
        depth_ = 2;
        return true;
      }
      drop("\"targetBubble\" is not an array");
      cellsDone_ = true;
    } else if (depth_ == 1 && (key_ == "iCount" || key_ == "fireBubble") && seenRoot(key_)) {
      drop("\"" + key_ + "\" is not an integer");
    } else if (depth_ == 2 && cellsOpen_) {
      if (object) {
        depth_ = 3;
        // Members left over from the previous element would otherwise fill in for ones this
        // element lacks.
        row_.reset(), column_.reset(), color_.reset();
        bad_.clear();
        seenInElement_.clear();
        return true;
      }
      drop(where() + "is not an object");
      ++index_;
    }
    skip_ = 1;  // a value the game does not read, or one dropped above: everything inside it is skipped
    return true;
  }

  bool close() {
    if (skip_ > 0) {
      --skip_;
      return true;
    }
    if (depth_ == 3) {
      // Only the closing brace commits, so an element cut off by a syntax error never sets a cell.
      commit();
      depth_ = 2;
    } else if (depth_ == 2) {
      cellsOpen_ = false;
      cellsDone_ = true;
      depth_ = 1;
    } else if (depth_ == 1) {
      depth_ = 0;
    }
    return true;
  }

  // One element read whole: the cell it sets, or why it is dropped (as the game would skip it).
  void commit() {
    // Taken before index_ moves on, so the messages below name this element and not the next.
    const std::string at = where();
    ++index_;
    if (!bad_.empty()) {
      drop(at + bad_);
      return;
    }
    // A missing row or column stands for the first one. The subtraction is done in long long
    // because the smallest int minus 1 would overflow.
    const long long row = row_ ? (long long)*row_ - 1 : 0, column = column_ ? (long long)*column_ - 1 : 0;
    const int color = color_.value_or(0);
    if (row < 0 || column < 0 || !board::isValidCell(int(row), int(column))) {
      drop(at + "cell (" + std::to_string(row + 1) + ", " + std::to_string(column + 1) + ") lies outside the board");
      return;
    }
    // A missing colour was taken as 0 and has to pass the same test as a written one.
    if (color < 0 || !isBallKind(colourCodeKind(color))) {
      drop(at + "colour " + std::to_string(color) + " is not a ball kind");
      return;
    }
    // When two elements name the same cell, the later one wins.
    out_.level.cells[{int(row), int(column)}] = color;
  }

  bool seenRoot(const std::string& key) { return seenRootKeys_.insert(key).second; }
  std::string where() const { return "targetBubble[" + std::to_string(index_) + "] "; }
  void drop(const std::string& what) { out_.dropped.push_back(what); }

 public:
  std::optional<int> shots_, goal_;

 private:
  LoadedLevel& out_;
  std::string key_;
  // depth_ is 0 outside the root, 1 in it, 2 in the targetBubble array and 3 in one of its
  // elements. It stands still while skip_ is above 0.
  int depth_ = 0, skip_ = 0, index_ = 0;
  bool rootSeen_ = false, cellsOpen_ = false, cellsDone_ = false;
  std::optional<int> row_, column_, color_;
  std::string bad_;
  std::set<std::string> seenRootKeys_, seenInElement_;
};

}  // namespace

LoadedLevel readLevelForEdit(std::string_view text, int number) {
  LoadedLevel out;
  out.level.number = number;
  out.level.cells.clear();
  // The handler keeps a reference to out, so cells and dropped lines land there during the parse
  // and need no copying afterwards.
  SalvageHandler handler(out);
  rapidjson::MemoryStream stream(text.data(), text.size());
  rapidjson::Reader reader;
  // Iterative parsing: deeply nested input cannot exhaust the stack.
  rapidjson::ParseResult r = reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
  if (r.IsError() && r.Code() != rapidjson::kParseErrorTermination) {
    std::string what = "the file breaks off at offset " + std::to_string(r.Offset()) + " (" +
                       rapidjson::GetParseError_En(r.Code()) + ")";
    if (handler.inElement()) what += "; targetBubble[" + std::to_string(handler.elements()) + "] was cut short";
    if (!handler.rootSeen()) what += "; nothing could be read";
    out.dropped.push_back(what);
  }
  // Without a usable fireBubble the shots stay as a new EditLevel has them.
  if (handler.shots_) out.level.shots = *handler.shots_;
  if (handler.goal_ && *handler.goal_ != out.level.petCount())
    out.dropped.push_back("\"iCount\" " + std::to_string(*handler.goal_) + " is not the " +
                          std::to_string(out.level.petCount()) + " pets on the board (the goal follows the board)");
  // Worked out last, from the cells that survived.
  out.level.rows = rowsFor(out.level);
  return out;
}

std::string droppedNotice(const std::string& fileName, const std::vector<std::string>& dropped) {
  if (dropped.empty()) return "";
  std::string msg = fileName + " is damaged; dropped: " + dropped[0];
  // At most three reasons are spelled out: with five dropped, the notice ends in "and 2 more".
  const size_t shown = std::min<size_t>(dropped.size(), 3);
  for (size_t i = 1; i < shown; ++i) msg += "; " + dropped[i];
  if (dropped.size() > shown) msg += "; and " + std::to_string(dropped.size() - shown) + " more";
  return msg;
}

namespace {

// Compares whole path components, not characters, so /a/assets2 does not count as inside
// /a/assets. A folder counts as inside itself. Both paths must already be absolute and resolved.
bool inside(const fs::path& dir, const fs::path& root) {
  auto d = dir.begin(), r = root.begin();
  for (; r != root.end(); ++r, ++d) {
    if (r->empty()) continue;  // a trailing separator
    if (d == dir.end() || *d != *r) return false;
  }
  return true;
}

// Reads errno, so it must be called before anything else can change it.
std::string errnoText(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

SaveResult saveLevel(const EditLevel& level, const std::string& outDir, const std::vector<std::string>& protectedDirs) {
  SaveResult res;
  std::error_code ec;
  if (outDir.empty()) {
    res.error = "no folder to save into";
    return res;
  }
  // The config folder is resolved, not just outDir, so a link named config that leads into a
  // protected folder is noticed too. weakly_canonical accepts a path whose last parts do not exist
  // yet.
  const fs::path folder = fs::weakly_canonical(fs::absolute(outDir, ec) / "config", ec);
  res.path = (folder / ("level" + std::to_string(level.number) + ".json")).string();
  for (const std::string& p : protectedDirs) {
    if (p.empty()) continue;
    const fs::path root = fs::weakly_canonical(fs::absolute(p, ec), ec);
    if (!ec && inside(folder, root)) {
      res.error = "refusing to write " + res.path + ": it lies in the built-in assets (" + root.string() +
                  "); pick another folder with --editor-out";
      return res;
    }
  }
  fs::create_directories(folder, ec);
  // The test is whether the folder is there now, so one that already existed is as good as a new
  // one.
  if (!fs::is_directory(folder, ec)) {
    res.error = "cannot create the folder " + folder.string();
    return res;
  }
  const std::string text = levelFileText(level);
  // A rename replaces its target in one step only within a file system, hence the same folder.
  // mkstemp fills in the XXXXXX in place, so tmp holds the real name afterwards.
  std::string tmp = (folder / (".level" + std::to_string(level.number) + ".json.XXXXXX")).string();
  const int fd = mkstemp(tmp.data());
  if (fd < 0) {
    res.error = errnoText("cannot create a file in", folder.string());
    return res;
  }
  size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text, so the loop goes on from done; a call broken by a
    // signal is repeated.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  // The contents are synced before the rename; otherwise a crash could leave the new name on a
  // file whose data never reached the disk.
  const bool written = done == text.size() && ::fsync(fd) == 0;
  if (!written) res.error = errnoText("cannot write", tmp);
  if (::close(fd) != 0 && written) res.error = errnoText("cannot close", tmp);
  // mkstemp creates the file readable by its owner alone, and the rename would carry that mode
  // over to the level.
  if (res.error.empty() && ::chmod(tmp.c_str(), 0644) != 0) res.error = errnoText("cannot set the mode of", tmp);
  if (res.error.empty() && std::rename(tmp.c_str(), res.path.c_str()) != 0) res.error = errnoText("cannot rename onto", res.path);
  // Up to here the old level is untouched, so removing the temporary file undoes the attempt.
  if (!res.error.empty()) {
    ::unlink(tmp.c_str());
    return res;
  }
  // The rename itself reaches the disk with the folder.
  if (const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  res.ok = true;
  return res;
}

}  // namespace hexpop::editor
