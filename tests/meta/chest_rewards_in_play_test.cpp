/*
 * Opens the chest in a level's entry popup by touch, then plays that level and checks that both
 * rewards took effect. The profile's reward tools carry them from the popup to the game.
 */
#include <gtest/gtest.h>

#include "meta/level_entry_popup.h"
#include "meta/treasure_chest.h"
#include "play/play_fixture.h"

namespace hexpop {
namespace {

using testing::PlayTest;

TEST_F(PlayTest, AChestOpenedInLevelSixsPopupTurnsTheLongLineOnAndPutsItsBoosterOnTheFreeButton) {
  writeLevel(6, {{0, 0, 1}, {0, 1, 1}, {0, 2, 2}, {1, 0, 101}});
  profile().setUnlockLevel(6);
  // Emptied first, so the 0 and 1 found below come from the chest.
  profile().setRewardTools({});
  hx::Ref<LevelEntryPopup> popup = hx::createNode<LevelEntryPopup>(6, [] {}, [] {});
  ASSERT_NE(popup, nullptr);
  hx::Director::getInstance()->getRunningScene()->addChild(popup, 10);
  TreasureChest* chest = popup->chest();
  down(chest->chestCentre());
  up(chest->chestCentre());
  ASSERT_EQ(profile().getRewardTools(), (std::vector<int>{0, 1}));

  GameManager* gm = play(6);
  ASSERT_NE(gm, nullptr);
  // At 60 frames a second this is 1 s, 0.2 s past their arrival.
  frames(60);  // the rewards arrive 0.8 s after the cannon
  EXPECT_TRUE(gm->getBLong());
  ASSERT_NE(gm->state().rewardToolBtn, nullptr);
  EXPECT_TRUE(gm->state().rewardToolBtn->isVisible());
  EXPECT_EQ(gm->state().rewardToolBtn->getTag(), 1);
}

}  // namespace
}  // namespace hexpop
