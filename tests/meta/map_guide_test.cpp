// The map's first guide: a hole on level 1's node for a player who has never played.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "flow/scene_flow.h"
#include "meta/level_choose_scene.h"
#include "meta/playable_levels.h"
#include "play/game_leader_layer.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

class MapGuide : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(720, 1280)));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    PlayableLevels::instance().reset();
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
  const hx::Vec2 node = first->getParent()->convertToWorldSpace(first->getPosition());
  EXPECT_EQ(guide->getHolePos(), node);

  // Outside the hole: the guide stays and nothing below hears the tap.
  tap(node + hx::Vec2(0, 200));
  EXPECT_NE(m->popups().find<GameLeaderLayer>(LevelChooseScene::kLeaderSlot), nullptr);
  EXPECT_EQ(m->tollgateLayer(), nullptr);
  // On the node: the guide goes and the same tap opens level 1's entry popup.
  tap(node);
  EXPECT_EQ(m->popups().find<GameLeaderLayer>(LevelChooseScene::kLeaderSlot), nullptr);
  EXPECT_NE(m->tollgateLayer(), nullptr);
}

TEST_F(MapGuide, OnlyBeforeTheFirstWinAndWithoutALevelChosen) {
  profile().setLeaderStep(1);
  LevelChooseScene* m = openMap(0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->popups().find<GameLeaderLayer>(LevelChooseScene::kLeaderSlot), nullptr);
  profile().setLeaderStep(0);
  m = openMap(1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->popups().find<GameLeaderLayer>(LevelChooseScene::kLeaderSlot), nullptr);
}

}  // namespace
}  // namespace hexpop
