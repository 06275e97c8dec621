#include "app/scenario.h"

#include <rapidjson/document.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/scene_dump.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"

namespace hexpop {
namespace {

const char* kTag = "scenario";

// The whole word must convert: "12px" stops at 'p' and fails. errno is cleared first because
// strtod sets it on overflow but never resets it. The isfinite test turns away "inf" and "nan",
// which strtod accepts. out may be overwritten even when the result is false.
bool number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && errno == 0 && std::isfinite(out);
}

// Base 10 is fixed, so "010" is ten and "0x10" fails at the 'x'.
bool integer(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0' && errno == 0;
}

// With no separator allowed and "." and ".." refused, the name stays a plain file inside the
// output folder.
bool fileName(const std::string& s) {
  if (s.empty() || s == "." || s == "..") return false;
  // isalnum is undefined for negative values, hence the cast for bytes above 127.
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

// The program runs from the first command that is not one of these.
bool isSetup(const std::string& op) { return op == "profile" || op == "clock" || op == "host"; }

const std::set<std::string>& keyNames() {
  static const std::set<std::string> names = {"LEFT", "RIGHT", "SPACE", "TAB", "ESCAPE"};
  return names;
}

// Removing '\r' lets scripts with Windows line ends parse. A blank line gives npos and comes back
// empty.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Drops a comment: '#' at the start of the line or after white space.
std::string stripComment(const std::string& line) {
  // A '#' inside a word stays: "a#b" is kept whole, while "a #b" becomes "a ".
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}

// Checks the arguments of one command; "" when they are fine.
std::string checkArgs(const ScenarioCommand& c) {
  const auto& a = c.args;
  double d = 0;
  long long n = 0;
  auto numbers = [&](size_t count, const char* usage) -> std::string {
    if (a.size() != count) return std::string("usage: ") + usage;
    for (const std::string& s : a)
      if (!number(s, d)) return "\"" + s + "\" is not a number (usage: " + usage + ")";
    return "";
  };
  if (c.op == "profile") {
    if (a.size() != 2) return "usage: profile KEY VALUE";
    if (!integer(a[1], n) && a[1] != "true" && a[1] != "false")
      return "profile value \"" + a[1] + "\" is not an integer, true or false";
    if (n < INT32_MIN || n > INT32_MAX) return "profile value " + a[1] + " does not fit 32 bits";
    return "";
  }
  if (c.op == "clock") {
    if (a.size() != 1 || !integer(a[0], n) || n < 0) return "usage: clock SECONDS (whole seconds since 1970)";
    return "";
  }
  if (c.op == "level") {
    if (a.size() != 1 || !integer(a[0], n) || n < 1) return "usage: level N (N from 1)";
    return "";
  }
  if (c.op == "editor") {
    // editor N [new]: the editor on level N (new: an empty one); editor await: frames until the
    // verdict is in (real time).
    if (a.size() == 1 && a[0] == "await") return "";
    if ((a.size() == 1 || (a.size() == 2 && a[1] == "new")) && integer(a[0], n) && n >= 1) return "";
    return "usage: editor N [new] (N from 1) | editor await";
  }
  if (c.op == "wait") {
    std::string e = numbers(1, "wait SECONDS");
    if (e.empty() && (d < 0 || d > 36000)) return "wait needs 0 .. 36000 seconds";
    return e;
  }
  if (c.op == "press") {
    if (a.empty() || a.size() > 2) return "usage: press PICTURE [TAG]";
    if (a.size() == 2 && (!integer(a[1], n) || n < INT32_MIN || n > INT32_MAX))
      return "press tag \"" + a[1] + "\" is not an integer (usage: press PICTURE [TAG])";
    return "";
  }
  if (c.op == "size") {
    if (a.size() != 2 || !integer(a[0], n) || n < 100 || n > 8192 || !integer(a[1], n) || n < 100 || n > 8192)
      return "usage: size W H (pixels, 100 .. 8192 each)";
    return "";
  }
  if (c.op == "tap" || c.op == "down" || c.op == "move" || c.op == "up" || c.op == "cancel")
    return numbers(2, "tap|down|move|up|cancel X Y");
  if (c.op == "key") {
    if (a.empty() || a.size() > 2 || !keyNames().count(a[0]) || (a.size() == 2 && (!integer(a[1], n) || n < 1 || n > 1000)))
      return "usage: key LEFT|RIGHT|SPACE|TAB|ESCAPE [TIMES] (TIMES 1 .. 1000, one frame apart)";
    return "";
  }
  if (c.op == "seed") {
    if (a.size() != 1 || !integer(a[0], n) || n < 0 || n > 4294967295LL) return "usage: seed N (0 .. 4294967295)";
    return "";
  }
  if (c.op == "drag") {
    std::string e = numbers(5, "drag X1 Y1 X2 Y2 SECONDS");
    if (e.empty() && (d < 0 || d > 3600)) return "drag needs 0 .. 3600 seconds";
    return e;
  }
  if (c.op == "host") {
    if (a.size() == 2 && a[0] == "video" && (a[1] == "on" || a[1] == "off")) return "";
    if (a.size() == 2 && (a[0] == "reward" || a[0] == "showvideo") && integer(a[1], n) && n >= INT32_MIN &&
        n <= INT32_MAX)
      return "";
    if (a.size() == 2 && a[0] == "answer" && (a[1] == "yes" || a[1] == "no" || a[1] == "ask")) return "";
    return "usage: host video on|off, host reward CODE, host showvideo CODE or host answer yes|no|ask";
  }
  if (c.op == "grant") {
    if (a.empty()) return "usage: grant KIND... (tool kinds 0..3)";
    for (const std::string& s : a)
      if (!integer(s, n) || n < 0 || n > 3) return "grant: \"" + s + "\" is not a tool kind 0..3";
    return "";
  }
  if (c.op == "shot" || c.op == "dump") {
    if (a.size() != 1 || !fileName(a[0]))
      return "usage: " + c.op + " NAME (letters, digits, '_', '-' and '.'; no folders)";
    return "";
  }
  if (c.op == "expect") {
    static const std::set<std::string> ops = {"==", "!=", "<", "<=", ">", ">=", "contains"};
    if (a.size() != 3) return "usage: expect PATH OP VALUE";
    if (!ops.count(a[1])) return "unknown operator \"" + a[1] + "\" (use == != < <= > >= contains)";
    return "";
  }
  return "unknown command \"" + c.op + "\"";
}

}  // namespace

bool readScenarioFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "the scenario " + path + " is a folder, not a script";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the scenario " + path;
    return false;
  }
  text.clear();
  char buf[64 * 1024];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, size_t(in.gcount()));
    if (text.size() > kMaxScenarioBytes) {
      error = "the scenario " + path + " is larger than " + std::to_string(kMaxScenarioBytes >> 20) + " MB; not a script";
      return false;
    }
  }
  if (in.bad()) {
    error = "cannot read the scenario " + path;
    return false;
  }
  return true;
}

// out is reset first. After a failure it holds the commands before the bad line.
bool parseScenario(const std::string& text, const std::string& name, ScenarioScript& out, std::string& error) {
  out = ScenarioScript();
  out.name = name;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool running = false;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string body = trim(stripComment(line));
    if (body.empty()) continue;
    ScenarioCommand c;
    c.line = lineNo;
    std::istringstream words(body);
    words >> c.op;
    if (c.op == "expect") {
      std::string path, op;
      words >> path >> op;
      std::string rest;
      std::getline(words, rest);
      // Empty parts are dropped, so a missing value leaves two arguments and checkArgs answers
      // with the usage text.
      for (const std::string& s : {path, op, trim(rest)})
        if (!s.empty()) c.args.push_back(s);
    } else {
      for (std::string w; words >> w;) c.args.push_back(w);
    }
    std::string why = checkArgs(c);
    // Only profile is tied to the time before the start; clock and host may also come later.
    if (why.empty() && c.op == "profile" && running)
      why = "profile after the program started: put it before the first command that runs it";
    if (!why.empty()) {
      error = name + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    }
    // Mirrors the test in run, so parsing and running agree on when the program starts.
    if (!isSetup(c.op)) running = true;
    out.commands.push_back(std::move(c));
  }
  return true;
}

// The header only declares this type and so needs no rapidjson. shared_ptr keeps the deleter from
// where the object was made, so an incomplete type is enough elsewhere.
struct ScenarioRunner::LastDump {
  rapidjson::Document doc;
  std::string name;
};

// The folder gets a closing slash so that names can simply be appended. An empty folder stays
// empty, which makes the paths relative to the working directory.
ScenarioRunner::ScenarioRunner(ScenarioScript script, std::string outDir, Hooks hooks)
    : script_(std::move(script)), out_(std::move(outDir)), hooks_(std::move(hooks)) {
  if (!out_.empty() && out_.back() != '/') out_ += '/';
}

std::string ScenarioRunner::where(const ScenarioCommand& c) const {
  return script_.name + ":" + std::to_string(c.line) + ": ";
}

// The flag is set before the hook runs, so the hook is called at most once.
void ScenarioRunner::ensureStarted() {
  if (started_) return;
  started_ = true;
  if (hooks_.start) hooks_.start();
}

// The clock moves before the frame is run, so the frame already sees the new time.
void ScenarioRunner::frames(int count) {
  hx::Director* d = hx::Director::getInstance();
  for (int i = 0; i < count; ++i) {
    hx::platform::advanceVirtualTime(d->getAnimationInterval());
    if (hooks_.frame) hooks_.frame();
  }
}

int ScenarioRunner::run() {
  for (const ScenarioCommand& c : script_.commands) {
    if (!isSetup(c.op)) ensureStarted();
    int rc = execute(c);
    if (rc != kPassed) return rc;
    if (hooks_.ran) hooks_.ran(c);
  }
  ensureStarted();
  return kPassed;
}

int ScenarioRunner::execute(const ScenarioCommand& c) {
  const auto& a = c.args;
  auto num = [&](size_t i) { return std::strtod(a[i].c_str(), nullptr); };
  auto point = [&](size_t i) { return hx::Vec2(float(num(i)), float(num(i + 1))); };
  hx::EventDispatcher* events = hx::Director::getInstance()->getEventDispatcher();
  const double fps = 1.0 / hx::Director::getInstance()->getAnimationInterval();

  if (c.op == "profile") {
    auto* store = hx::KeyValueStore::getInstance();
    if (a[1] == "true" || a[1] == "false") store->setBoolForKey(a[0], a[1] == "true");
    else store->setIntegerForKey(a[0], int(std::strtoll(a[1].c_str(), nullptr, 10)));
  } else if (c.op == "clock") {
    hx::platform::setVirtualTime(time_t(std::strtoll(a[0].c_str(), nullptr, 10)));
  } else if (c.op == "level") {
    std::string why = hooks_.level ? hooks_.level(std::atoi(a[0].c_str())) : "starting a level is not available here";
    if (!why.empty()) {
      std::fprintf(stderr, "%slevel %s: %s\n", where(c).c_str(), a[0].c_str(), why.c_str());
      return kScriptError;
    }
  } else if (c.op == "editor") {
    std::string why = hooks_.editor ? hooks_.editor(a) : "the editor is not available here";
    if (!why.empty()) {
      std::fprintf(stderr, "%seditor %s: %s\n", where(c).c_str(), a[0].c_str(), why.c_str());
      return kScriptError;
    }
  } else if (c.op == "wait") {
    frames(int(std::lround(num(0) * fps)));
  } else if (c.op == "tap") {
    events->handleTouchBegan(0, point(0));
    events->handleTouchEnded(0, point(0));
  } else if (c.op == "press") {
    int tag = a.size() == 2 ? std::atoi(a[1].c_str()) : 0;
    PressTarget t = findPressTarget(a[0], a.size() == 2 ? &tag : nullptr);
    if (!t.found) {
      std::fprintf(stderr, "%spress %s%s: no visible, touchable node on screen shows %s\n", where(c).c_str(),
                   a[0].c_str(), a.size() == 2 ? (" " + a[1]).c_str() : "", a[0].c_str());
      return kCheckFailed;
    }
    hx::logInfo(kTag, where(c) + "press " + a[0] + ": " + t.kind + " at (" + std::to_string(std::lround(t.point.x)) + ", " +
                          std::to_string(std::lround(t.point.y)) + ")");
    events->handleTouchBegan(0, t.point);
    events->handleTouchEnded(0, t.point);
  } else if (c.op == "down") {
    events->handleTouchBegan(0, point(0));
  } else if (c.op == "move") {
    events->handleTouchMoved(0, point(0));
  } else if (c.op == "up") {
    events->handleTouchEnded(0, point(0));
  } else if (c.op == "cancel") {
    events->handleTouchCancelled(0, point(0));
  } else if (c.op == "key") {
    const int times = a.size() == 2 ? std::atoi(a[1].c_str()) : 1;
    for (int i = 0; i < times; ++i) {
      if (i > 0) frames(1);
      std::string why = hooks_.key ? hooks_.key(a[0]) : "keys are not available here";
      if (!why.empty()) {
        std::fprintf(stderr, "%skey %s: %s\n", where(c).c_str(), a[0].c_str(), why.c_str());
        return kScriptError;
      }
    }
  } else if (c.op == "size") {
    if (!hooks_.size) {
      std::fprintf(stderr, "%ssize: the frame cannot be resized here\n", where(c).c_str());
      return kScriptError;
    }
    hooks_.size(std::atoi(a[0].c_str()), std::atoi(a[1].c_str()));
  } else if (c.op == "seed") {
    const auto seed = unsigned(std::strtoull(a[0].c_str(), nullptr, 10));
    hx::platform::srand(seed);
    hx::platform::seedRandomEngine(seed);
  } else if (c.op == "drag") {
    hx::Vec2 from = point(0), to = point(2);
    int n = std::max(1, int(std::lround(num(4) * fps)));
    events->handleTouchBegan(0, from);
    for (int i = 1; i <= n; ++i) {
      frames(1);
      events->handleTouchMoved(0, from + (to - from) * (float(i) / float(n)));
    }
    events->handleTouchEnded(0, to);
  } else if (c.op == "host") {
    if (!hooks_.host) {
      hx::logInfo(kTag, where(c) + "host " + a[0] + " " + a[1] + ": no host to tell; skipped");
    } else if (std::string why = hooks_.host(a); !why.empty()) {
      std::fprintf(stderr, "%shost %s %s: %s\n", where(c).c_str(), a[0].c_str(), a[1].c_str(), why.c_str());
      return kScriptError;
    }
  } else if (c.op == "grant") {
    std::vector<int> kinds;
    for (const std::string& s : a) kinds.push_back(std::atoi(s.c_str()));
    if (!hooks_.grant) {
      std::fprintf(stderr, "%sgrant: boosters cannot be granted here\n", where(c).c_str());
      return kScriptError;
    }
    hooks_.grant(kinds);
  } else if (c.op == "shot") {
    std::string path = out_ + a[0] + ".png";
    if (!hooks_.shot || !hooks_.shot(path)) {
      std::fprintf(stderr, "%sshot %s: cannot write %s\n", where(c).c_str(), a[0].c_str(), path.c_str());
      return kScriptError;
    }
  } else if (c.op == "dump") {
    auto d = std::make_shared<LastDump>();
    d->doc = makeDump();
    d->name = a[0];
    std::string path = out_ + a[0] + ".json";
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << dumpToJson(d->doc);
    if (!f.good()) {
      std::fprintf(stderr, "%sdump %s: cannot write %s\n", where(c).c_str(), a[0].c_str(), path.c_str());
      return kScriptError;
    }
    last_ = std::move(d);
  } else if (c.op == "expect") {
    if (!last_) {
      std::fprintf(stderr, "%sexpect before any dump: add a dump line first\n", where(c).c_str());
      return kScriptError;
    }
    CheckResult r = checkDump(last_->doc, a[0], a[1], a[2]);
    if (!r.ok) {
      std::fprintf(stderr, "%sexpect %s %s %s failed on dump \"%s\": %s\n", where(c).c_str(), a[0].c_str(),
                   a[1].c_str(), a[2].c_str(), last_->name.c_str(),
                   r.error.empty() ? ("found " + r.actual).c_str() : r.error.c_str());
      return kCheckFailed;
    }
  }
  return kPassed;
}

}  // namespace hexpop
