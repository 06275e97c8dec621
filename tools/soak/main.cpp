// hexpop-soak: plays levels one after another in one process on one profile, each with one seed,
// with boosters, continues and the shop used now and then, and prints a line per level and the
// resident memory as it goes. Exit status 1 when a level got stuck or could not be opened.
//
//   hexpop-soak [--from N] [--to M] [--sample K] [--repeat R] [--seed S] [--storm] [--levels DIR] [--res DIR]
//
// --sample K plays K levels spread evenly over the playable ones instead of every level;
// --repeat R plays the chosen levels R times over (a cache fills once, a leak grows with R);
// --storm fires the host's callbacks at random during play (the exit confirmation ends a level's run);
// --levels DIR puts a folder with its own config/ (level files) in front of the assets.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "frame/game_helper.h"

#include "soak/level_player.h"
#include "soak/soak_world.h"

using namespace hexpop::soak;

namespace {

// --storm: the host's callbacks at random between the steps of every level (any reward code, known
// or not, and the signals); now and then the exit confirmation, which ends that level's run.
void stormStep(LevelPlayer& p, std::mt19937_64& rng, int& fired) {
  std::uniform_real_distribution<double> u(0, 1);
  if (u(rng) < 0.1) {
    ++fired;
    switch (rng() % 6) {
      case 0: case 1: hexpop::native::getReward(int(rng() % 30)); break;
      case 2: hexpop::native::initShiPinSuccess(); break;
      case 3: hexpop::native::appResume(); break;
      case 4: hexpop::native::userRated(); break;
      default: hexpop::native::setPackageName(rng() % 2 ? "com.hexpop.game" : ""); break;
    }
  }
  if (u(rng) < 0.0005) {
    hexpop::native::sureExitGame();
    if (rng() % 2) hexpop::native::sureExitGame();
    p.stop();
  }
}

}  // namespace

int main(int argc, char** argv) {
  int from = 1, to = 1 << 30, sample = 0, repeat = 1;
  bool storm = false;
  unsigned long long seed = 1;
  std::string res = HEXPOP_RES_DIR, overlay;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--from" && v) from = std::atoi(argv[++i]);
    else if (a == "--to" && v) to = std::atoi(argv[++i]);
    else if (a == "--sample" && v) sample = std::atoi(argv[++i]);
    else if (a == "--storm") storm = true;
    else if (a == "--repeat" && v) repeat = std::atoi(argv[++i]);
    else if (a == "--seed" && v) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--levels" && v) overlay = argv[++i];
    else if (a == "--res" && v) res = argv[++i];
    else {
      std::fprintf(stderr, "hexpop-soak: unknown option %s\n", a.c_str());
      return 2;
    }
  }

  SoakWorld world(res, overlay);
  world.freshPlayer(seed);
  std::vector<int> levels;
  for (int level : world.playableLevels())
    if (level >= from && level <= to) levels.push_back(level);
  if (sample > 0 && sample < int(levels.size())) {
    std::vector<int> picked;
    for (int i = 0; i < sample; ++i) picked.push_back(levels[size_t(i) * levels.size() / size_t(sample)]);
    levels = picked;
  }
  if (repeat > 1) {
    const std::vector<int> once = levels;
    for (int r = 1; r < repeat; ++r) levels.insert(levels.end(), once.begin(), once.end());
  }
  if (levels.empty()) {
    std::fprintf(stderr, "hexpop-soak: no playable level in %d..%d\n", from, to);
    return 1;
  }

  const long rssStart = residentKiB();
  long rssAfterFirst = 0;
  std::mt19937_64 stormRng(seed);
  int fired = 0, exits = 0;
  int quit = 0;
  int won = 0, lost = 0, bad = 0, boosters = 0, continues = 0, purchases = 0, shots = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const int level = levels[i];
    // Options by the game's place in the run, so that a sample mixes them as the full run does.
    const int k = int(i);
    PlayOptions options;
    options.boosters = k % 2 == 0;
    options.continues = true;
    options.goldContinues = k % 3 != 2;
    options.pauses = k % 4 == 1;
    options.quits = k % 8 == 5;
    options.planner = k % 4 != 3;  // a plain aim now and then: more continue offers and lost levels
    LevelPlayer player(world.host(), seed * 1000003ULL + unsigned(level), options);
    world.nextLevel(seed * 7919ULL + unsigned(level));
    if (storm) player.setStepHook([&](LevelPlayer& p) { stormStep(p, stormRng, fired); });
    const LevelOutcome o = player.play(level);
    exits += o.stopped;
    won += o.won;
    lost += o.lost;
    quit += o.quit;
    boosters += o.boostersUsed;
    continues += o.continues;
    purchases += o.shopPurchases;
    shots += o.shots;
    const bool ok = o.opened && (o.won || o.lost || o.quit || o.stopped) && o.note.empty();
    bad += !ok;
    std::printf("level %3d %-5s shots %3d boosters %d continues %d shop %d game %.0f s%s%s\n", level,
                o.won ? "won" : o.lost ? "lost" : o.quit ? "quit" : "-", o.shots, o.boostersUsed, o.continues, o.shopPurchases,
                o.seconds, o.note.empty() ? "" : " ", o.note.c_str());
    if (i == 0) rssAfterFirst = residentKiB();
    if ((i + 1) % 50 == 0) std::printf("rss after %zu levels: %ld KiB\n", i + 1, residentKiB());
    std::fflush(stdout);
  }
  const long rssEnd = residentKiB();
  if (storm) std::printf("storm: %d host callbacks, %d runs ended by the exit confirmation\n", fired, exits);
  std::printf("soak: %zu levels, %d won, %d lost, %d left from the settings strip, %d without a result; %d shots, %d boosters, %d continues, "
              "%d shop purchases\n",
              levels.size(), won, lost, quit, bad, shots, boosters, continues, purchases);
  std::printf("rss: start %ld KiB, after the first level %ld KiB, end %ld KiB\n", rssStart, rssAfterFirst, rssEnd);
  return bad ? 1 : 0;
}
