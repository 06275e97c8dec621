/*
 * Checks the clock, local time and random numbers of the platform layer. The clock tests step a
 * virtual time by hand, the local time test switches the TZ variable and asks for the seconds on
 * both sides of a local midnight, and the random tests compare seeded sequences with pinned
 * numbers. Clock, time zone and generators are state of the whole process, so clock and zone are
 * put back after use and the random tests seed before they compare exact values.
 */
#include "engine/io/platform.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace hx {
namespace {

// The virtual clock would outlive the test that set it, so each test here ends by going back to
// real time, even when an assertion failed.
class VirtualClock : public ::testing::Test {
 protected:
  void TearDown() override { platform::useRealTime(); }
};

TEST_F(VirtualClock, SetAdvanceAndReturnToRealTime) {
  platform::setVirtualTime(1'800'000'000);
  EXPECT_TRUE(platform::isVirtualTime());
  EXPECT_EQ(platform::time(), 1'800'000'000);

  // Frames of 1/60 s add up to whole seconds: 59 frames are still within the first second.
  for (int i = 0; i < 59; ++i) platform::advanceVirtualTime(1.0 / 60.0);
  EXPECT_EQ(platform::time(), 1'800'000'000);
  // Sixty additions of 1/60 need not make exactly 1.0 in floating point, yet the second has to
  // turn on this frame.
  platform::advanceVirtualTime(1.0 / 60.0);
  EXPECT_EQ(platform::time(), 1'800'000'001);

  platform::advanceVirtualTime(15 * 60);
  EXPECT_EQ(platform::time(), 1'800'000'901);
  // Half a second back from 901 is 900.5, which reads as 900 because the fraction is cut
  // downwards.
  platform::advanceVirtualTime(-0.5);
  EXPECT_EQ(platform::time(), 1'800'000'900);

  platform::setVirtualTime(0);
  platform::advanceVirtualTime(-0.25);  // before the epoch rounds down, not towards zero
  EXPECT_EQ(platform::time(), -1);

  platform::useRealTime();
  EXPECT_FALSE(platform::isVirtualTime());
  // The second may turn between the two readings, hence the tolerance of 1.
  EXPECT_LE(std::abs(platform::time() - std::time(nullptr)), 1);
}

TEST_F(VirtualClock, AdvancingTheRealClockStartsFromNow) {
  const time_t now = std::time(nullptr);
  // No virtual time was set before, so the advance has to take the real time as its base and
  // switch to the virtual clock.
  platform::advanceVirtualTime(900);
  EXPECT_TRUE(platform::isVirtualTime());
  EXPECT_NEAR(static_cast<double>(platform::time()), static_cast<double>(now + 900), 1.0);
  const time_t frozen = platform::time();
  EXPECT_EQ(platform::time(), frozen);  // it does not run by itself
}

// TZ set for one test; the previous zone comes back afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // The text is copied because setenv may invalidate the pointer from getenv. An empty optional
    // means that TZ was not set at all, which the destructor restores with unsetenv.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    // The C library reads TZ again here; without it a conversion could still use the old zone.
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

// Builds a time stamp from a UTC date. timegm ignores TZ, so the result is the same under each
// zone set by the tests. Months are given from 1 and shifted to the 0-based tm_mon.
time_t utc(int year, int month, int day, int h, int m, int s) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = h;
  tm.tm_min = m;
  tm.tm_sec = s;
  return timegm(&tm);
}

TEST(PlatformLocalTime, CalendarDateTurnsAtLocalMidnight) {
  struct Case {
    const char* tz;
    int month, day;       // the local date whose last second is tested
    int utcOffsetSeconds; // east of UTC, at that date
  };
  // The sign in a POSIX TZ string is reversed: IST-5:30 lies 5:30 east of UTC, so its offset here
  // is positive.
  const Case cases[] = {
      {"UTC0", 12, 31, 0},
      {"IST-5:30", 12, 31, 5 * 3600 + 1800},
      {"EST5EDT,M3.2.0,M11.1.0", 12, 31, -5 * 3600},
      {"EST5EDT,M3.2.0,M11.1.0", 7, 4, -4 * 3600},  // summer time
      {"<+14>-14", 12, 31, 14 * 3600},              // a date ahead of UTC's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tz) + " " + std::to_string(c.month) + "/" + std::to_string(c.day));
    ScopedTimeZone zone(c.tz);
    // Takes the local wall time as if it were UTC, then subtracts the offset. For IST, 23:59:59
    // minus 19800 s is 18:29:59 UTC on the same day.
    const time_t lastSecond = utc(2026, c.month, c.day, 23, 59, 59) - c.utcOffsetSeconds;

    std::tm before = platform::localTime(lastSecond);
    EXPECT_EQ(before.tm_year, 126);
    EXPECT_EQ(before.tm_mon, c.month - 1);
    EXPECT_EQ(before.tm_mday, c.day);
    EXPECT_EQ(before.tm_hour, 23);
    EXPECT_EQ(before.tm_sec, 59);

    std::tm after = platform::localTime(lastSecond + 1);
    EXPECT_EQ(after.tm_hour, 0);
    EXPECT_EQ(after.tm_min, 0);
    // After 31 December the year turns and the day of the year starts at 0. After 4 July only the
    // day goes up.
    if (c.month == 12) {
      EXPECT_EQ(after.tm_year, 127);
      EXPECT_EQ(after.tm_yday, 0);
    } else {
      EXPECT_EQ(after.tm_mday, c.day + 1);
    }
  }
}

std::vector<int> draws(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(platform::rand());
  return v;
}

TEST(PlatformRandom, SeedGivesTheSameSequenceEverywhere) {
  platform::srand(1);
  // Pinned: recorded scenarios and level checks depend on this exact sequence.
  EXPECT_EQ(draws(4), (std::vector<int>{2016538149, 1485967304, 2082568545, 1395504842}));

  platform::srand(20261222);
  std::vector<int> a = draws(1000);
  platform::srand(20261222);
  EXPECT_EQ(draws(1000), a);
  platform::srand(20261223);
  EXPECT_NE(draws(1000), a);
  for (int x : a) {
    EXPECT_GE(x, 0);
    EXPECT_LE(x, platform::kRandMax);
  }
}

TEST(PlatformRandom, SharedEngineAndPortableDraws) {
  platform::seedRandomEngine(42);
  EXPECT_EQ(platform::randomEngine()(), std::mt19937(42)());

  platform::seedRandomEngine(1);
  std::vector<int> colours;
  for (int i = 0; i < 8; ++i) colours.push_back(platform::randomInt(0, 6));
  // The bounds are inclusive, as 0 and 6 both occur. The values are pinned because the standard
  // library's distributions may differ between implementations even with the same engine.
  EXPECT_EQ(colours, (std::vector<int>{0, 3, 4, 3, 3, 6, 0, 5}));

  struct Case {
    int lo, hi;
  };
  // For the reversed range 3 to 1 both checks leave only 3, so the lower bound is returned. The
  // full int range has 2^32 values, a count that does not fit into 32 bits.
  for (const Case c : {Case{0, 0}, Case{5, 5}, Case{3, 1}, Case{-2, 2}, Case{INT_MIN, INT_MAX}, Case{0, 1}}) {
    for (int i = 0; i < 200; ++i) {
      int v = platform::randomInt(c.lo, c.hi);
      EXPECT_GE(v, c.lo);
      EXPECT_LE(v, std::max(c.lo, c.hi));
    }
  }
  // Every value of a small range shows up.
  std::vector<int> seen(7, 0);
  // About 100 hits are expected for each value, so more than 50 is a loose limit. A draw outside 0
  // to 6 would index past the vector.
  for (int i = 0; i < 700; ++i) ++seen[platform::randomInt(0, 6)];
  for (int n : seen) EXPECT_GT(n, 50);

  for (int i = 0; i < 1000; ++i) {
    double u = platform::random01();
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
  }
}

}  // namespace
}  // namespace hx
