// The lives rules on the profile: paying out whole intervals from the clock, the shortcut, a clock
// set back, spending for a level and the gold refill.
#include <gtest/gtest.h>

#include "meta/lives.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

class LivesTest : public testing::ProfileTest {
 protected:
  long now() { return GlobalParameter::getTime(); }
  void setLives(int n) { profile().addLifeNum(n - profile().getLifeNum()); }
};

struct SettleCase {
  int lives;
  long elapsed;     // seconds since the reference (negative: the reference is in the future)
  int livesAfter;
  int countdown;    // 0 when full
  long refAdvance;  // how far the reference moved forward
};

TEST_F(LivesTest, SettlePaysWholeIntervalsFromTheClock) {
  const SettleCase cases[] = {
      {2, 1000, 3, 800, 900},     // one interval paid, 100 s into the next
      {2, 1100, 3, 700, 900},
      {4, 899, 4, 1, 0},          // the countdown never reaches 0 while lives are short
      {4, 900, 5, 0, 900},        // the life arrives and the countdown stops
      {1, 0, 1, 900, 0},
      {0, 2 * 900 + 5, 2, 895, 1800},
      {0, 4600, 5, 0, 4500},      // five intervals or more: all at once
      {3, -100, 3, 900, -100},    // clock set back: reference moved to now, nothing taken
      {3, -5000, 3, 900, -5000},
      {5, 300, 5, 0, 0},
  };
  for (const SettleCase& c : cases) {
    setLives(c.lives);
    const long ref = now() - c.elapsed;
    profile().setDaojishi(ref);
    Lives lives(&profile());
    EXPECT_EQ(lives.settle(now()), c.countdown) << c.lives << " lives, " << c.elapsed << " s";
    EXPECT_EQ(profile().getLifeNum(), c.livesAfter) << c.lives << " lives, " << c.elapsed << " s";
    EXPECT_EQ(profile().getDaojishi(), ref + c.refAdvance) << c.lives << " lives, " << c.elapsed << " s";
  }
}

TEST_F(LivesTest, FirstEntryEverFillsTheLives) {
  Lives lives(&profile());
  EXPECT_EQ(lives.settle(now()), 0);
  EXPECT_EQ(profile().getLifeNum(), 5);
}

TEST_F(LivesTest, EnteringAgainLaterPaysNothingTwice) {
  setLives(2);
  profile().setDaojishi(now() - 1000);
  Lives lives(&profile());
  EXPECT_EQ(lives.settle(now()), 800);
  hx::platform::setVirtualTime(now() + 100);
  EXPECT_EQ(lives.settle(now()), 700);
  EXPECT_EQ(profile().getLifeNum(), 3);
}

TEST_F(LivesTest, StartingALevelSpendsOneAndStartsTheCountdownFromFull) {
  Lives lives(&profile());
  setLives(5);
  profile().setDaojishi(1000);
  EXPECT_TRUE(lives.spendForLevel(now()));
  EXPECT_EQ(profile().getLifeNum(), 4);
  EXPECT_EQ(profile().getDaojishi(), now());

  setLives(3);
  profile().setDaojishi(now() - 300);
  EXPECT_TRUE(lives.spendForLevel(now()));
  EXPECT_EQ(profile().getLifeNum(), 2);
  EXPECT_EQ(profile().getDaojishi(), now() - 300) << "a running countdown goes on";

  setLives(0);
  EXPECT_FALSE(lives.spendForLevel(now()));
  EXPECT_EQ(profile().getLifeNum(), 0);
}

TEST_F(LivesTest, GoldRefillNeedsTheWholePrice) {
  Lives lives(&profile());
  setLives(1);
  profile().addTotalGoldNum(99);
  EXPECT_FALSE(lives.refillForGold());
  EXPECT_EQ(profile().getTotalGoldNum(), 99);
  EXPECT_EQ(profile().getLifeNum(), 1);
  profile().addTotalGoldNum(1);
  EXPECT_TRUE(lives.refillForGold());
  EXPECT_EQ(profile().getTotalGoldNum(), 0);
  EXPECT_EQ(profile().getLifeNum(), 5);
}

}  // namespace
}  // namespace hexpop
