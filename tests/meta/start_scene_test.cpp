// The title: the splash of the first showing (touches swallowed, effects preloaded, the banner and
// screen code 10 at its end), later showings without it, start and settings.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "frame/game_events.h"
#include "frame/visible_rect.h"
#include "meta/level_choose_scene.h"
#include "meta/start_scene.h"
#include "support/profile_fixture.h"
#include "widgets/game_layer_pause.h"
#include "widgets/scene_routes.h"

namespace hexpop {
namespace {

// Each test shows its own title and reads the outcome from the running scene and from the calls
// that the fake host and audio recorded.
class StartSceneTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(720, 1280)));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    profile().setUnlockLevel(6);  // the host hears banner requests from level 6
  }
  void TearDown() override {
    hx::Director::getInstance()->setView(nullptr);
    ProfileTest::TearDown();
  }
  // The layer under test is the first child of the running scene; the result is null when there is
  // no scene or it is empty.
  hx::Node* top() {
    hx::Scene* s = hx::Director::getInstance()->getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren()[0] : nullptr;
  }
  // The frame lets the new scene take over before it is read. The result is null if something
  // other than a title is on top.
  StartScene* showTitle() {
    hx::Director::getInstance()->replaceScene(StartScene::createScene());
    frames(1);
    return dynamic_cast<StartScene*>(top());
  }
  void tapAt(hx::Vec2 at) {
    auto* events = hx::Director::getInstance()->getEventDispatcher();
    events->handleTouchBegan(1, at);
    events->handleTouchEnded(1, at);
  }
  // Keeps the calls in order and, of their arguments, just the first: changeScene with 9 becomes
  // "changeScene 9".
  std::vector<std::string> hostMethods() {
    std::vector<std::string> out;
    for (const HostCall& c : host_.calls()) out.push_back(c.method + (c.args.empty() ? "" : " " + c.args[0]));
    return out;
  }
};

TEST_F(StartSceneTest, FirstShowingSplashesThenLaterShowingsDoNot) {
  StartScene* title = showTitle();
  ASSERT_NE(title, nullptr);
  ASSERT_NE(title->splashLayer, nullptr);
  EXPECT_EQ(audio_.countOf("preloadEffect"), 19);
  EXPECT_EQ(hostMethods(), (std::vector<std::string>{"changeScene 9"}));
  // A tap on the start button during the splash reaches nothing.
  tapAt(VisibleRect::bottom() + hx::Vec2(0, 450));
  frames(1);
  EXPECT_EQ(top(), title);
  EXPECT_EQ(audio_.countOf("playEffect"), 0) << "no click either";
  // 125 frames of 1/60 s are about 2.08 s, enough for the splash to end.
  for (int i = 0; i < 125; ++i) {
    hx::platform::advanceVirtualTime(1.0 / 60);
    frames(1);
  }
  EXPECT_EQ(title->splashLayer, nullptr);
  EXPECT_EQ(hostMethods(), (std::vector<std::string>{"changeScene 9", "showBannerGuangGao 6", "changeScene 10"}))
      << "the banner before the screen code";

  // Both records are emptied so that the checks below see the second showing alone. There the
  // order turns round: the screen code first, then the banner.
  host_.clear();
  audio_.clearCalls();
  title = showTitle();
  EXPECT_EQ(title->splashLayer, nullptr);
  EXPECT_EQ(hostMethods(), (std::vector<std::string>{"changeScene 10", "showBannerGuangGao 6"}));
  EXPECT_EQ(audio_.countOf("preloadEffect"), 0);
}

TEST_F(StartSceneTest, StartOpensTheMapWithNoLevelChosen) {
  // With this flag off the title comes without its splash, which would swallow the tap.
  profile().setFirstInter(false);
  // A map with level 4 chosen comes first; without it a current level of 0 at the end would not
  // show that the start button clears the choice.
  SceneFlow::toMap(4);
  frames(1);
  showTitle();
  tapAt(VisibleRect::bottom() + hx::Vec2(0, 450));
  frames(1);
  auto* map = dynamic_cast<LevelChooseScene*>(top());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(SceneFlow::currentLevel(), 0);
  EXPECT_EQ(map->tollgateLayer(), nullptr);
}

TEST_F(StartSceneTest, SettingsButtonHidesWhileTheStripIsOpen) {
  profile().setFirstInter(false);
  StartScene* title = showTitle();
  ASSERT_NE(title->setBtn, nullptr);
  // Read before the tap, because the same point is tapped again for the strip's close. It goes to
  // the dispatcher unconverted, which holds as long as the button's parent sits at the world's
  // origin.
  const hx::Vec2 at = title->setBtn->getPosition();
  tapAt(at);
  GameLayerPause* strip = nullptr;
  for (hx::Node* c : title->getChildren())
    if (auto* p = dynamic_cast<GameLayerPause*>(c)) strip = p;
  ASSERT_NE(strip, nullptr);
  EXPECT_FALSE(strip->isInGame());
  EXPECT_FALSE(title->setBtn->isVisible());
  // The strip's close sits where the settings button was; closing it brings the button back.
  tapAt(at);
  // Half a second of frames for the strip to close; the button is not expected back at once.
  frames(30);
  EXPECT_TRUE(title->setBtn->isVisible());
}

}  // namespace
}  // namespace hexpop
