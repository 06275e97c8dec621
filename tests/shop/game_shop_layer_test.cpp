/*
 * Buys boosters in the shop popup by taps and compares stock, gold, label, notice, sounds, events
 * and the host's log with what the player's gold allows. A purchase runs from the tap through the
 * shop into the profile and comes out as toolNumChanged, goldNumChanged and one logEvent; a
 * refused one changes neither stock nor gold and sends none of them. Further tests cover the video
 * button, whose cooldown is shared with AddGoldWin, and closing. Gold is set up before goldEvents_
 * is cleared, so that the setup does not count as a purchase.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "frame/game_helper.h"
#include "shop/game_shop_layer.h"
#include "shop/shop_fixture.h"

namespace hexpop {
namespace {

using testing::ShopTest;

// The picture file of the notice a purchase raised, or "" when none is up.
std::string noticeOf(GameShopLayer* shop) {
  // Looks by name among the shop's direct children; the cast needs the child of that name to be a
  // sprite.
  for (hx::Node* child : shop->getChildren())
    if (child->getName() == "shopNotice") return static_cast<hx::Sprite*>(child)->getTexture()->getPath();
  return "";
}

// One try to buy: gold and the tool kind go in, the rest is expected afterwards. goldAfter is gold
// minus the price when bought (150 - 100 = 50 for kind 2) and gold itself when refused.
struct PurchaseCase {
  int gold, kind;
  int stock, goldAfter;
  const char* notice;
  int eventsSent;  // "toolNumChanged" and "goldNumChanged" each
};

class ShopPurchase : public ShopTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(ShopPurchase, GoldAgainstThePriceDecidesStockGoldNoticeAndEvents) {
  const PurchaseCase& c = GetParam();
  // Adds the difference, so the profile holds exactly c.gold whatever it started with: from 30, a
  // case of 100 adds 70 and a case of 0 adds -30.
  profile().addTotalGoldNum(c.gold - profile().getTotalGoldNum());
  GameShopLayer* shop = add(GameShopLayer::create(1));
  ASSERT_NE(shop, nullptr);
  goldEvents_ = 0;
  audio_.clearCalls();
  tap(shop->getBuyButton(c.kind));
  EXPECT_EQ(profile().getToolNum(c.kind), c.stock);
  EXPECT_EQ(profile().getTotalGoldNum(), c.goldAfter);
  EXPECT_EQ(shop->getStockLabel(c.kind)->getString(), std::to_string(c.stock));
  // Compares the end of the path alone, so a folder in front of it does not matter.
  EXPECT_THAT(noticeOf(shop), ::testing::EndsWith(c.notice));
  EXPECT_EQ(toolEvents_, c.eventsSent);
  EXPECT_EQ(goldEvents_, c.eventsSent);
  EXPECT_EQ(host_.callsTo("logEvent").size(), size_t(c.eventsSent));
  EXPECT_EQ(audio_.countOf("playEffect"), 1 + c.eventsSent) << "the click, and the till on a purchase";
  // At 60 frames a second the notice's one second takes 60 frames; the 61st is past its end.
  frames(61);  // rises 0.5 s, stays 0.5 s, gone
  EXPECT_EQ(noticeOf(shop), "");
}

// The rows sit on the edge of the price: exactly 100 buys kind 1 and 99 does not, exactly 200 buys
// kind 0, and 199 is refused for kind 3.
INSTANTIATE_TEST_SUITE_P(Table, ShopPurchase,
                         ::testing::Values(PurchaseCase{100, 1, 1, 0, "ui/buySuccess.png", 1},
                                           PurchaseCase{99, 1, 0, 99, "ui/noGold.png", 0},
                                           PurchaseCase{200, 0, 1, 0, "ui/buySuccess.png", 1},
                                           PurchaseCase{199, 3, 0, 199, "ui/noGold.png", 0},
                                           PurchaseCase{150, 2, 1, 50, "ui/buySuccess.png", 1},
                                           PurchaseCase{0, 0, 0, 0, "ui/noGold.png", 0}),
                         [](const auto& info) {
                           return "Gold" + std::to_string(info.param.gold) + "Kind" + std::to_string(info.param.kind);
                         });

TEST_F(ShopTest, FourPurchasesInARowCountOnTheLabelAndSendEachEventFourTimes) {
  // Four boosters at 100 each leave 50, too little for a fifth.
  profile().addTotalGoldNum(450);
  GameShopLayer* shop = add(GameShopLayer::create(1));
  goldEvents_ = 0;
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    tap(shop->getBuyButton(1));
    shown.push_back(shop->getStockLabel(1)->getString());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(toolEvents_, 4);
  EXPECT_EQ(goldEvents_, 4);
  EXPECT_EQ(profile().getTotalGoldNum(), 50);
  tap(shop->getBuyButton(1));  // 50 left: refused, and the shop still takes taps
  EXPECT_EQ(profile().getToolNum(1), 4);
  EXPECT_TRUE(shop->getBuyButton(0)->isEnabled());
}

// A stock that is full cannot take one more: the purchase takes no gold (it used to wrap the stock
// round to a negative count and keep the price).
TEST_F(ShopTest, AFullStockBuysNothingAndCostsNothing) {
  // More than the price of 100, so the refusal must come from the full stock and not from missing
  // gold.
  profile().addTotalGoldNum(500);
  profile().setToolNum(1, std::numeric_limits<int>::max());
  GameShopLayer* shop = add(GameShopLayer::create(1));
  goldEvents_ = 0;
  tap(shop->getBuyButton(1));
  EXPECT_EQ(profile().getToolNum(1), std::numeric_limits<int>::max());
  EXPECT_EQ(profile().getTotalGoldNum(), 500);
  EXPECT_EQ(goldEvents_, 0);
  EXPECT_EQ(toolEvents_, 0);
  EXPECT_TRUE(host_.callsTo("logEvent").empty());
}

TEST_F(ShopTest, ThePurchaseReportNamesTheLevelItIsForAndWhereTheShopOpened) {
  struct Case {
    int current, unlocked, from;
    const char* detail;
  };
  // A current level other than 0 is reported even when a higher one is unlocked: 12, not 20. With
  // 0 the report falls back to the unlocked level, 37. The gate is the opener passed as from.
  for (const Case& c : {Case{12, 20, 2, "type,1,level,12,gate,2"}, Case{0, 37, 1, "type,1,level,37,gate,1"}}) {
    // Forgets the earlier round's report, so the size check below counts this purchase alone.
    host_.clear();
    profile().setUnlockLevel(c.unlocked);
    profile().addTotalGoldNum(100);
    GameShopLayer* shop = add(GameShopLayer::create(c.from, c.current));
    tap(shop->getBuyButton(1));
    ASSERT_EQ(host_.callsTo("logEvent").size(), 1u);
    EXPECT_EQ(host_.callsTo("logEvent")[0].args, (std::vector<std::string>{"Purchase", c.detail}));
    shop->close();
  }
}

TEST_F(ShopTest, TheVideoButtonAsksForTheCodeOfItsOpenerOnlyWhenAVideoIsReady) {
  videoReady(false);
  GameShopLayer* none = add(GameShopLayer::create(1));
  EXPECT_FALSE(none->getVideoBtn()->isEnabled());
  none->menuCallback(none->getVideoBtn());  // even reached directly it asks for nothing
  EXPECT_TRUE(host_.callsTo("showShiPinGuangGao").empty());
  none->close();

  videoReady(true);
  // The opener picks the reward code: 1 asks for 16, 2 for 17.
  for (int from : {1, 2}) {
    host_.clear();
    GameShopLayer* shop = add(GameShopLayer::create(from));
    ASSERT_TRUE(shop->getVideoBtn()->isEnabled());
    tap(shop->getVideoBtn());
    tap(shop->getVideoBtn());
    ASSERT_EQ(host_.callsTo("showShiPinGuangGao").size(), 1u) << "the button is off while the video plays";
    EXPECT_EQ(host_.callsTo("showShiPinGuangGao")[0].args[0], from == 1 ? "16" : "17");
    shop->close();
  }
}

TEST_F(ShopTest, AFreeGoldVideoStartsTheSharedCooldownWithoutRestartingTheShopsOwn) {
  videoReady(true);
  GameShopLayer* shop = add(GameShopLayer::create(1));
  tap(shop->getVideoBtn());
  native::getReward(16);
  EXPECT_EQ(AddGoldWin::delayTime, GlobalParameter::getTime() + 60);
  // The tap had switched the button off and the reward frees it again, since this shop opened with
  // no cooldown and does not take up the new one. The next shop reads the shared end time when it
  // opens and so waits the full 60 s.
  EXPECT_TRUE(shop->getVideoBtn()->isEnabled());
  EXPECT_FALSE(shop->getPanel()->getChildByName("shopCountdown")->isVisible());
  shop->close();
  GameShopLayer* next = add(GameShopLayer::create(1));
  EXPECT_FALSE(next->getVideoBtn()->isEnabled());
  EXPECT_EQ(next->offer().remaining(), 60);
}

TEST_F(ShopTest, CloseRemovesTheShopAndEndsItsButtons) {
  GameShopLayer* shop = add(GameShopLayer::create(1));
  hx::Button* buy = shop->getBuyButton(1);
  tap(shop->getPanel()->getChildByTag(GameShopLayer::kCloseTag));
  EXPECT_EQ(shop->getParent(), nullptr);
  EXPECT_FALSE(buy->isEnabled());
}

}  // namespace
}  // namespace hexpop
