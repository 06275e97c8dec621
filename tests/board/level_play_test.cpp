/*
 * Pins the level's arithmetic and step decisions with plain numbers, in tables that sit on both
 * sides of each limit. The tests call free functions and build no board, so they share no state
 * and can run in any order.
 */
#include "board/level_play.h"

#include <gtest/gtest.h>

namespace hexpop {
namespace {

TEST(LevelStart, BonusShotsAndTheLongLine) {
  // The 25 shots stay as they are at 19 and become 30 at 20, so the limit is inclusive and the
  // bonus is 5.
  EXPECT_EQ(board::startingShots(19, 25), 25);
  EXPECT_EQ(board::startingShots(20, 25), 30);
  EXPECT_TRUE(board::startsWithLongLine(8));
  EXPECT_FALSE(board::startsWithLongLine(9));
}

TEST(LevelWin, StarsFromTheShotsLeft) {
  struct Case {
    int shots, continues, stars;
  };
  // Neighbouring counts bracket both limits: 8 against 7 and 4 against 3. With one continue, even
  // 20 shots left earn a single star.
  const Case cases[] = {{8, 0, 3}, {7, 0, 2}, {4, 0, 2}, {3, 0, 1}, {0, 0, 1}, {20, 1, 1}, {8, 2, 1}};
  for (const Case& c : cases) EXPECT_EQ(board::starsForWin(c.shots, c.continues), c.stars) << c.shots << "/" << c.continues;
}

TEST(Continue, WhatEachCodeGrants) {
  struct Case {
    int code, shots, purchaseType;
    bool resumes, removesOffer, bomb;
  };
  const Case cases[] = {
      {1, 10, 10, true, false, true},
      {2, 5, 0, true, true, false},
      {3, 10, 11, false, false, false},
      {4, 5, 0, false, false, false},
  };
  for (const Case& c : cases) {
    auto g = board::continueGrant(c.code);
    // Must be an ASSERT, because the lines below dereference the result.
    ASSERT_TRUE(g) << c.code;
    EXPECT_EQ(g->shots, c.shots) << c.code;
    EXPECT_EQ(g->purchaseType, c.purchaseType) << c.code;
    EXPECT_EQ(g->resumesPlay, c.resumes) << c.code;
    EXPECT_EQ(g->removesOffer, c.removesOffer) << c.code;
    EXPECT_EQ(g->offersBomb, c.bomb) << c.code;
  }
  EXPECT_FALSE(board::continueGrant(0));
  EXPECT_FALSE(board::continueGrant(5));
}

TEST(Tutorial, StepsAfterAWinAndTheRewardNotices) {
  struct Case {
    int step, level, next;
  };
  // Step and level have to match together: step 3 moves to 4 on level 5 but stays 3 on level 6.
  const Case steps[] = {
      {0, 1, 1}, {0, 9, 1},     // the first win ever
      {1, 3, 1}, {2, 4, 2}, {4, 8, 2 + 2}, {8, 17, 8},  // the reward notice advances these
      {3, 5, 4}, {5, 9, 6}, {16, 77, 17},
      {3, 6, 3}, {5, 10, 5}, {17, 77, 17},  // other levels, and the end of the tutorial
  };
  for (const Case& c : steps) EXPECT_EQ(board::leaderStepAfterWin(c.step, c.level), c.next) << c.step << "@" << c.level;

  struct Notice {
    int step, level, kind, count;
  };
  const Notice notices[] = {{1, 3, 0, 20}, {2, 4, 1, 3}, {4, 8, 2, 3}, {8, 17, 3, 3}};
  for (const Notice& n : notices) {
    auto got = board::rewardNoticeFor(n.step, n.level);
    ASSERT_TRUE(got) << n.step << "@" << n.level;
    EXPECT_EQ(got->toolKind, n.kind);
    EXPECT_EQ(got->count, n.count);
  }
  EXPECT_FALSE(board::rewardNoticeFor(2, 3));  // level 3 won again after its notice
  EXPECT_FALSE(board::rewardNoticeFor(1, 4));

  EXPECT_TRUE(board::winMarksRewardBoxLeader(6, false));
  EXPECT_FALSE(board::winMarksRewardBoxLeader(6, true));
  EXPECT_FALSE(board::winMarksRewardBoxLeader(7, false));
}

}  // namespace
}  // namespace hexpop
