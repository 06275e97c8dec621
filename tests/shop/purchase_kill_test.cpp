// A purchase (the booster and its price) is stored all or nothing: the game is killed at random
// moments while the player buys booster after booster, and the gold left plus the price of every
// booster in stock always equals the gold there was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "shop/game_shop_layer.h"
#include "shop_fixture.h"

namespace hexpop {
namespace {

class PurchaseKill : public testing::ShopTest {};

TEST_F(PurchaseKill, AKilledShopNeverGivesABoosterWithoutItsPrice) {
  constexpr int kGold = 2'000'000;
  profile().addTotalGoldNum(kGold);
  std::srand(unsigned(::getpid()));
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    store().close();  // no open connection crosses the fork
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      GameShopLayer* shop = add(GameShopLayer::create(1));
      if (!shop) _exit(2);
      for (int i = 0;; ++i) {
        tap(shop->getBuyButton(i % kToolKinds));
        if (i == 0 && write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
      }
    }
    close(fds[1]);
    int first = 0;
    const ssize_t got = read(fds[0], &first, sizeof first);
    close(fds[0]);
    usleep(useconds_t(10000 + std::rand() % 150000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_EQ(got, ssize_t(sizeof first)) << "the child ended before its first purchase: " << status;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << status;

    long long spent = 0;
    int bought = 0;
    for (int kind = 0; kind < kToolKinds; ++kind) {
      spent += (long long)GameShopLayer::kPrices[size_t(kind)] * profile().getToolNum(kind);
      bought += profile().getToolNum(kind);
    }
    EXPECT_GT(bought, round);
    EXPECT_EQ(profile().getTotalGoldNum() + spent, kGold) << bought << " boosters bought";
  }
}

}  // namespace
}  // namespace hexpop
