// A purchase (the booster and its price) is stored all or nothing: the game is killed at random
// moments while the player buys booster after booster, and the gold left plus the price of every
// booster in stock always equals the gold there was.
#include <gtest/gtest.h>

#include <functional>

#include "shop/game_shop_layer.h"
#include "shop_fixture.h"
#include "support/kill_at_random.h"

namespace hexpop {
namespace {

class PurchaseKill : public testing::ShopTest {};

TEST_F(PurchaseKill, AKilledShopNeverGivesABoosterWithoutItsPrice) {
  constexpr int kGold = 2'000'000;
  profile().addTotalGoldNum(kGold);
  auto loop = [&](const std::function<void()>& ready) {
    GameShopLayer* shop = add(GameShopLayer::create(1));
    if (!shop) _exit(2);
    for (int i = 0;; ++i) {
      tap(shop->getBuyButton(i % kToolKinds));
      ready();
    }
  };
  auto check = [&](int round) {
    long long spent = 0;
    int bought = 0;
    for (int kind = 0; kind < kToolKinds; ++kind) {
      spent += (long long)GameShopLayer::kPrices[size_t(kind)] * profile().getToolNum(kind);
      bought += profile().getToolNum(kind);
    }
    EXPECT_GT(bought, round);
    EXPECT_EQ(profile().getTotalGoldNum() + spent, kGold) << bought << " boosters bought";
  };
  testing::killAtRandom(5, loop, check);
}

}  // namespace
}  // namespace hexpop
