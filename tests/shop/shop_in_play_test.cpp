/*
 * Opens the shop and the free-gold window from a running level instead of an empty layer: both
 * must sit in their GameScene slots, and a purchase must reach the level's own tool bar.
 */
#include <gtest/gtest.h>

#include "play/play_fixture.h"
#include "shop/add_gold_win.h"
#include "shop/game_shop_layer.h"

namespace hexpop {
namespace {

using testing::PlayTest;

TEST_F(PlayTest, TheLevelOpensTheShopAndTheFreeGoldWindowInTheirSlotsAndAPurchaseRefreshesTheToolBar) {
  profile().addTotalGoldNum(200);
  GameManager* gm = playRows(3, {"0011", "1100"}, {{{0, 0}, 100}});
  ASSERT_NE(gm, nullptr);
  GameScene* level = scene();
  level->viewShopLayer(2);
  auto* shop = level->popups().find<GameShopLayer>(GameScene::kShopSlot);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->getFrom(), 2);
  // The button's position is relative to its parent, while the touch needs world coordinates.
  const hx::Vec2 at = shop->getBuyButton(3)->getParent()->convertToWorldSpace(shop->getBuyButton(3)->getPosition());
  down(at);
  up(at);
  EXPECT_EQ(profile().getToolNum(3), 1);
  // Read while the shop is still open: the bar follows the purchase, not the closing.
  EXPECT_EQ(gm->state().toolNumLabels[3]->getString(), "1");
  shop->close();
  EXPECT_FALSE(level->popups().isOpen(GameScene::kShopSlot));

  level->showAddGoldWin(21);
  auto* win = level->popups().find<AddGoldWin>(GameScene::kAddGoldSlot);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->getCode(), 21);
}

}  // namespace
}  // namespace hexpop
