// The settings strip: its buttons, the leave question, and leaving a level or the game.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "frame/game_events.h"
#include "frame/my_sound_manager.h"
#include "meta/level_choose_scene.h"
#include "play_fixture.h"
#include "widgets/game_layer_pause.h"
#include "widgets/scene_routes.h"

namespace hexpop::testing {
namespace {

// Opens the settings strip over a running level 12, or over a bare scene for the title, and taps
// its buttons. The strip is the manager's child with tag 10, so looking up that tag tells whether
// it is still open. Leaving takes two steps: the leave button brings up a question, and its yes
// button starts a curtain that must close before the quit is reported and the map opens. The tests
// step frames between these points, and the order of confirming, closing and reporting is what
// several of them check.
class Pause : public PlayTest {
 protected:
  GameLayerPause* openStrip() {
    writeLevel(12, {{0, 0, 100}, {0, 4, 1}, {0, 8, 2}}, 20);
    gm_ = play(12);
    if (!gm_) return nullptr;
    // One use of the tool at index 1, which the quit report later gives as "item2=1".
    gm_->setToolUses({0, 1, 0, 0});
    // Calls the button's handler as the end of a touch would. The recorded sounds and host calls
    // are cleared after it, so a click made by opening the strip is not counted.
    gm_->menuSetCallback(gm_->state().setBtn, hx::Button::TouchEventType::ENDED);
    audio_.clearCalls();
    host_.clear();
    return gm_->getChildByTag<GameLayerPause>(10);
  }
  // The asset path of a button's normal picture ("ui/....png").
  static std::string picture(const hx::Button* b) {
    // Cutting at the last "ui/" makes the result independent of the folder the assets are loaded
    // from. A path without it comes back whole.
    const std::string path = b->getNormalImage()->getTexture()->getPath();
    const size_t ui = path.rfind("ui/");
    return ui == std::string::npos ? path : path.substr(ui);
  }
  // The strip's (or its question's) button with that tag and picture.
  static hx::Button* button(hx::Node* root, int tag, const std::string& image = "") {
    // Searches depth first. With no image given the tag alone decides; naming one picks out the
    // right button where a tag is not enough.
    for (hx::Node* child : root->getChildren()) {
      if (auto* b = dynamic_cast<hx::Button*>(child); b && b->getTag() == tag && (image.empty() || picture(b) == image))
        return b;
      if (hx::Button* found = button(child, tag, image)) return found;
    }
    return nullptr;
  }
  // The button must be enabled, or the helper stops with a failure and sends no touch. Both halves
  // of the touch go to the same point, worked out through the parent because the position is in
  // its coordinates.
  static void tap(hx::Button* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled());
    const hx::Vec2 at = b->getParent()->convertToWorldSpace(b->getPosition());
    auto* d = hx::Director::getInstance()->getEventDispatcher();
    d->handleTouchBegan(0, at);
    d->handleTouchEnded(0, at);
  }
  hx::Node* runningLayer() {
    hx::Scene* s = hx::Director::getInstance()->getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren()[0] : nullptr;
  }
};

TEST_F(Pause, MusicAndSoundButtonsShowTheSettings) {
  GameLayerPause* strip = openStrip();
  ASSERT_NE(strip, nullptr);
  // Picture 3 stands for music on and 5 for music off; for the sound button below it is 4 and 6.
  EXPECT_EQ(picture(strip->getMusicButton()), "ui/jiemian_shezhi3.png");
  tap(strip->getMusicButton());
  EXPECT_FALSE(MySoundManager::getMusicIsOn());
  EXPECT_EQ(picture(strip->getMusicButton()), "ui/jiemian_shezhi5.png");
  // The second tap checks the way back and also leaves the music on again.
  tap(strip->getMusicButton());
  EXPECT_TRUE(MySoundManager::getMusicIsOn());
  EXPECT_EQ(picture(strip->getMusicButton()), "ui/jiemian_shezhi3.png");

  // The click follows the new sound setting: none when sound was just switched off.
  audio_.clearCalls();
  tap(strip->getSoundButton());
  EXPECT_FALSE(MySoundManager::getSoundEffectIsOn());
  EXPECT_EQ(picture(strip->getSoundButton()), "ui/jiemian_shezhi6.png");
  // The setting changes before the click is played, so switching off is silent and switching on is
  // heard.
  EXPECT_FALSE(played("sound/click_btn.ogg"));
  tap(strip->getSoundButton());
  EXPECT_EQ(picture(strip->getSoundButton()), "ui/jiemian_shezhi4.png");
  EXPECT_TRUE(played("sound/click_btn.ogg"));
  EXPECT_NE(gm_->getChildByTag(10), nullptr) << "the toggles keep the strip";
}

TEST_F(Pause, EveryWayOutShowsTheSettingsButtonAgain) {
  enum Way { kClose, kBeside, kExitSure };
  // Every way gets a freshly opened strip, since the one before has removed its own.
  for (Way w : {kClose, kBeside, kExitSure}) {
    SCOPED_TRACE(w);
    GameLayerPause* strip = openStrip();
    ASSERT_NE(strip, nullptr);
    if (w == kClose) tap(button(strip, GameLayerPause::kCloseTag));
    if (w == kBeside) {
      // This point lies beside the strip, where a touch closes it.
      down({100, 700});
      up({100, 700});
    }
    if (w == kExitSure) events::send(events::exitSure);
    EXPECT_EQ(gm_->getChildByTag(10), nullptr);
    EXPECT_TRUE(gm_->state().setBtn->isVisible());
  }
  // A touch on the bar between buttons does nothing.
  GameLayerPause* strip = openStrip();
  // 45 below the bar's position is still on the bar but on none of its buttons.
  const hx::Vec2 onBar = strip->getBar()->getPosition() + hx::Vec2(0, -45);
  down(onBar);
  up(onBar);
  // Comparing with the old pointer also rules out a strip that was closed and opened anew.
  EXPECT_EQ(gm_->getChildByTag(10), strip);
}

TEST_F(Pause, LeaveAskedAndDeclinedKeepsTheStrip) {
  GameLayerPause* strip = openStrip();
  ASSERT_NE(strip, nullptr);
  tap(button(strip, GameLayerPause::kLeaveTag));
  frames(31);  // the question grows in
  ASSERT_NE(strip->getConfirmLayer(), nullptr);
  tap(button(strip->getConfirmLayer(), GameLayerPause::kConfirmNoTag, "ui/anniu_fou.png"));
  // The declined question is looked for one frame later, once it has had time to go.
  frames(1);
  EXPECT_EQ(strip->getConfirmLayer(), nullptr);
  EXPECT_EQ(gm_->getChildByTag(10), strip);
  tap(button(strip, GameLayerPause::kLeaveTag));
  frames(31);  // the question grows in
  EXPECT_NE(strip->getConfirmLayer(), nullptr) << "asked again";
}

TEST_F(Pause, LeavingALevelReportsAQuitAndOpensTheMap) {
  GameLayerPause* strip = openStrip();
  ASSERT_NE(strip, nullptr);
  // Known values for the report checked below: 17 shots left and, with the next line, a shot
  // already fired.
  gm_->setShotsLeft(17); gm_->setReportedShots(17);
  gm_->setFired(true);
  profile().setDaojishi(GlobalParameter::getTime());  // the map pays out no life of its own
  tap(button(strip, GameLayerPause::kLeaveTag));
  frames(31);  // the question grows in
  hx::Button* yes = button(strip->getConfirmLayer(), GameLayerPause::kConfirmYesTag, "ui/anniu_shi.png");
  tap(yes);
  EXPECT_FALSE(yes->isEnabled()) << "yes acts once";
  frames(30);
  EXPECT_TRUE(host_.callsTo("failLevel").empty()) << "the curtain closes first";
  EXPECT_EQ(gm_->getGameState(), GameManager::kStateWaiting) << "the level goes on under the strip";
  frames(40);
  // The second value, "1", marks a quit, where a failed level sends "0". The third is the shots
  // left, and "0/1" is the pets freed against the goal. About 70 frames have passed since yes; at
  // 30 there was no report yet.
  EXPECT_EQ(host_.callsTo("failLevel"),
            (std::vector<HostCall>{{"failLevel", {"1012", "1", "17", "item2=1", "true", "0/1"}}}));
  EXPECT_EQ(SceneFlow::currentLevel(), 0);
  // The current level is cleared first, and the map is the running scene one frame later.
  frames(1);
  EXPECT_NE(dynamic_cast<LevelChooseScene*>(runningLayer()), nullptr);
  EXPECT_EQ(profile().getLifeNum(), 0) << "no life given back";
}

// A confirmed leave and the level's end exclude each other: the first holds, nothing opens or
// charges over the curtain, and the host hears of the level once.
TEST_F(Pause, AConfirmedLeaveAndTheLevelsEndExcludeEachOther) {
  // Runs the leave up to the pressed yes and returns while the curtain is still closing, so the
  // caller can let the level end under it.
  auto confirmLeave = [&](GameLayerPause* strip) {
    tap(button(strip, GameLayerPause::kLeaveTag));
    frames(31);  // the question grows in
    tap(button(strip->getConfirmLayer(), GameLayerPause::kConfirmYesTag, "ui/anniu_shi.png"));
  };
  {
    SCOPED_TRACE("the leave first: the goal reached and the shots run out under the curtain");
    GameLayerPause* strip = openStrip();
    ASSERT_NE(strip, nullptr);
    profile().addTotalGoldNum(1000);
    // Read back after adding, so the check below holds whatever gold the profile had before.
    const int gold = profile().getTotalGoldNum();
    confirmLeave(strip);
    // After 20 frames the quit is not yet reported, so both endings tried next fall between the
    // confirmation and the report.
    frames(20);
    gm_->setPetsFreed(gm_->state().tollgateConfig.iCount);
    gm_->addSaveChongWu();
    EXPECT_FALSE(gm_->state().bGoalReached) << "no celebration over the curtain";
    // The second ending: without the leave, running out of shots here would open the continue
    // offer.
    gm_->setShotsLeft(0);
    gm_->BGameSuccess(0);
    EXPECT_FALSE(scene()->popups().isOpen(GameScene::kContinueSlot)) << "no continue offer";
    // With the 20 before, 80 frames have passed, more than the 70 after which a quit has been
    // reported.
    frames(60);
    EXPECT_EQ(profile().getTotalGoldNum(), gold);
    EXPECT_TRUE(host_.callsTo("finishLevel").empty());
    ASSERT_EQ(host_.callsTo("failLevel").size(), 1u);
    EXPECT_EQ(host_.callsTo("failLevel")[0].args[1], "1") << "reported as a quit";
  }
  {
    SCOPED_TRACE("the level lost first: the leave is refused");
    GameLayerPause* strip = openStrip();
    ASSERT_NE(strip, nullptr);
    tap(button(strip, GameLayerPause::kLeaveTag));
    frames(31);
    // The level is lost while the question is still on screen, so the yes that follows comes too
    // late.
    gm_->OnTouchOver();
    tap(button(strip->getConfirmLayer(), GameLayerPause::kConfirmYesTag, "ui/anniu_shi.png"));
    EXPECT_EQ(gm_->getChildByTag(10), nullptr) << "the strip goes; nothing is left to leave";
    // Two seconds are long enough for a curtain to close and report a quit, so a single report
    // shows that none was started.
    frames(120);
    ASSERT_EQ(host_.callsTo("failLevel").size(), 1u);
    EXPECT_EQ(host_.callsTo("failLevel")[0].args[1], "0") << "reported as failed, not quit";
    EXPECT_TRUE(scene()->popups().isOpen(GameScene::kFailSlot));
  }
}

// The strip pauses and dims the level; the tap that closes it is spent on closing it.
TEST_F(Pause, TheOpenStripPausesTheLevelAndItsClosingTapFiresNothing) {
  GameLayerPause* strip = openStrip();
  ASSERT_NE(strip, nullptr);
  const int shots = gm_->state().bubbleNum;
  // The timer is due after 0.1 s, or 6 frames. It must stay silent for 30 frames under the strip
  // and fire within 10 once the strip is gone.
  gm_->scheduleOnce([this](float) { gm_->setScore(4242); }, 0.1f, "probe");
  frames(30);
  EXPECT_NE(gm_->state().score, 4242) << "the level's timers wait while the strip is open";
  // 300 above the waiting ball, a spot where a tap would fire a shot if the strip were not open.
  const hx::Vec2 board = gm_->state().cannon->getReadyBubblePosition(false) + hx::Vec2(0, 300);
  down(board);
  up(board);
  EXPECT_EQ(gm_->getChildByTag(10), nullptr) << "the tap closed the strip";
  EXPECT_EQ(gm_->state().bubbleNum, shots) << "and fired nothing";
  EXPECT_EQ(gm_->getGameState(), GameManager::kStateWaiting);
  frames(10);
  EXPECT_EQ(gm_->state().score, 4242) << "the timers run again";
}

// Once the goal is reached the settings button waits for the level-won bookkeeping.
TEST_F(Pause, TheSettingsButtonStaysHiddenFromTheGoalToTheWin) {
  GameLayerPause* strip = openStrip();
  ASSERT_NE(strip, nullptr);
  gm_->setPetsFreed(gm_->state().tollgateConfig.iCount);
  gm_->setGameState(GameManager::kStateWon);
  gm_->addSaveChongWu();
  EXPECT_EQ(gm_->getChildByTag(10), nullptr) << "reaching the goal removes the strip";
  EXPECT_FALSE(gm_->state().setBtn->isVisible());
  // The handler is called directly although the button is hidden, so it is the manager that has to
  // refuse.
  gm_->menuSetCallback(gm_->state().setBtn, hx::Button::TouchEventType::ENDED);
  EXPECT_EQ(gm_->getChildByTag(10), nullptr) << "and it does not open again";
}

TEST_F(Pause, OnTheTitleLeavingExitsTheGame) {
  // There is no level here: the strip is given SceneFlow::quit to run on leaving, and it sits on
  // the running scene.
  hx::Ref<GameLayerPause> strip = GameLayerPause::create({600, 1200}, false, true, {&SceneFlow::quit, nullptr});
  ASSERT_NE(strip, nullptr);
  hx::Director::getInstance()->getRunningScene()->addChild(strip, 100);
  tap(button(strip.get(), GameLayerPause::kLeaveTag));
  frames(31);
  ASSERT_NE(strip->getConfirmLayer(), nullptr);
  // Asking alone must not end the game; the request comes only with the yes below.
  EXPECT_FALSE(hx::Director::getInstance()->isEndRequested());
  tap(button(strip->getConfirmLayer(), GameLayerPause::kConfirmYesTag, "ui/anniu_shi.png"));
  EXPECT_TRUE(hx::Director::getInstance()->isEndRequested());
}

}  // namespace
}  // namespace hexpop::testing
