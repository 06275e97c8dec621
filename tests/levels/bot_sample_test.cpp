// The bot plays a sample of the levels, every 20th with seeds 1-5, through the real game; each must
// be won in at least 90 % of its games. The full run (all 400 levels, 20 seeds) is scripts/levels,
// which also rewrites docs/levels.md.
#include <gtest/gtest.h>

#include <string>

#include "bot_game.h"

namespace hexpop::testing {
namespace {

constexpr int kSeeds = 5;

class BotSampleTest : public ::testing::TestWithParam<int> {};

TEST_P(BotSampleTest, WonInNineGamesOutOfTen) {
  const int level = GetParam();
  bot::BotWorld world(HEXPOP_RES_DIR);
  int wins = 0;
  std::string games;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const bot::GameResult r = world.play(level, std::uint64_t(seed));
    ASSERT_TRUE(r.note.empty()) << "seed " << seed << ": " << r.note;
    wins += r.won;
    games += " seed " + std::to_string(seed) + (r.won ? " won" : " lost") + " " + std::to_string(r.shotsFired) + "/" +
             std::to_string(r.shotsGiven) + ";";
    if (r.won) {
      EXPECT_GE(r.shotsLeft, 0);
      EXPECT_GE(r.stars, 1);
      EXPECT_LE(r.stars, 3);
    }
  }
  EXPECT_GE(wins * 10, kSeeds * 9) << "level " << level << ":" << games;
}

INSTANTIATE_TEST_SUITE_P(EveryTwentieth, BotSampleTest, ::testing::Range(20, 401, 20),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

}  // namespace
}  // namespace hexpop::testing
