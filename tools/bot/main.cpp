// hexpop-bot plays levels through the real game, headless, as fast as the machine allows.
//   hexpop-bot --level N --seeds K [--first-seed S]   one line per seed
//   hexpop-bot --all [--seeds K] [--first-seed S]     every level
// Further options: --res DIR (asset root), --levels DIR (level files standing in front of it), --shots N (start with N shots instead of the level's: how
// many a level needs), --summary (one line per level instead of per seed). The exit code is 3 when a
// level was won in fewer than nine games of ten. HEXPOP_BOT_TRACE=1 in the environment prints each
// shot's plan and landing and the board at the end on stderr.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bot_game.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: hexpop-bot (--level N | --all | --from N --to M) [--seeds K] [--first-seed S] [--res DIR]\n"
               "                  [--levels DIR] [--shots N] [--summary]\n");
}

bool toInt(const char* s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s, &end, 10);
  return end && *end == '\0' && end != s;
}

}  // namespace

int main(int argc, char** argv) {
  long long first = 0, last = 0, seeds = 1, firstSeed = 1, shots = 0;
  bool summary = false;
  std::string res = HEXPOP_RES_DIR, levels;
  for (int i = 1; i < argc; ++i) {
    auto value = [&](long long& out) {
      if (i + 1 >= argc || !toInt(argv[i + 1], out)) {
        usage();
        std::exit(2);
      }
      ++i;
    };
    if (!std::strcmp(argv[i], "--level")) {
      value(first);
      last = first;
    } else if (!std::strcmp(argv[i], "--from")) value(first);
    else if (!std::strcmp(argv[i], "--to")) value(last);
    else if (!std::strcmp(argv[i], "--all")) first = 1, last = 400;
    else if (!std::strcmp(argv[i], "--seeds")) value(seeds);
    else if (!std::strcmp(argv[i], "--first-seed")) value(firstSeed);
    else if (!std::strcmp(argv[i], "--shots")) value(shots);
    else if (!std::strcmp(argv[i], "--summary")) summary = true;
    else if (!std::strcmp(argv[i], "--res") && i + 1 < argc) res = argv[++i];
    else if (!std::strcmp(argv[i], "--levels") && i + 1 < argc) levels = argv[++i];
    else {
      usage();
      return 2;
    }
  }
  if (first < 1 || last < first || last > 400 || seeds < 1) {
    usage();
    return 2;
  }
  hexpop::bot::BotWorld world(res, levels);
  int failures = 0;
  for (long long level = first; level <= last; ++level) {
    int wins = 0, spare = 0, starSum = 0, worstNeed = 0;
    for (long long s = firstSeed; s < firstSeed + seeds; ++s) {
      const auto t0 = std::chrono::steady_clock::now();
      const hexpop::bot::GameResult r = world.play(int(level), std::uint64_t(s), int(shots));
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (!r.note.empty() && r.note == "no level") {
        std::fprintf(stderr, "hexpop-bot: level %lld is not in the catalogue of %s\n", level, res.c_str());
        return 1;
      }
      wins += r.won;
      if (r.won) {
        spare += r.shotsLeft;
        starSum += r.stars;
        worstNeed = std::max(worstNeed, r.shotsNeeded);
      }
      if (!summary)
        std::printf("level %lld seed %lld %s shots %d/%d left %d need %d stars %d score %d sim %.1fs wall %.3fs%s%s\n", level, s,
                    r.won ? "won" : "lost", r.shotsFired, r.shotsGiven, r.shotsLeft, r.shotsNeeded, r.stars, r.score,
                    r.simSeconds, wall, r.note.empty() ? "" : " ", r.note.c_str());
      std::fflush(stdout);
    }
    if (wins * 10 < seeds * 9) ++failures;
    if (summary)
      std::printf("level %lld won %d/%lld spare %.1f stars %.2f worst-need %d\n", level, wins, seeds,
                  wins ? double(spare) / wins : 0.0, wins ? double(starSum) / wins : 0.0, worstNeed);
  }
  return failures ? 3 : 0;
}
