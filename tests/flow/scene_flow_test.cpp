/*
 * Moves between the game's scenes through a real director and looks at what is on show afterwards.
 * The fixture puts a plain 720 x 1280 view in place, and its helper names the first layer of the
 * running scene. A test asks for a scene, runs at least one frame, and only then compares that
 * name and the current level.
 */
#include "flow/scene_flow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/director.h"
#include "frame/global_parameter.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

class SceneFlowTest : public testing::ProfileTest {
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
  // The kind of the running scene's first layer ("" for an empty scene).
  std::string shown() {
    hx::Scene* s = hx::Director::getInstance()->getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren().front()->kindName() : "";
  }
};

TEST_F(SceneFlowTest, EachWaySetsItsCurrentLevelAndShowsItsScene) {
  SceneFlow::toMap(7);
  frames(1);
  EXPECT_EQ(shown(), "LevelChooseScene");
  EXPECT_EQ(SceneFlow::currentLevel(), 7);

  // An empty text means the level was opened; a refusal gives the reason as text instead.
  ASSERT_EQ(SceneFlow::toLevel(2), "");
  frames(1);
  EXPECT_EQ(shown(), "GameScene");
  EXPECT_EQ(SceneFlow::currentLevel(), 2);

  SceneFlow::toTitle();
  frames(1);
  EXPECT_EQ(shown(), "StartScene");
}

TEST_F(SceneFlowTest, ALevelTheCatalogueDoesNotListChangesNothing) {
  SceneFlow::toMap(0);
  frames(1);
  const std::string why = SceneFlow::toLevel(100000);
  EXPECT_NE(why.find("100000"), std::string::npos) << why;
  // This frame gives a wrongly requested scene the chance to appear before the map is checked.
  frames(1);
  EXPECT_EQ(shown(), "LevelChooseScene");
  EXPECT_EQ(SceneFlow::currentLevel(), 0);
}

TEST_F(SceneFlowTest, TheCurtainRunsItsFollowUpOnceWhenTheCloudsHaveMet) {
  SceneFlow::toTitle();
  frames(1);
  hx::Node* host = hx::Director::getInstance()->getRunningScene()->getChildren().front();
  int runs = 0;
  SceneFlow::afterCurtain(host, [&] { ++runs; });
  // The follow-up must come between frame 56 and frame 65. The 120 frames after that would expose
  // a second run.
  frames(55);
  EXPECT_EQ(runs, 0);
  frames(10);
  EXPECT_EQ(runs, 1);
  frames(120);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace hexpop
