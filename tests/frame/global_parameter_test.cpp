/*
 * Pins down the rules of the player's stored profile: which values are clamped, which only rise,
 * which changes are announced, and how times behave at the ends of their range. Tests write
 * through the profile and read the key-value store beneath it, or plant a raw value in the store
 * and read it through the profile, so that the rule for storing and the rule for reading are
 * checked apart. The daily spin tests replace the clock with a virtual one. The last test checks
 * the skeletal armature factory that the profile owns.
 */
#include "frame/global_parameter.h"

#include "engine/armature/armature_display.h"
#include "engine/armature/armature_factory.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/core/director.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

using ProfileTest = testing::ProfileTest;

TEST_F(ProfileTest, AFreshProfileIsANewPlayer) {
  auto& p = profile();
  EXPECT_EQ(p.getUnLockLevel(), 1);
  EXPECT_EQ(p.getTotalGoldNum(), 0);
  EXPECT_EQ(p.getLifeNum(), 0);
  for (int level : {1, 57, 400}) {
    EXPECT_EQ(p.getBestScore(level), 0);
    EXPECT_EQ(p.getTollgateStar(level), 0);
  }
  for (int k = 0; k < kToolKinds; ++k) EXPECT_EQ(p.getToolNum(k), 0);
  EXPECT_TRUE(p.getFirstInter());
  EXPECT_FALSE(p.getOpenNewLevel());
  // The first profile of a process resets the wheel's spins for today.
  EXPECT_EQ(p.getSpinCount(), 10);
}

TEST_F(ProfileTest, GoldNeverGoesBelowZeroAndAlwaysAnnouncesTheChange) {
  int events = 0;
  hx::Director::getInstance()->getEventDispatcher()->addCustomEventListener("goldNumChanged",
                                                                            [&](hx::EventCustom*) { ++events; });
  auto& p = profile();
  p.addTotalGoldNum(300);
  p.addTotalGoldNum(-500);
  EXPECT_EQ(p.getTotalGoldNum(), 0);
  p.addTotalGoldNum(0);
  // One event for each call, including the withdrawal cut off at zero and the addition of 0 that
  // changed nothing.
  EXPECT_EQ(events, 3);
  EXPECT_EQ(store().getIntegerForKey("goldNum"), 0);
}

TEST_F(ProfileTest, LivesStayInZeroToFiveAndTheHostHearsEveryChange) {
  auto& p = profile();
  p.addLifeNum(5);
  p.addLifeNum(1);
  EXPECT_EQ(p.getLifeNum(), 5);
  p.addLifeNum(-7);
  EXPECT_EQ(p.getLifeNum(), 0);
  p.addLifeNum(-1);
  std::vector<std::string> told;
  for (const auto& c : host_.callsTo("setLifeCount")) told.push_back(c.args.at(0));
  // The host is told the value after clamping, once per call: 0 + 5 = 5, 5 + 1 stays 5, 5 - 7
  // becomes 0, and 0 - 1 stays 0.
  EXPECT_EQ(told, (std::vector<std::string>{"5", "5", "0", "0"}));
}

TEST_F(ProfileTest, UnlockOnlyMovesUpToFourHundredAndRaisesTheNewLevelFlag) {
  auto& p = profile();
  p.setUnlockLevel(5);
  EXPECT_EQ(p.getUnLockLevel(), 5);
  // The flag is cleared by hand so that the next calls can show that they do not raise it again.
  p.setOpenNewLevel(false);
  p.setUnlockLevel(5);
  EXPECT_FALSE(p.getOpenNewLevel());
  // A level above 400 is refused outright, not cut down to 400, and a lower level than the current
  // one is ignored; both leave 5 in place.
  p.setUnlockLevel(401);
  p.setUnlockLevel(3);
  EXPECT_EQ(p.getUnLockLevel(), 5);
  EXPECT_FALSE(p.getOpenNewLevel());
  p.setUnlockLevel(6);
  EXPECT_EQ(p.getUnLockLevel(), 6);
  EXPECT_TRUE(p.getOpenNewLevel());
}

TEST_F(ProfileTest, BestValuesAreOnlyRaisedAndNegativeStoredValuesReadAsZero) {
  auto& p = profile();
  p.setBestScore(3, 1200);
  p.setBestScore(3, 900);
  p.setBestScore(3, 1200);
  EXPECT_EQ(p.getBestScore(3), 1200);
  p.setTollgateStar(3, 2);
  p.setTollgateStar(3, 1);
  EXPECT_EQ(p.getTollgateStar(3), 2);
  // Written straight into the store, since the setter would refuse a value that is not an
  // improvement.
  store().setIntegerForKey("level_4_bestStar", -3);
  EXPECT_EQ(p.getTollgateStar(4), 0);
  p.setTollgateStar(4, 0);  // not greater than the 0 it reads
  EXPECT_EQ(store().getIntegerForKey("level_4_bestStar"), -3);
  // The comparison uses the value as read, 0, so one star is enough to replace the stored -3.
  p.setTollgateStar(4, 1);
  EXPECT_EQ(store().getIntegerForKey("level_4_bestStar"), 1);
}

TEST_F(ProfileTest, ToolKindsOutsideZeroToThreeAreIgnored) {
  auto& p = profile();
  p.setToolNum(1, 4);
  // Kinds 4 and -1 lie just outside the range on either side. Writing them must not spill into
  // another tool's stock, which the check of kind 1 confirms.
  p.setToolNum(4, 9);
  p.setToolNum(-1, 9);
  EXPECT_EQ(p.getToolNum(1), 4);
  EXPECT_EQ(p.getToolNum(4), 0);
  EXPECT_EQ(p.getToolNum(-1), 0);
  EXPECT_EQ(store().getIntegerForKey("bomNum"), 4);
  p.setToolNum(3, -2);  // stored unchanged, read as 0
  EXPECT_EQ(store().getIntegerForKey("rocketNum"), -2);
  EXPECT_EQ(p.getToolNum(3), 0);
  EXPECT_EQ(p.getToolImgPath(0), "bubble/bubble_10.png");
  EXPECT_EQ(p.getToolImgPath(7), "");
  EXPECT_EQ(p.getToolName(9), "");
}

// Stock grows by what fits: at the top of the range it stays there instead of wrapping round.
TEST_F(ProfileTest, ToolStockSaturatesAtTheTopOfTheRange) {
  struct Case {
    int stock, add, added, after;
  };
  const int top = std::numeric_limits<int>::max();
  // The call returns what was really added: with top - 2 in stock only 2 of 5 fit. A negative
  // amount adds nothing, and a negative stock counts as 0, so -3 plus 2 ends at 2 and not at -1.
  for (const Case& c : {Case{5, 3, 3, 8}, Case{top - 2, 5, 2, top}, Case{top, 1, 0, top}, Case{7, 0, 0, 7},
                        Case{7, -4, 0, 7}, Case{-3, 2, 2, 2}}) {
    SCOPED_TRACE(std::to_string(c.stock) + " + " + std::to_string(c.add));
    profile().setToolNum(1, c.stock);
    EXPECT_EQ(profile().addToolNum(1, c.add), c.added);
    // When nothing is added nothing is written, so a negative stock would stay stored as it is;
    // otherwise the new total is expected.
    EXPECT_EQ(store().getIntegerForKey("bomNum"), c.stock < 0 && c.added == 0 ? c.stock : c.after);
  }
  EXPECT_EQ(profile().addToolNum(4, 1), 0);
}

TEST(TimeText, MinutesAndSeconds) {
  // Minutes are not turned into hours and may grow past two digits: 7389 = 123 * 60 + 9 gives
  // "123:09".
  const std::pair<int, const char*> cases[] = {{0, "00:00"},   {7, "00:07"},   {59, "00:59"},    {60, "01:00"},
                                               {65, "01:05"},  {599, "09:59"}, {605, "10:05"},   {900, "15:00"},
                                               {7389, "123:09"}};
  for (auto [secs, text] : cases) EXPECT_EQ(GlobalParameter::getTimeStr(secs), text) << secs;
}

TEST_F(ProfileTest, SpinsResetOncePerLocalCalendarDay) {
  // In a POSIX rule the sign is reversed: CET-1 lies one hour ahead of UTC. The C library takes up
  // the changed variable through tzset.
  setenv("TZ", "CET-1", 1);  // a POSIX rule needs no zone database
  tzset();
  // 2026-12-23 23:30 local (22:30 UTC).
  const long evening = 1'798'065'000;
  hx::platform::setVirtualTime(evening);
  auto& p = profile();
  EXPECT_EQ(p.getSpinCount(), 10);
  p.setSpinCount(3);
  p.initSpinUserData();  // same day: nothing
  EXPECT_EQ(p.getSpinCount(), 3);
  hx::platform::setVirtualTime(evening + 29 * 60);  // 23:59
  p.initSpinUserData();
  EXPECT_EQ(p.getSpinCount(), 3);
  // In UTC this is still 23:01 on the 23rd, so the reset happens only if the days are compared in
  // local time.
  hx::platform::setVirtualTime(evening + 31 * 60);  // 00:01 the next day
  p.initSpinUserData();
  EXPECT_EQ(p.getSpinCount(), 10);
  ZDYTime t = GlobalParameter::time2ZDYTime(evening);
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.month, 12);
  EXPECT_EQ(t.day, 23);
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.minute, 30);
  unsetenv("TZ");
  tzset();
}

TEST_F(ProfileTest, CountdownAndWheelTimesAreStored) {
  auto& p = profile();
  p.setDaojishi(1'798'000'000);
  p.addDaojishi(900);
  EXPECT_EQ(p.getDaojishi(), 1'798'000'900);
  p.setDoSpinInTime(1'798'000'123);
  EXPECT_EQ(store().getIntegerForKey("spinGameTime"), 1'798'000'123);
  p.setRewardBoxLeader(true);
  EXPECT_TRUE(store().getBoolForKey("rewardLeaderBox"));
}

TEST_F(ProfileTest, TimesGoOnPast2038AndOldOrNegativeValuesReadSafely) {
  auto& p = profile();
  // This lies beyond the signed 32-bit limit of 2,147,483,647, so a time narrowed to an int
  // anywhere on the way would come back changed.
  const std::int64_t y2100 = 4'102'444'800;  // 2100-01-01 00:00 UTC
  p.setDaojishi(y2100);
  p.addDaojishi(900);
  EXPECT_EQ(p.getDaojishi(), y2100 + 900);
  p.setDoSpinInTime(y2100);
  EXPECT_EQ(p.getDoSpinTime(), y2100);
  EXPECT_EQ(store().getInteger64ForKey("spinGameTime"), y2100);

  // Values a 32-bit profile stored read as they are; a negative one reads as "never".
  struct Case {
    int stored;
    std::int64_t reads;
  } cases[] = {{1'798'000'000, 1'798'000'000}, {0, 0}, {-5, 0}, {std::numeric_limits<int>::min(), 0}};
  for (const Case& c : cases) {
    // Planted with the 32-bit setter and read through the profile's 64-bit getters, as an existing
    // store would be.
    store().setIntegerForKey("daojishiTime", c.stored);
    store().setIntegerForKey("spinGameTime", c.stored);
    EXPECT_EQ(p.getDaojishi(), c.reads) << c.stored;
    EXPECT_EQ(p.getDoSpinTime(), c.reads) << c.stored;
  }

  // The daily spin reset keeps working after 2038: once on the day, not again the same day.
  hx::platform::setVirtualTime(time_t(y2100 + 3600));
  store().setIntegerForKey("spinTime", -2'000'000'000);  // what a wrapped 32-bit time looks like
  p.setSpinCount(2);
  p.initSpinUserData();
  EXPECT_EQ(p.getSpinCount(), 10);
  // The reset also stores the moment it happened, in 64 bits. That stamp is what the second call
  // is compared with.
  EXPECT_EQ(store().getInteger64ForKey("spinTime"), y2100 + 3600);
  p.setSpinCount(4);
  hx::platform::setVirtualTime(time_t(y2100 + 7200));
  p.initSpinUserData();
  EXPECT_EQ(p.getSpinCount(), 4);
  EXPECT_EQ(GlobalParameter::time2ZDYTime(y2100 + 7200).year, 2100);
  hx::platform::useRealTime();
}

// Times from a damaged store at the far end of the range: the countdown stays at the top instead of
// overflowing, and a year past what an int holds reads like a time the calendar cannot place.
TEST_F(ProfileTest, DamagedTimesAtTheEndOfTheRangeStayDefined) {
  auto& p = profile();
  const long long top = std::numeric_limits<long long>::max();
  // Only 10 seconds are left below the limit, so adding 900 stops at the top. Taking 900 away
  // afterwards counts from there, not from the sum that did not fit.
  store().setInteger64ForKey("daojishiTime", top - 10);
  p.addDaojishi(900);
  EXPECT_EQ(p.getDaojishi(), top);
  p.addDaojishi(-900);
  EXPECT_EQ(p.getDaojishi(), top - 900);

  // The C calendar counts years from 1900 in an int. Here that count is exactly 2147483647, which
  // still fits, but adding 1900 to get the real year does not.
  const std::int64_t lastYear = 67'768'036'191'676'799;  // local year 2147485547 in UTC
  const ZDYTime none = GlobalParameter::time2ZDYTime(top);
  EXPECT_EQ(none.year, 1900);
  // The second time is 366 days earlier, in the year before, which is still too large for an int.
  // Either the fallback year 1900 or a huge year is accepted, but not a negative one from wrapping
  // round.
  for (std::int64_t t : {lastYear, lastYear - 86'400 * 366}) {
    const ZDYTime z = GlobalParameter::time2ZDYTime(t);
    EXPECT_TRUE(z.year == 1900 || z.year > 2'000'000'000) << t;
  }
  store().setInteger64ForKey("spinTime", lastYear);
  p.setSpinCount(3);
  p.initSpinUserData();  // not today's date: the spins come back
  EXPECT_EQ(p.getSpinCount(), 10);
}

}  // namespace
}  // namespace hexpop

namespace hexpop {
namespace {

using SkeletalProfileTest = testing::ProfileTest;

TEST_F(SkeletalProfileTest, SkeletalFactoryBuildsLoadedArmaturesAndRunsTheClock) {
  auto& p = profile();
  // The clock is looked up by its key together with the factory's address, so it must be scheduled
  // for this very factory.
  EXPECT_TRUE(hx::Director::getInstance()->getScheduler()->isScheduled("dragonBonesClock", &p.armatureFactory()));
  // Skeleton and texture are loaded under the same name, and the build finds them by it. A name
  // that was never loaded gives null.
  p.loadDragonArmatureData("play/bear2_ske.json", "bear2");
  p.loadDragonTexture("play/bear2_tex.json", "bear2");
  EXPECT_TRUE(p.buildDragonArmatureDisplay("Armature", "bear2", ""));
  EXPECT_FALSE(p.buildDragonArmatureDisplay("Armature", "notLoaded", ""));
}

}  // namespace
}  // namespace hexpop
