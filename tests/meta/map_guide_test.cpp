// The map's first guide: a hole on level 1's node for a player who has never played.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "flow/scene_flow.h"
#include "frame/localized_strings.h"
#include "frame/visible_rect.h"
#include "meta/daily_gift_popup.h"
#include "meta/level_choose_scene.h"
#include "meta/level_entry_popup.h"
#include "meta/playable_levels.h"
#include "meta/treasure_chest.h"
#include "support/profile_fixture.h"
#include "widgets/change_hand.h"
#include "widgets/game_leader_layer.h"

namespace hexpop {
namespace {

class MapGuide : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(720, 1280)));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    PlayableLevels::instance().reset();
    // Today's gift is taken, so the map opens only what these tests are about.
    store().setIntegerForKey(DailyGiftPopup::kDayKey, DailyGiftPopup::dayOf(GlobalParameter::getTime()));
  }
  void TearDown() override {
    PlayableLevels::instance().reset();
    hx::Director::getInstance()->setView(nullptr);
    ProfileTest::TearDown();
  }
  LevelChooseScene* openMap(int cur) {
    SceneFlow::toMap(cur);
    frames(1);
    hx::Scene* s = hx::Director::getInstance()->getRunningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<LevelChooseScene*>(s->getChildren()[0]) : nullptr;
  }
  GameLeaderLayer* guide(LevelChooseScene* m) { return m->popups().find<GameLeaderLayer>(LevelChooseScene::kLeaderSlot); }
  void run(float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) frames(1);
  }
  void tap(hx::Vec2 at) {
    auto* events = hx::Director::getInstance()->getEventDispatcher();
    events->handleTouchBegan(1, at);
    events->handleTouchEnded(1, at);
  }
};

TEST_F(MapGuide, AHoleOnLevelOneThatPassesItsTapToTheNode) {
  LevelChooseScene* m = openMap(0);
  ASSERT_NE(m, nullptr);
  auto* guide = m->popups().find<GameLeaderLayer>(LevelChooseScene::kLeaderSlot);
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->getLocalZOrder(), 100);
  EXPECT_EQ(guide->getHoleRadius(), 60);
  EXPECT_EQ(guide->getText(), "");
  hx::Button* first = m->nodeOfLevel(1);
  // The button's position is relative to its parent, while the hole and the taps use world
  // coordinates.
  const hx::Vec2 node = first->getParent()->convertToWorldSpace(first->getPosition());
  EXPECT_EQ(guide->getHolePos(), node);

  // Outside the hole: the guide stays and nothing below hears the tap.
  tap(node + hx::Vec2(0, 200));
  EXPECT_NE(m->popups().find<GameLeaderLayer>(LevelChooseScene::kLeaderSlot), nullptr);
  EXPECT_EQ(m->tollgateLayer(), nullptr);
  // On the node: the guide goes and the same tap opens level 1's entry popup.
  tap(node);
  // No frame has run since the tap, so closing the guide and opening the popup both belong to the
  // same touch.
  EXPECT_EQ(m->popups().find<GameLeaderLayer>(LevelChooseScene::kLeaderSlot), nullptr);
  EXPECT_NE(m->tollgateLayer(), nullptr);
}

TEST_F(MapGuide, OnlyBeforeTheFirstWinAndWithoutALevelChosen) {
  // Each condition is broken alone: first leader step 1 with no level chosen, then step 0 with
  // level 1 chosen.
  profile().setLeaderStep(1);
  LevelChooseScene* m = openMap(0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->popups().find<GameLeaderLayer>(LevelChooseScene::kLeaderSlot), nullptr);
  profile().setLeaderStep(0);
  m = openMap(1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->popups().find<GameLeaderLayer>(LevelChooseScene::kLeaderSlot), nullptr);
}

TEST_F(MapGuide, LevelSixChestGuidesTheFirstTime) {
  profile().setLeaderStep(4);
  profile().setUnlockLevel(6);
  profile().setOpenNewLevel(false);
  profile().setRatePromptLevel(6);  // asked already: nothing waits before the entry popup
  LevelChooseScene* m = openMap(6);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->tollgateLayer(), nullptr);
  GameLeaderLayer* g = guide(m);
  ASSERT_NE(g, nullptr) << "the chest's guide comes with the popup";
  EXPECT_EQ(g->getParent(), m);
  EXPECT_EQ(g->getLocalZOrder(), 100);
  EXPECT_EQ(g->getHoleRadius(), 150);
  EXPECT_EQ(g->getHolePos(), VisibleRect::center() + hx::Vec2(10, 140));
  EXPECT_EQ(g->getText(), LocalizedStrings::getStringByKey("clickBox"));
  // The chest lies in the hole: the tap on it closes the guide and opens the chest.
  TreasureChest* chest = m->tollgateLayer()->chest();
  tap(chest->chestCentre());
  EXPECT_EQ(guide(m), nullptr);
  EXPECT_TRUE(chest->isOpened());
  run(0.9f);
  EXPECT_EQ(guide(m), nullptr) << "the gifts guide waits a second";
  run(0.2f);
  g = guide(m);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->getText(), LocalizedStrings::getStringByKey("useBoxRewards"));
  EXPECT_EQ(g->getHoleRadius(), 0);

  // Once level 6 was won the chest comes without guides.
  profile().setRewardBoxLeader(true);
  m = openMap(6);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(guide(m), nullptr);
  tap(m->tollgateLayer()->chest()->chestCentre());
  run(1.5f);
  EXPECT_EQ(guide(m), nullptr);
}

TEST_F(MapGuide, HandOnTheChestOfLevelsSevenAndEightUntilWon) {
  profile().setLeaderStep(5);
  profile().setRewardBoxLeader(true);
  profile().setUnlockLevel(9);
  profile().setOpenNewLevel(false);
  // The score is what makes level 8 count as won. Level 7 has none and gets the hand; 9 and 6 have
  // none either but lie outside the pair.
  profile().setBestScore(8, 200);
  struct Case {
    int level;
    bool hand;
  };
  for (const Case& c : {Case{7, true}, Case{8, false}, Case{9, false}, Case{6, false}}) {
    SCOPED_TRACE(c.level);
    LevelChooseScene* m = openMap(c.level);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->tollgateLayer(), nullptr);
    EXPECT_EQ(bool(m->hand), c.hand);
    if (!c.hand) continue;
    EXPECT_NE(dynamic_cast<ChangeHand*>(m->hand.get()), nullptr);
    EXPECT_EQ(m->hand->getParent(), m);
    EXPECT_EQ(m->hand->getPosition(), VisibleRect::center() + hx::Vec2(10, 70));
    // Gone at the first touch on the chest.
    hx::WeakRef<hx::Node> hand = m->hand.get();
    tap(m->tollgateLayer()->chest()->chestCentre());
    EXPECT_FALSE(hand.get() && hand->getParent());
  }
  // Closing the popup takes the hand with it.
  LevelChooseScene* m = openMap(7);
  ASSERT_TRUE(m && m->hand);
  hx::WeakRef<hx::Node> hand = m->hand.get();
  m->closeTollgateCallback();
  EXPECT_FALSE(hand.get() && hand->getParent());
}

}  // namespace
}  // namespace hexpop
