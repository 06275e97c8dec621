// The bot's player models: the named ones, the misses drawn from the seed, and the property the
// level calibration rests on — a game given more shots plays the same shots, so one game with
// unlimited shots tells how many shots it needed.
#include <gtest/gtest.h>

#include <cmath>

#include "bot_game.h"
#include "player_model.h"

namespace hexpop::testing {
namespace {

TEST(BotPlayerTest, NamedModels) {
  struct Case {
    const char* name;
    bool known;
    bot::PlayerModel::Choice choice;
    double aim, bank;
  } const cases[] = {
      {"perfect", true, bot::PlayerModel::Choice::Exact, 0, 0},
      {"careful", true, bot::PlayerModel::Choice::Safest, 1, 3},
      {"casual", true, bot::PlayerModel::Choice::MiddleOfWindow, 1, 3},
      {"Careful", false, {}, 0, 0},
      {"", false, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = bot::PlayerModel::named(c.name);
    // Lookup is by exact spelling, so "Careful" and the empty name must give no model. Those rows
    // stop at the continue below, before the empty optional is dereferenced.
    ASSERT_EQ(m.has_value(), c.known);
    if (!m) continue;
    EXPECT_EQ(m->choice, c.choice);
    EXPECT_EQ(m->aimError, c.aim);
    EXPECT_EQ(m->bankError, c.bank);
    EXPECT_TRUE(m->blindBanks);
  }
}

TEST(BotPlayerTest, MissesComeFromTheSeedAndStayWithinTheCut) {
  // Two generators share seed 7 and must agree draw for draw; the one seeded 8 must part from them
  // at least once.
  bot::AimNoise a(7), b(7), c(8);
  double sum = 0, squares = 0;
  bool differs = false;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    const double x = a.miss(3);
    EXPECT_EQ(x, b.miss(3));
    // Once a difference is found the short circuit stops drawing from c, which is harmless because
    // c is used nowhere else.
    differs = differs || x != c.miss(3);
    EXPECT_LE(std::fabs(x), 3 * bot::kMissCut);
    sum += x;
    squares += x * x;
  }
  EXPECT_TRUE(differs);
  // With a spread near 3, the mean of 4000 draws strays by about 3 / sqrt(4000) = 0.05, so 0.2
  // leaves ample room.
  EXPECT_NEAR(sum / kDraws, 0, 0.2);
  EXPECT_NEAR(std::sqrt(squares / kDraws), 3, 0.2);
  EXPECT_EQ(a.miss(0), 0);
}

TEST(BotPlayerTest, MoreShotsPlayTheSameGame) {
  bot::BotWorld world(HEXPOP_RES_DIR);
  const auto careful = *bot::PlayerModel::named("careful");
  for (int seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const bot::GameResult open = world.play(45, std::uint64_t(seed), 400, careful);
    // The replays below take their shot limits from this game's shotsNeeded, so it has to be a
    // win.
    ASSERT_TRUE(open.won);
    const bot::GameResult again = world.play(45, std::uint64_t(seed), 400, careful);
    EXPECT_EQ(again.shotsFired, open.shotsFired);
    EXPECT_EQ(again.score, open.score);
    const bot::GameResult enough = world.play(45, std::uint64_t(seed), open.shotsNeeded, careful);
    EXPECT_TRUE(enough.won);
    EXPECT_EQ(enough.shotsFired, open.shotsFired);
    // One shot under the need must lose, which shows shotsNeeded is the exact minimum and not just
    // a sufficient number.
    const bot::GameResult short_ = world.play(45, std::uint64_t(seed), open.shotsNeeded - 1, careful);
    EXPECT_FALSE(short_.won);
  }
}

}  // namespace
}  // namespace hexpop::testing
