// The bot plays a sample of the levels through the real game, five seeds each: breathers, normal
// levels, ends of a ten, hard levels and the finale. The perfect player must win at least four
// games of five on every one (its bar is 90 %), and the careful player must find the breathers far
// easier than the ends of a ten and the hard levels. The full run (all 400 levels, 20 seeds, three
// players) is scripts/levels, which also rewrites docs/levels.md.
#include <gtest/gtest.h>

#include <string>

#include "bot_game.h"

namespace hexpop::testing {
namespace {

constexpr int kSeeds = 5;

enum class Slot { Breather, Normal, Harder };
struct Sample {
  int level;
  Slot slot;
};
// Harder: the ends of a ten (150, 400: the finale) and hard levels (122, 222, 396).
constexpr Sample kSamples[] = {{101, Slot::Breather}, {201, Slot::Breather}, {301, Slot::Breather},
                               {45, Slot::Normal},    {333, Slot::Normal},   {122, Slot::Harder},
                               {150, Slot::Harder},   {222, Slot::Harder},   {396, Slot::Harder},
                               {400, Slot::Harder}};

TEST(BotSampleTest, PerfectWinsAndTheCurveShows) {
  bot::BotWorld world(HEXPOP_RES_DIR);
  const bot::PlayerModel perfect = *bot::PlayerModel::named("perfect");
  const bot::PlayerModel careful = *bot::PlayerModel::named("careful");
  int breatherWins = 0, breatherGames = 0, harderWins = 0, harderGames = 0;
  for (const Sample& s : kSamples) {
    SCOPED_TRACE("level " + std::to_string(s.level));
    int wins = 0;
    std::string games;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      const bot::GameResult r = world.play(s.level, std::uint64_t(seed), 0, perfect);
      ASSERT_TRUE(r.note.empty()) << "seed " << seed << ": " << r.note;
      wins += r.won;
      games += " seed " + std::to_string(seed) + (r.won ? " won " : " lost ") + std::to_string(r.shotsFired) + "/" +
               std::to_string(r.shotsGiven) + ";";
      if (r.won) {
        EXPECT_GE(r.stars, 1);
        EXPECT_LE(r.stars, 3);
        EXPECT_LE(r.shotsNeeded, r.shotsGiven);
      }
      const bot::GameResult c = world.play(s.level, std::uint64_t(seed), 0, careful);
      ASSERT_TRUE(c.note.empty()) << "seed " << seed << ": " << c.note;
      if (s.slot == Slot::Breather) breatherWins += c.won, ++breatherGames;
      if (s.slot == Slot::Harder) harderWins += c.won, ++harderGames;
    }
    EXPECT_GE(wins, kSeeds - 1) << "the perfect player:" << games;
  }
  const double breathers = double(breatherWins) / breatherGames, harder = double(harderWins) / harderGames;
  EXPECT_GE(breathers - harder, 0.2) << "careful: breathers " << breathers << ", ends of a ten and hard levels " << harder;
}

}  // namespace
}  // namespace hexpop::testing
