// The map's changes that span several profile values are stored all or nothing: the game is killed
// at random moments while it makes the same change over and over. A lives refill (its price and the
// lives) and a lucky-wheel prize (the spin used, the new player's prize counter and the gold).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/io/platform.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "meta/lives.h"
#include "meta/lucky_spin.h"
#include "support/kill_at_random.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

class MapProfileKill : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(720, 1280)));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
  }
  void TearDown() override {
    hx::Director::getInstance()->setView(nullptr);
    ProfileTest::TearDown();
  }
  void run(int n) {
    for (int i = 0; i < n; ++i) {
      hx::platform::advanceVirtualTime(1.0 / 60);
      frames(1);
    }
  }
  void tap(hx::Node* n) {
    const hx::Vec2 at = n->getParent()->convertToWorldSpace(n->getPosition());
    auto* dispatcher = hx::Director::getInstance()->getEventDispatcher();
    dispatcher->handleTouchBegan(1, at);
    dispatcher->handleTouchEnded(1, at);
  }
};

TEST_F(MapProfileKill, AKilledRefillNeverTakesTheGoldWithoutTheLives) {
  constexpr int kGold = 5'000'000;
  profile().addTotalGoldNum(kGold);
  auto loop = [&](const std::function<void()>& ready) {
    Lives lives(&profile());
    for (int n = store().getIntegerForKey("test_round") + 1;; ++n) {
      {
        // Every life spent, and which refill comes next, in one change of its own.
        GlobalParameter::Transaction spend;
        store().setIntegerForKey("test_round", n);
        profile().addLifeNum(-Lives::kMax);
      }
      if (!lives.refillForGold()) _exit(5);
      ready();
    }
  };
  auto check = [&](int) {
    const int round = store().getIntegerForKey("test_round");
    const int lives = profile().getLifeNum();
    ASSERT_TRUE(lives == 0 || lives == Lives::kMax) << lives;
    const int refills = lives == Lives::kMax ? round : round - 1;
    EXPECT_GT(refills, 0);
    EXPECT_EQ(profile().getTotalGoldNum(), kGold - Lives::kRefillPrice * refills);
    // The next round starts from the same gold and counts afresh.
    GlobalParameter::Transaction reset;
    profile().addTotalGoldNum(kGold - profile().getTotalGoldNum());
    store().setIntegerForKey("test_round", 0);
  };
  testing::killAtRandom(6, loop, check);
}

TEST_F(MapProfileKill, AKilledSpinNeverPaysAPrizeWithoutUsingItsSpin) {
  // A new player's first three spins pay these, one after another.
  constexpr std::array<int, 4> kPaidAfter = {0, 50, 250, 1250};
  auto loop = [&](const std::function<void()>& ready) {
    hx::Ref<hx::Layer> map = hx::Layer::create();
    hx::Director::getInstance()->getRunningScene()->addChild(map);
    host_.setAnswer("isRewardVedioLoaded", true);
    for (;;) {
      {
        // A new player with a full day of spins and no gold.
        GlobalParameter::Transaction fresh;
        profile().setSpinCount(LuckySpin::kSpinsPerDay);
        profile().setSpinTotal(0);
        profile().addTotalGoldNum(-profile().getTotalGoldNum());
      }
      hx::Ref<LuckySpin> wheel = LuckySpin::create(0);
      if (!wheel) _exit(5);
      map->addChild(wheel, 12);
      for (int spin = 0; spin < 3; ++spin) {
        native::initShiPinSuccess();
        tap(wheel->getSpinBtn());
        if (wheel->getState() == LuckySpin::State::WaitingForVideo) native::getReward(26);
        for (int i = 0; i < 1200 && wheel->getState() != LuckySpin::State::Idle; ++i) run(1);
        run(150);  // the prize's burst holds every touch while it lasts
        ready();
      }
      wheel->removeFromParent();
    }
  };
  auto check = [&](int) {
    const int paid = profile().getSpinTotal();
    ASSERT_GE(paid, 0);
    ASSERT_LE(paid, 3);
    EXPECT_EQ(profile().getSpinCount(), LuckySpin::kSpinsPerDay - paid);
    EXPECT_EQ(profile().getTotalGoldNum(), kPaidAfter[size_t(paid)]);
  };
  testing::killAtRandom(6, loop, check);
}

}  // namespace
}  // namespace hexpop
