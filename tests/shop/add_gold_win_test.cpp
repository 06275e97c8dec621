/*
 * Checks the free-gold video button of both shop popups: the 60-second cooldown, its countdown
 * text, the request to the host and what a reward does to an open or a closed window. The
 * cooldown's end time lives in the static AddGoldWin::delayTime, which both popups share and the
 * fixture sets back to 0 around each test. Time is a virtual clock that the tests shift by hand,
 * and they play the host's part too: videoReady sets its answer and native::getReward reports a
 * watched video.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/platform.h"
#include "frame/game_helper.h"
#include "shop/add_gold_win.h"
#include "shop/game_shop_layer.h"
#include "shop/shop_fixture.h"

namespace hexpop {
namespace {

using testing::ShopTest;

// The cast is unchecked: name must belong to a label lying directly under the popup's panel.
hx::Label* countdownOf(Popup* p, const char* name) { return static_cast<hx::Label*>(p->getPanel()->getChildByName(name)); }

// What both popups show when they open `since` seconds after a free-gold video.
struct CooldownCase {
  double since;  // negative: the clock was set back by that much after the video
  const char* text;  // "" = hidden, video button usable
};

class CooldownAtOpening : public ShopTest, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(CooldownAtOpening, BothPopupsShowTheSecondsLeftOfTheSharedCooldown) {
  const CooldownCase& c = GetParam();
  videoReady(true);
  GoldVideoOffer::startCooldown();
  // Shifted before the popups are created, so what they show at opening is tested without a frame
  // run in between.
  hx::platform::advanceVirtualTime(c.since);
  AddGoldWin* win = add(AddGoldWin::create(18));
  GameShopLayer* shop = add(GameShopLayer::create(1));
  ASSERT_TRUE(win && shop);
  for (auto [popup, label, video] : {std::tuple<Popup*, const char*, hx::Button*>{win, "goldCountdown", win->getVideoBtn()},
                                     {shop, "shopCountdown", shop->getVideoBtn()}}) {
    hx::Label* countdown = countdownOf(popup, label);
    if (*c.text) {
      EXPECT_TRUE(countdown->isVisible()) << popup->kindName();
      EXPECT_EQ(countdown->getString(), c.text) << popup->kindName();
      EXPECT_FALSE(video->isEnabled()) << popup->kindName();
      EXPECT_FALSE(video->getChildByTag(0)->isVisible()) << popup->kindName();
    } else {
      EXPECT_FALSE(countdown->isVisible()) << popup->kindName();
      EXPECT_TRUE(video->isEnabled()) << popup->kindName();
    }
  }
}

// The text is 60 minus the seconds gone, without zero padding: 53 gives 7. At exactly 60 nothing
// is left and the countdown is hidden. A clock set back by 3600 s would leave 3660, but the
// display is capped at 60.
INSTANTIATE_TEST_SUITE_P(Table, CooldownAtOpening,
                         ::testing::Values(CooldownCase{10, "00:00:50"}, CooldownCase{53, "00:00:7"},
                                           CooldownCase{59, "00:00:1"}, CooldownCase{60, ""}, CooldownCase{75, ""},
                                           CooldownCase{-3600, "00:00:60"}),
                         [](const auto& info) {
                           // A test name cannot hold a minus sign, so the negative row gets words
                           // instead of its number.
                           const double s = info.param.since;
                           return s < 0 ? "ClockSetBack" : "After" + std::to_string(int(s)) + "s";
                         });

TEST_F(ShopTest, TheCountdownTicksOncePerSecondAndFreesTheButtonWhenAVideoIsReady) {
  videoReady(true);
  GoldVideoOffer::startCooldown();
  hx::platform::advanceVirtualTime(57);
  AddGoldWin* win = add(AddGoldWin::create(18));
  hx::Label* countdown = countdownOf(win, "goldCountdown");
  ASSERT_EQ(countdown->getString(), "00:00:3");
  // Runs 60 frames, each after a 1/60 s step of the clock.
  seconds(1);
  EXPECT_EQ(countdown->getString(), "00:00:2");
  seconds(1);
  EXPECT_EQ(countdown->getString(), "00:00:1");
  EXPECT_FALSE(win->getVideoBtn()->isEnabled());
  seconds(1);
  EXPECT_FALSE(countdown->isVisible());
  EXPECT_TRUE(win->getVideoBtn()->isEnabled());
  EXPECT_TRUE(win->getVideoBtn()->getChildByTag(0)->isVisible());
}

TEST_F(ShopTest, AClockSetBackWaitsAtMostAMinute) {
  videoReady(true);
  GoldVideoOffer::startCooldown();
  // The stored end is now 7260 s ahead; the offer has to cut it to 60.
  hx::platform::advanceVirtualTime(-7200);
  GameShopLayer* shop = add(GameShopLayer::create(1));
  EXPECT_EQ(shop->offer().remaining(), 60);
  seconds(60);
  EXPECT_TRUE(shop->getVideoBtn()->isEnabled());
  shop->close();
  // The end itself was pulled in: a later window waits no longer.
  EXPECT_FALSE(add(AddGoldWin::create(18))->offer().remaining() > 0);
}

TEST_F(ShopTest, WithoutAVideoTheWindowsButtonStaysOffAndGrey) {
  videoReady(false);
  AddGoldWin* win = add(AddGoldWin::create(21));
  EXPECT_FALSE(win->getVideoBtn()->isEnabled());
  EXPECT_EQ(win->getVideoBtn()->getChildByTag(0)->getColor(), hx::Color3B::GRAY);
  tap(win->getVideoBtn());
  EXPECT_TRUE(host_.callsTo("showShiPinGuangGao").empty());
}

TEST_F(ShopTest, AWatchedVideoClosesTheWindowAndStartsTheCooldown) {
  videoReady(true);
  // The Ref keeps the window alive after it leaves its parent, so getParent can still be asked
  // below.
  hx::Ref<AddGoldWin> win = add(AddGoldWin::create(20));
  tap(win->getVideoBtn());
  ASSERT_EQ(host_.callsTo("showShiPinGuangGao").size(), 1u);
  EXPECT_EQ(host_.callsTo("showShiPinGuangGao")[0].args[0], "20");
  EXPECT_FALSE(win->getVideoBtn()->isEnabled());
  // Drops the sounds of the tap above, so the one click counted below comes from the reward
  // closing the window.
  audio_.clearCalls();
  native::getReward(20);
  EXPECT_EQ(win->getParent(), nullptr);
  EXPECT_EQ(AddGoldWin::delayTime, GlobalParameter::getTime() + 60);
  int clicks = 0;
  for (const auto& call : audio_.calls()) clicks += call.op == "playEffect" && call.path == "sound/click_btn.ogg";
  EXPECT_EQ(clicks, 1);
  // The window's listener went with it: a later reward reaches no freed window and restarts nothing.
  const long end = AddGoldWin::delayTime;
  // Without this step a restarted cooldown would end at the same second and go unnoticed; now it
  // would end 5 s later.
  hx::platform::advanceVirtualTime(5);
  win.reset();
  native::getReward(20);
  EXPECT_EQ(AddGoldWin::delayTime, end) << "only the bridge's coins, no window";
}

TEST_F(ShopTest, AWindowClosedWhileItsVideoPlaysStartsNoCooldownButTheGoldStillComes) {
  videoReady(true);
  AddGoldWin* win = add(AddGoldWin::create(18));
  tap(win->getVideoBtn());
  tap(win->getPanel()->getChildByName("goldCloseBtn"));
  EXPECT_EQ(win->getParent(), nullptr);
  const int gold = profile().getTotalGoldNum();
  native::getReward(18);
  EXPECT_EQ(AddGoldWin::delayTime, 0);
  // The coins are paid as their flight goes, so the gold is compared after 200 frames, not right
  // after the reward.
  frames(200);
  EXPECT_EQ(profile().getTotalGoldNum(), gold + 100);
}

}  // namespace
}  // namespace hexpop
