// A sample of the soak: twenty levels spread over the playable ones, one process, one profile, with
// boosters, continues, the shop and the settings strip in use. Every level must reach its end screen and leave it; the
// sample as a whole must have used each of the things the soak is there to exercise.
#include <gtest/gtest.h>

#include <vector>

#include "frame/global_parameter.h"
#include "soak/level_player.h"
#include "soak/soak_world.h"

namespace hexpop::soak {
namespace {

TEST(SoakSample, TwentyLevelsEachReachAnEndOnOneProfile) {
  SoakWorld world(HEXPOP_RES_DIR);
  world.freshPlayer(20);
  const std::vector<int> playable = world.playableLevels();
  ASSERT_FALSE(playable.empty());
  std::vector<int> levels;
  const size_t n = std::min<size_t>(20, playable.size());
  for (size_t i = 0; i < n; ++i) levels.push_back(playable[i * playable.size() / n]);
  // Fewer than twenty level files: the ones there are, again, until twenty games have been played.
  for (size_t i = 0; levels.size() < 20; ++i) levels.push_back(levels[i]);

  int boosters = 0, continues = 0, purchases = 0, pauses = 0, won = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const int level = levels[i], k = int(i);
    PlayOptions options;
    options.boosters = k % 2 == 0;
    options.continues = true;
    options.goldContinues = k % 3 != 2;
    options.pauses = k % 4 == 1;
    options.quits = k % 8 == 5;
    options.planner = k % 4 != 3;
    LevelPlayer player(world.host(), 1000 + unsigned(level), options);
    world.nextLevel(unsigned(level));
    const LevelOutcome o = player.play(level);
    EXPECT_TRUE(o.opened) << "level " << level;
    EXPECT_TRUE(o.won || o.lost || o.quit) << "level " << level << ": " << o.note;
    EXPECT_EQ(o.note, "") << "level " << level;
    boosters += o.boostersUsed;
    continues += o.continues;
    purchases += o.shopPurchases;
    pauses += o.pauses;
    won += o.won;
  }
  EXPECT_GT(boosters, 0);
  EXPECT_GT(continues, 0);
  EXPECT_GT(purchases, 0);
  EXPECT_GT(pauses, 0);
  EXPECT_GT(won, 0);
  // The lives were topped up before every start and no level left the player without any.
  EXPECT_GE(GlobalParameter::getInstance()->getLifeNum(), 4);
}

}  // namespace
}  // namespace hexpop::soak
