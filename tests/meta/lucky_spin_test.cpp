/*
 * Plays the lucky wheel from the outside: a test puts a wheel on a bare map layer, taps its real
 * buttons through the touch dispatcher and steps a virtual clock frame by frame until the wheel's
 * state moves on. Rewarded videos are played by hand, as an answer set on the fake host and a
 * reward call with code 26. Results are read back from the wheel and from the profile's gold, spin
 * count and spin total. The clock also carries the date, so moving it past midnight is how the
 * daily reset is tested.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/io/platform.h"
#include "frame/game_events.h"
#include "frame/game_helper.h"
#include "meta/lucky_spin.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

// The bare layer takes the map's place: as parent it keeps open wheels alive, and the tests hang
// their event listeners on it. TearDown releases it before the view goes.
class LuckySpinTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(720, 1280)));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    map_ = hx::Layer::create();
    hx::Director::getInstance()->getRunningScene()->addChild(map_);
  }
  void TearDown() override {
    map_.reset();
    hx::Director::getInstance()->setView(nullptr);
    ProfileTest::TearDown();
  }
  // The returned pointer is raw: the local reference ends here and the map, as the parent, keeps
  // the wheel alive. It is null when create fails, and must not be used once a closed wheel has
  // left the map.
  LuckySpin* open() {
    hx::Ref<LuckySpin> wheel = LuckySpin::create(0);
    if (wheel) map_->addChild(wheel, 12);
    return wheel.get();
  }
  // A node's position is relative to its parent, so the parent converts it to the world point the
  // dispatcher works with. The ASSERT ends this helper only: after a failure here the calling test
  // goes on.
  void tap(hx::Node* n) {
    ASSERT_NE(n, nullptr);
    const hx::Vec2 at = n->getParent()->convertToWorldSpace(n->getPosition());
    auto* dispatcher = hx::Director::getInstance()->getEventDispatcher();
    dispatcher->handleTouchBegan(1, at);
    dispatcher->handleTouchEnded(1, at);
  }
  // Frames with the virtual clock running along.
  void run(int n) {
    for (int i = 0; i < n; ++i) {
      hx::platform::advanceVirtualTime(1.0 / 60);
      frames(1);
    }
  }
  // Frames until the wheel is idle again after a spin (at most 20 s) and the prize's burst, which
  // holds every touch while it lasts, is over.
  void untilIdle(LuckySpin* wheel) {
    for (int i = 0; i < 1200 && wheel->getState() != LuckySpin::State::Idle; ++i) run(1);
    ASSERT_EQ(wheel->getState(), LuckySpin::State::Idle);
    run(60);
  }
  // One spin as a player makes it: the free one, or a video watched to its end.
  void spin(LuckySpin* wheel) {
    // A video is made ready before the tap, since without one the button is disabled once the free
    // spin is gone. A free spin goes straight to Spinning and skips the reward call below.
    host_.setAnswer("isRewardVedioLoaded", true);
    native::initShiPinSuccess();
    tap(wheel->getSpinBtn());
    if (wheel->getState() == LuckySpin::State::WaitingForVideo) native::getReward(26);
    ASSERT_EQ(wheel->getState(), LuckySpin::State::Spinning);
  }
  // The local time of today (the fixture's day) at h:m:s.
  static time_t todayAt(int h, int m, int s) {
    std::tm day = hx::platform::localTime(1'798'000'000);
    day.tm_hour = h;
    day.tm_min = m;
    day.tm_sec = s;
    // With -1, mktime works out for itself whether daylight saving time applies at the new hour.
    day.tm_isdst = -1;
    return std::mktime(&day);
  }

  hx::Ref<hx::Layer> map_;
};

TEST(LuckySpinPrizes, TheDrawFallsIntoItsRow) {
  // Pairs of a draw and its row, placed at the limits so that a shift by one fails: 30 is still
  // row 0 and 31 is row 1, 33 is row 1 and 34 is row 2.
  const std::vector<std::pair<int, int>> cases = {{0, 0},   {30, 0},  {31, 1}, {33, 1}, {34, 2}, {53, 2}, {54, 3},
                                                  {56, 3},  {57, 4},  {71, 4}, {72, 5}, {74, 6}, {93, 6}, {94, 7},
                                                  {96, 7},  {97, 8},  {99, 8}, {100, 9}};
  for (auto [r, row] : cases) EXPECT_EQ(LuckySpin::prizeRow(r), row) << "r = " << r;
}

TEST_F(LuckySpinTest, ANewPlayersFirstThreeSpinsPayFiftyTwoHundredAndAThousandThenPrizesAreDrawn) {
  LuckySpin* wheel = open();
  ASSERT_NE(wheel, nullptr);
  // The gold is a running sum: 50, then 50 + 200 = 250, then 250 + 1000 = 1250.
  const std::vector<int> rows = {0, 1, 9}, gold = {50, 250, 1250};
  for (size_t s = 0; s < rows.size(); ++s) {
    spin(wheel);
    EXPECT_EQ(wheel->getSpinResult(), rows[s]);
    untilIdle(wheel);
    EXPECT_EQ(profile().getTotalGoldNum(), gold[s]);
    EXPECT_EQ(profile().getSpinTotal(), int(s) + 1);
  }
  for (int s = 0; s < 4; ++s) {
    hx::platform::advanceVirtualTime(97);  // another seed
    spin(wheel);
    untilIdle(wheel);
  }
  EXPECT_EQ(profile().getSpinTotal(), 3) << "the counter stops after the scripted prizes";
  // Seven spins came out of the day's ten, three scripted and four drawn, which leaves 3.
  EXPECT_EQ(profile().getSpinCount(), 3);
}

TEST_F(LuckySpinTest, TheReelsStopOnThePrizeAndTheLastNotBeforeThreeSecondsThenWithinFiveSymbols) {
  LuckySpin* wheel = open();
  // Eight spins fit into the day's ten. The first three are scripted for a new player, so the
  // other five test drawn prizes.
  for (int s = 0; s < 8; ++s) {
    hx::platform::advanceVirtualTime(13 * s);
    spin(wheel);
    const LuckySpin::Prize prize = LuckySpin::kPrizes[size_t(wheel->getSpinResult())];
    float elapsed = 0, stoppedAt = -1;
    for (int f = 0; f < 1200 && wheel->getState() == LuckySpin::State::Spinning; ++f) {
      run(1);
      elapsed += 1.0f / 60;
      // Records the first frame on which reel 2, the last of the three, stands; the loop itself
      // runs on until the state leaves Spinning.
      if (stoppedAt < 0 && wheel->isReelStopped(2)) stoppedAt = elapsed;
    }
    ASSERT_GT(stoppedAt, 3.0f) << "spin " << s;
    // Five symbols at five frames each take 25 / 60, about 0.417 s, so the last reel must stand by
    // about 3.417 s. The extra 0.001 absorbs the rounding from adding up 1/60.
    EXPECT_LE(stoppedAt, 3.0f + 5 * 5 / 60.0f + 1e-3f) << "spin " << s;
    int matching = 0;
    for (int j = 0; j < 3; ++j) matching += wheel->middleSymbol(j) == prize.symbol;
    // The count must be exact: one matching symbol too many fails just as one too few does, so the
    // reels never show more than the row pays.
    EXPECT_EQ(matching, prize.reels) << "spin " << s << ", row " << wheel->getSpinResult();
    untilIdle(wheel);
  }
}

TEST_F(LuckySpinTest, TheDaysFreeSpinNeedsNoVideoAndLeavesNineAtTwoHundredPercent) {
  LuckySpin* wheel = open();
  EXPECT_EQ(wheel->getPercentLabel()->getString(), "50%");
  EXPECT_TRUE(wheel->getSpinBtn()->isEnabled()) << "free even without a video";
  EXPECT_FALSE(wheel->getVideoIcon()->isVisible());
  tap(wheel->getSpinBtn());
  EXPECT_EQ(wheel->getState(), LuckySpin::State::Spinning);
  EXPECT_TRUE(host_.callsTo("showShiPinGuangGao").empty());
  EXPECT_FALSE(wheel->getCloseBtn()->isEnabled());
  int spinUpdates = 0;
  // Registered after the tap, so the one event expected below comes from the course of the spin
  // and not from the tap.
  events::listen(map_.get(), events::updateSpin, [&] { ++spinUpdates; });
  untilIdle(wheel);
  EXPECT_EQ(profile().getSpinCount(), 9);
  EXPECT_EQ(wheel->getPercentLabel()->getString(), "200%");
  EXPECT_EQ(wheel->getSpinText()->getString(), "SPIN (9)");
  EXPECT_TRUE(wheel->getVideoIcon()->isVisible());
  EXPECT_FALSE(wheel->getSpinBtn()->isEnabled()) << "no video ready";
  EXPECT_TRUE(wheel->getCloseBtn()->isEnabled());
  EXPECT_EQ(spinUpdates, 1);
  // The next spin asks for the video with its code and waits for it.
  host_.setAnswer("isRewardVedioLoaded", true);
  native::initShiPinSuccess();
  tap(wheel->getSpinBtn());
  EXPECT_EQ(wheel->getState(), LuckySpin::State::WaitingForVideo);
  ASSERT_EQ(host_.callsTo("showShiPinGuangGao").size(), 1u);
  EXPECT_EQ(host_.callsTo("showShiPinGuangGao")[0].args[0], "26");
}

TEST_F(LuckySpinTest, NoSpinLeftCountsToMidnightAndTheResetGivesTenAgain) {
  hx::platform::setVirtualTime(todayAt(23, 59, 58));
  GlobalParameter::resetForTests();
  // Zeroed after the clock is set and before the wheel opens, so the wheel starts out counting the
  // two seconds left to midnight.
  profile().setSpinCount(0);  // the reset of today has run: nothing left
  LuckySpin* wheel = open();
  EXPECT_EQ(wheel->getSpinText()->getString(), "00:00:02");
  EXPECT_FALSE(wheel->getSpinBtn()->isEnabled());
  EXPECT_FALSE(wheel->getVideoIcon()->isVisible());
  run(60);
  EXPECT_EQ(wheel->getSpinText()->getString(), "00:00:01");
  run(60);
  EXPECT_EQ(profile().getSpinCount(), 10);
  EXPECT_EQ(wheel->getSpinText()->getString(), "SPIN (10)");
  EXPECT_EQ(wheel->getPercentLabel()->getString(), "50%");
  EXPECT_TRUE(wheel->getSpinBtn()->isEnabled());
  // Two seconds more: a countdown still running would have replaced the text with a time by now.
  run(120);
  EXPECT_EQ(wheel->getSpinText()->getString(), "SPIN (10)") << "the countdown has stopped";
}

TEST_F(LuckySpinTest, YesterdaysCountIsResetWhenTheWheelOpensOrTheCountIsRead) {
  profile().setSpinCount(2);
  hx::platform::advanceVirtualTime(24 * 3600);  // the process ran past midnight
  // Two ways lead to the reset: the static read here, with no wheel open, and opening a wheel
  // below. Each gets its own stale count of 2 and its own change of day, since the first reset
  // would otherwise hide a missing second one.
  EXPECT_EQ(LuckySpin::spinsLeftToday(), 10);
  profile().setSpinCount(2);
  hx::platform::advanceVirtualTime(24 * 3600);
  LuckySpin* wheel = open();
  EXPECT_EQ(profile().getSpinCount(), 10);
  EXPECT_EQ(wheel->getSpinText()->getString(), "SPIN (10)");
}

TEST_F(LuckySpinTest, AVideoReadyMidSpinChangesNothingAndASecondStartIsIgnored) {
  LuckySpin* wheel = open();
  tap(wheel->getSpinBtn());
  run(30);
  host_.setAnswer("isRewardVedioLoaded", true);
  native::initShiPinSuccess();
  EXPECT_FALSE(wheel->getSpinBtn()->isEnabled());
  // Three ways to start again while spinning: the disabled button, a reward with the spin's code
  // and a direct call. None may change the result, use a second spin or pay twice.
  tap(wheel->getSpinBtn());
  native::getReward(26);  // a stray spin video mid-spin
  wheel->spinStart();
  EXPECT_EQ(wheel->getSpinResult(), 0);
  untilIdle(wheel);
  EXPECT_EQ(profile().getTotalGoldNum(), 50) << "the new player's first prize stands";
  EXPECT_EQ(profile().getSpinTotal(), 1);
  EXPECT_EQ(profile().getSpinCount(), 9);
}

TEST_F(LuckySpinTest, ASpinVideoArrivingAfterTheWheelClosedStillSpinsOnTheMap) {
  LuckySpin::keepLateSpins(map_.get());
  // With 6 of 10 left the day's free spin is gone, so the tap has to wait for a video.
  profile().setSpinCount(6);
  host_.setAnswer("isRewardVedioLoaded", true);
  LuckySpin* wheel = open();
  tap(wheel->getSpinBtn());
  ASSERT_EQ(wheel->getState(), LuckySpin::State::WaitingForVideo);
  tap(wheel->getCloseBtn());
  frames(1);
  native::getReward(26);
  LuckySpin* late = nullptr;
  // A closed wheel does not count, so a hit here is a new one that the late reward opened.
  for (hx::Node* child : map_->getChildren())
    if (auto* w = dynamic_cast<LuckySpin*>(child); w && !w->isClosed()) late = w;
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->getState(), LuckySpin::State::Spinning);
  untilIdle(late);
  EXPECT_EQ(profile().getSpinCount(), 5);
  // Only one wheel answered: another video for nobody opens nothing.
  native::getReward(26);
  // Closed wheels are counted here too, so 1 also shows that the first wheel has left the map.
  int wheels = 0;
  for (hx::Node* child : map_->getChildren()) wheels += dynamic_cast<LuckySpin*>(child) != nullptr;
  EXPECT_EQ(wheels, 1);
  EXPECT_EQ(late->getState(), LuckySpin::State::Spinning) << "an open idle wheel takes a spin video itself";
}

TEST_F(LuckySpinTest, ClosingAfterThePrizeWasPaidStillRefreshesTheMapsCount) {
  LuckySpin* wheel = open();
  int spinUpdates = 0;
  events::listen(map_.get(), events::updateSpin, [&] { ++spinUpdates; });
  tap(wheel->getSpinBtn());
  // Stops at the first frame after Spinning. The close button, disabled while the reels turn,
  // works in Paying, and by the time the wheel is closed the update must have come exactly once.
  for (int i = 0; i < 1200 && wheel->getState() == LuckySpin::State::Spinning; ++i) run(1);
  ASSERT_EQ(wheel->getState(), LuckySpin::State::Paying);
  tap(wheel->getCloseBtn());
  EXPECT_EQ(spinUpdates, 1);
  EXPECT_EQ(profile().getSpinCount(), 9);
}

}  // namespace
}  // namespace hexpop
