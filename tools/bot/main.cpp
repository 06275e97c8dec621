// hexpop-bot plays levels through the real game, headless, as fast as the machine allows; see
// --help for the options and the lines it prints. Other tools (the level report, the editor) run it
// and read those lines: their form is a contract.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bot_game.h"
#include "player_model.h"

namespace {

// Printed by --help on stdout and by usage() on stderr. It states the output lines and exit codes
// that main produces below, so the two must change together.
const char kHelp[] =
    "usage: hexpop-bot (--level N | --all | --from N --to M) [options]\n"
    "\n"
    "Plays levels through the real game on the null backend, one game per seed, and prints a line per\n"
    "game and a summary line at the end.\n"
    "\n"
    "Which levels and games:\n"
    "  --level N         play level N (1-400)\n"
    "  --all             play every level\n"
    "  --from N --to M   play levels N to M\n"
    "  --seeds K         games per level, one per seed (default 1)\n"
    "  --first-seed S    the first seed (default 1); games use seeds S .. S+K-1\n"
    "  --shots N         start every game with N shots instead of the level's (how many it needs)\n"
    "  --res DIR         the asset root (default: the build's)\n"
    "  --levels DIR      a folder whose config/levelN.json files stand in front of the asset root's\n"
    "\n"
    "Who plays (the miss of every shot is drawn from the seed: a run is reproducible):\n"
    "  --player NAME     perfect (default): aims to the degree at the best landing;\n"
    "                    careful: aims with 1 degree of error, 3 on a bank shot whose landing the\n"
    "                      short aiming line does not show, and takes the safest good shot under it;\n"
    "                    casual: the same errors, aiming at the middle of the best landing's window\n"
    "                      without weighing the risk\n"
    "  --aim-error DEG   the spread (one standard deviation, cut at 2.5) of every aim\n"
    "  --bank-error DEG  the same for a bank shot whose landing the aiming line does not show\n"
    "  --no-blind-banks  never take a bank shot whose landing the aiming line does not show\n"
    "                    (these three change the chosen player's knobs; give them after --player)\n"
    "\n"
    "Output:\n"
    "  --summary         one line per level instead of one per game\n"
    "  --help            this text\n"
    "\n"
    "Per game: level N seed S won|lost shots U/T left L need X stars K score P sim Gs wall Ws [note]\n"
    "  U shots fired of T given, L left at the end, X the fewest starting shots this game would\n"
    "  have been won with (won games), K stars, P score; a note says why a game had no result.\n"
    "Last line: summary: won W of K three-star T median-shots M\n"
    "  over every game of the run; T of the W won games earned three stars; M the median of the\n"
    "  shots the won games fired (0 when none was won).\n"
    "\n"
    "Exit code: 0; 3 when the perfect player won a level in fewer than nine games of ten; 2 for a\n"
    "bad option; 1 when a level is missing. HEXPOP_BOT_TRACE=1 prints each shot's plan on stderr.\n";

// Goes to stderr, so a bad option puts no stray text among the result lines that other tools read
// from stdout.
void usage() { std::fprintf(stderr, "%s", kHelp); }

// Accepts a decimal number only when it fills the whole argument: "12x" fails because end stops at
// the x, and "" fails because end never moves past s. out is overwritten even when the result is
// false.
bool toInt(const char* s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s, &end, 10);
  return end && *end == '\0' && end != s;
}

// Takes the whole argument, as toInt does, and also keeps to 0-45 with both ends included. "nan"
// is refused too, since its comparisons are false.
bool toDouble(const char* s, double& out) {
  char* end = nullptr;
  out = std::strtod(s, &end);
  return end && *end == '\0' && end != s && out >= 0 && out <= 45;
}

}  // namespace

int main(int argc, char** argv) {
  long long first = 0, last = 0, seeds = 1, firstSeed = 1, shots = 0;
  bool summary = false;
  std::string res = HEXPOP_RES_DIR, levels, playerName = "perfect";
  hexpop::bot::PlayerModel player;
  for (int i = 1; i < argc; ++i) {
    // Reads the argument after the option and steps i past it, so the loop does not take the
    // number for an option. A missing or malformed number ends the program with code 2.
    auto value = [&](long long& out) {
      if (i + 1 >= argc || !toInt(argv[i + 1], out)) {
        usage();
        std::exit(2);
      }
      ++i;
    };
    auto degrees = [&](double& out) {
      if (i + 1 >= argc || !toDouble(argv[i + 1], out)) {
        std::fprintf(stderr, "hexpop-bot: %s wants degrees from 0 to 45\n", argv[i]);
        std::exit(2);
      }
      ++i;
    };
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::printf("%s", kHelp);
      return 0;
    }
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
    else if (!std::strcmp(argv[i], "--player") && i + 1 < argc) {
      playerName = argv[++i];
      const auto named = hexpop::bot::PlayerModel::named(playerName);
      if (!named) {
        std::fprintf(stderr, "hexpop-bot: no player \"%s\" (perfect, careful or casual)\n", playerName.c_str());
        return 2;
      }
      // Replaces the whole model, so error or blind-bank knobs given earlier on the command line
      // are lost; those given later change this player.
      player = *named;
    } else if (!std::strcmp(argv[i], "--aim-error")) degrees(player.aimError);
    else if (!std::strcmp(argv[i], "--bank-error")) degrees(player.bankError);
    else if (!std::strcmp(argv[i], "--no-blind-banks")) player.blindBanks = false;
    else {
      // Also reached when --res, --levels or --player comes last with no value, because their
      // tests need a following argument.
      usage();
      return 2;
    }
  }
  // first and last start at 0, so a run that names no level stops here, as does --from without
  // --to. shots may stay 0, which leaves the level's own count in force.
  if (first < 1 || last < first || last > 400 || seeds < 1 || shots < 0) {
    usage();
    return 2;
  }
  // An error given to the perfect player makes it weigh its misses as the careful one does.
  if (player.choice == hexpop::bot::PlayerModel::Choice::Exact && player.hasError())
    player.choice = hexpop::bot::PlayerModel::Choice::Safest;
  // The win bar holds only for the unaltered perfect player. The name is tested as well because
  // "--player casual --aim-error 0 --bank-error 0" has no error either, yet is not held to it.
  const bool barApplies = playerName == "perfect" && !player.hasError() && player.blindBanks;
  hexpop::bot::BotWorld world(res, levels);
  int failures = 0, allWins = 0, allGames = 0, threeStar = 0;
  std::vector<int> wonShots;
  for (long long level = first; level <= last; ++level) {
    int wins = 0, spare = 0, starSum = 0, worstNeed = 0;
    // With --first-seed 5 --seeds 3 each level is played with seeds 5, 6 and 7.
    for (long long s = firstSeed; s < firstSeed + seeds; ++s) {
      const auto t0 = std::chrono::steady_clock::now();
      const hexpop::bot::GameResult r = world.play(int(level), std::uint64_t(s), int(shots), player);
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      // This note is the one result that ends the run: code 1 and no summary line, though lines
      // already printed stand. Games with other notes are counted and printed like the rest.
      if (!r.note.empty() && r.note == "no level") {
        std::fprintf(stderr, "hexpop-bot: level %lld is not in the catalogue of %s\n", level, res.c_str());
        return 1;
      }
      wins += r.won;
      ++allGames;
      if (r.won) {
        spare += r.shotsLeft;
        starSum += r.stars;
        worstNeed = std::max(worstNeed, r.shotsNeeded);
        threeStar += r.stars == 3;
        wonShots.push_back(r.shotsFired);
      }
      // The report tool reads this line with sscanf and needs all nine fields from level to score;
      // it silently skips a line whose words or order differ. What follows the score is free for
      // it.
      if (!summary)
        std::printf("level %lld seed %lld %s shots %d/%d left %d need %d stars %d score %d sim %.1fs wall %.3fs%s%s\n", level, s,
                    r.won ? "won" : "lost", r.shotsFired, r.shotsGiven, r.shotsLeft, r.shotsNeeded, r.stars, r.score,
                    r.simSeconds, wall, r.note.empty() ? "" : " ", r.note.c_str());
      // Output to a pipe is held back in blocks, so the flush lets a reading tool follow a long
      // run game by game.
      std::fflush(stdout);
    }
    allWins += wins;
    // Tests for under 90 % in whole numbers, free of rounding: of 20 games, 18 wins give 180
    // against 180 and pass, 17 give 170 and count as a failure.
    if (wins * 10 < seeds * 9) ++failures;
    // The averages are over won games only, with 0.0 in place of a division by zero when there
    // were none.
    if (summary)
      std::printf("level %lld won %d/%lld spare %.1f stars %.2f worst-need %d\n", level, wins, seeds,
                  wins ? double(spare) / wins : 0.0, wins ? double(starSum) / wins : 0.0, worstNeed);
  }
  int median = 0;
  if (!wonShots.empty()) {
    // Only the middle element has to be in its sorted place, so a full sort is not needed. An even
    // count takes the upper middle: 10, 12, 14, 20 gives index 2, so 14.
    std::nth_element(wonShots.begin(), wonShots.begin() + long(wonShots.size() / 2), wonShots.end());
    median = wonShots[wonShots.size() / 2];
  }
  std::printf("summary: won %d of %d three-star %d median-shots %d\n", allWins, allGames, threeStar, median);
  // One level under the bar is enough for code 3; for other players the failures are counted but
  // ignored.
  return failures && barApplies ? 3 : 0;
}
