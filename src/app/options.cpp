#include "app/options.h"

#include <cerrno>
#include <cstdlib>

namespace hexpop {
namespace {

// Accepts a whole decimal number from lo to hi, both included. out may be overwritten even when
// the result is false, so callers use it only on success.
bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
  // strtoll would read an empty string as 0 with nothing left over, which would pass wherever 0 is
  // in range.
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old error would otherwise reject a
  // good number.
  errno = 0;
  out = std::strtoll(s.c_str(), &end, 10);
  // The end test refuses trailing text: "12x" stops at the x, and "abc" stops at its first letter.
  return end && *end == '\0' && errno == 0 && out >= lo && out <= hi;
}

// Splits at the first x: "1080x2340" gives 1080 and 2340, while "10x20x30" fails because "20x30"
// is no number. w and h change only when both halves are valid.
bool parseSize(const std::string& s, int& w, int& h) {
  size_t x = s.find_first_of("xX");
  long long a = 0, b = 0;
  if (x == std::string::npos || !parseInt(s.substr(0, x), 1, 16384, a) || !parseInt(s.substr(x + 1), 1, 16384, b))
    return false;
  w = int(a);
  h = int(b);
  return true;
}

}  // namespace

const char* usageText() {
  return "usage: hexpop [options]\n"
         "  --size WxH         window pixels (default 500x1000), e.g. 1080x2340\n"
         "  --data-dir DIR     folder of the profile store (default $XDG_DATA_HOME/hexpop)\n"
         "  --offscreen        draw into memory; needs no display\n"
         "  --scenario FILE    run a scenario script on the virtual clock and exit\n"
         "  --out DIR          where a scenario writes its shots and dumps (required with --scenario)\n"
         "  --seed N           seed both random sources\n"
         "  --assets DIR       search DIR for assets before the built-in asset root\n"
         "  --level N          start in level N\n"
         "  --gallery          show every picture, particle effect and sound of the asset root\n"
         "  --editor           the level editor, on level N with --level N (else an empty level 1)\n"
         "  --editor-out DIR   where the editor saves config/levelN.json (default the data folder)\n"
         "  --no-video         the desktop host has no rewarded video ready\n"
         "  --record FILE      write what the player does as a scenario that replays the game\n"
         "  --force            let --record replace a file that exists\n"
         "  --renderer R       software or gpu (default: gpu in a window unless the only OpenGL\n"
         "                     runs on the CPU; offscreen is always software)\n"
         "  --check-redraw     offscreen: draw every frame in changed regions only and check each\n"
         "                     against a whole redraw (exit code 1 on a difference)\n"
         "  --help             this text\n"
         "exit codes: 0 fine, 1 a scenario check failed, 2 bad options, no display or a bad scenario\n";
}

bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
  o = Options();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    // --name=value as well as --name value.
    size_t eq = arg.find('=');
    bool inlineValue = arg.rfind("--", 0) == 0 && eq != std::string::npos;
    if (inlineValue) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    auto takeValue = [&](std::string& into) {
      if (inlineValue) {
        into = value;
      } else if (i + 1 < argc) {
        into = argv[++i];
      } else {
        error = arg + " needs a value";
        return false;
      }
      if (into.empty()) {
        error = arg + " needs a non-empty value";
        return false;
      }
      return true;
    };
    auto noValue = [&]() {
      if (inlineValue) error = arg + " takes no value";
      return !inlineValue;
    };
    long long n = 0;
    if (arg == "--help" || arg == "-h") {
      if (!noValue()) return false;
      o.help = true;
    } else if (arg == "--size") {
      if (!takeValue(value)) return false;
      if (!parseSize(value, o.width, o.height)) {
        error = "--size \"" + value + "\": expected WxH with both from 1 to 16384, e.g. 1080x2340";
        return false;
      }
      o.sizeGiven = true;
    } else if (arg == "--data-dir") {
      if (!takeValue(o.dataDir)) return false;
    } else if (arg == "--offscreen") {
      if (!noValue()) return false;
      o.offscreen = true;
    } else if (arg == "--scenario") {
      if (!takeValue(o.scenario)) return false;
    } else if (arg == "--out") {
      if (!takeValue(o.outDir)) return false;
    } else if (arg == "--seed") {
      if (!takeValue(value)) return false;
      if (!parseInt(value, 0, 4294967295LL, n)) {
        error = "--seed \"" + value + "\": expected a whole number from 0 to 4294967295";
        return false;
      }
      o.seed = unsigned(n);
    } else if (arg == "--assets") {
      if (!takeValue(o.assetsDir)) return false;
    } else if (arg == "--level") {
      if (!takeValue(value)) return false;
      if (!parseInt(value, 1, 100000, n)) {
        error = "--level \"" + value + "\": expected a level number from 1";
        return false;
      }
      o.level = int(n);
    } else if (arg == "--gallery") {
      if (!noValue()) return false;
      o.gallery = true;
    } else if (arg == "--editor") {
      if (!noValue()) return false;
      o.editor = true;
    } else if (arg == "--editor-out") {
      if (!takeValue(o.editorOut)) return false;
    } else if (arg == "--record") {
      if (!takeValue(o.recordFile)) return false;
    } else if (arg == "--force") {
      if (!noValue()) return false;
      o.force = true;
    } else if (arg == "--renderer") {
      if (!takeValue(o.renderer)) return false;
      if (o.renderer != "software" && o.renderer != "gpu") {
        error = "--renderer \"" + o.renderer + "\": expected software or gpu";
        return false;
      }
    } else if (arg == "--no-video") {
      if (!noValue()) return false;
      o.noVideo = true;
    } else if (arg == "--check-redraw") {
      if (!noValue()) return false;
      o.checkRedraw = true;
    } else {
      error = "unknown option \"" + std::string(argv[i]) + "\"";
      return false;
    }
  }
  if (!o.scenario.empty() && o.outDir.empty()) {
    error = "--scenario needs --out DIR for its shots and dumps";
    return false;
  }
  if (o.offscreen && o.renderer == "gpu") {
    error = "--renderer gpu needs a window; offscreen frames are drawn in software";
    return false;
  }
  if (o.scenario.empty() && !o.outDir.empty() && !o.offscreen) {
    error = "--out is for --scenario (or --offscreen)";
    return false;
  }
  return true;
}

}  // namespace hexpop
