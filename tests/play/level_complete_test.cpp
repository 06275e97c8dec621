// The level-complete screen: stars, the gold reward and its video, leaving, and the lucky-wheel rule.
#include <gtest/gtest.h>

#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "frame/game_events.h"
#include "meta/level_choose_scene.h"
#include "meta/lucky_spin.h"
#include "play/game_success_layer.h"
#include "play_fixture.h"

namespace hexpop::testing {
namespace {

// Wins a level on the play layer, then drives the level-complete screen with touches, host events
// and stepped frames. The results are read back from the player's profile, the store on disk, the
// recorded sounds and host calls, and the scene running afterwards. Tests start from win(), which
// drops the calls recorded while the screen opened, so later counts cover only what the test
// itself caused. A test that checks the opening has to set the level up by hand, and the wheel
// rule and star clamping are checked without playing a level.
class LevelComplete : public PlayTest {
 protected:
  // Level `level` won with `shotsLeft` shots; the level-complete screen is open.
  GameSuccessLayer* win(int level = 12, int shotsLeft = 9) {
    // Code 100 is a pet of kind 0 (kind + 100 × marker), the level's only one, so freeing one pet
    // frees them all.
    writeLevel(level, {{0, 0, 100}, {0, 4, 1}}, 20);
    gm_ = play(level);
    if (!gm_) return nullptr;
    gm_->setShotsLeft(shotsLeft); gm_->setReportedShots(shotsLeft);
    gm_->setPetsFreed(1);
    gm_->setGameState(GameManager::kStateWon);
    gm_->addSuccessLayer(false);
    // Must come after the screen opens: opening makes host calls of its own, such as finishLevel,
    // which would otherwise show up in the tests' counts.
    audio_.clearCalls();
    host_.clear();
    return scene()->popups().find<GameSuccessLayer>(GameScene::kSuccessSlot);
  }
  // Goes through a real touch at the button's world position, so a press the screen ignores has no
  // effect here either. A null button fails the assertion but ends only this helper; the calling
  // test carries on.
  void press(hx::Button* b) {
    ASSERT_NE(b, nullptr);
    const hx::Vec2 at = b->getParent()->convertToWorldSpace(b->getPosition());
    down(at);
    up(at);
  }
  hx::Button* closeButton(GameSuccessLayer* s) { return s->getPanel()->getChildByTag<hx::Button>(GameSuccessLayer::kCloseTag); }
  int effectsPlayed(const std::string& sound) const {
    int n = 0;
    // Adds 1 for each call that matches both the operation and the exact path.
    for (const auto& c : audio_.calls()) n += c.op == "playEffect" && c.path == sound;
    return n;
  }
};

TEST_F(LevelComplete, StarsFlyInHalfASecondApartWithTheirSounds) {
  GameSuccessLayer* s = win(12, 9);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getStarNum(), 3);
  // Stops just short of the first star; the single frame of the first step then brings it in. The
  // checks fall at 31, 61 and 91 frames, just past 0.5, 1 and 1.5 s.
  frames(30);  // the fly-in starts 0.5 s after the screen
  // (time after the start, stars shown, sounds heard so far)
  struct Step {
    int frames, shown;
  };
  const Step steps[] = {{1, 1}, {30, 2}, {30, 3}};
  for (const Step& st : steps) {
    frames(st.frames);
    int shown = 0;
    // Stars are told from the screen's other children by being sprites at z-order 1.
    for (hx::Node* c : s->getChildren())
      if (dynamic_cast<hx::Sprite*>(c) && c->isVisible() && c->getLocalZOrder() == 1) ++shown;
    EXPECT_EQ(shown, st.shown);
    // Exactly one play is expected for a star already shown and none for one still to come, so
    // both a repeated and an early sound fail.
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(effectsPlayed("sound/s_goalStar" + std::to_string(i) + ".ogg"), i <= st.shown ? 1 : 0) << i;
  }
  // Time for the last star to finish its flight before positions and scale are compared.
  frames(40);
  int landed = 0;
  for (hx::Node* c : s->getChildren())
    if (dynamic_cast<hx::Sprite*>(c) && c->getLocalZOrder() == 1) {
      // The running count doubles as the slot index, so the stars must be children in slot order.
      EXPECT_EQ(c->getPosition(), s->getStarPositions()[landed]);
      EXPECT_FLOAT_EQ(c->getScale(), 1.0f);
      ++landed;
    }
  EXPECT_EQ(landed, 3);
}

TEST_F(LevelComplete, StarsOutsideZeroToThreeAreClamped) {
  for (auto [stored, shown] : {std::pair{7, 3}, {-2, 0}, {2, 2}}) {
    hx::Ref<GameSuccessLayer> s = GameSuccessLayer::create({0, 0, stored});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getStarNum(), shown);
    s->addStarEffect();  // would index past the three slots unclamped
  }
}

TEST_F(LevelComplete, OpeningGivesALifeBackAndReportsTheLevel) {
  // Sets up by hand instead of through win(), which would clear the very host calls checked below.
  profile().addLifeNum(2);
  writeLevel(12, {{0, 0, 100}, {0, 4, 1}}, 20);
  gm_ = play(12);
  gm_->setShotsLeft(5); gm_->setReportedShots(5);
  gm_->setPetsFreed(1);
  host_.clear();
  gm_->addSuccessLayer(false);
  EXPECT_EQ(profile().getLifeNum(), 3);
  auto* s = scene()->popups().find<GameSuccessLayer>(GameScene::kSuccessSlot);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getLocalZOrder(), 10);
  EXPECT_EQ(host_.callsTo("changeScene"), (std::vector<HostCall>{{"changeScene", {"13"}}}));
  // The level is reported as 1000 + 12, followed by the 5 shots left; 1/1 is the one freed pet out
  // of one.
  EXPECT_EQ(host_.callsTo("finishLevel"), (std::vector<HostCall>{{"finishLevel", {"1012", "5", "", "1/1"}}}));
  EXPECT_EQ(s->getRewardGold(), 25);
  EXPECT_FALSE(s->getVideoButton()->isEnabled()) << "no video ready";
}

TEST_F(LevelComplete, CloseTwiceCreditsOnceAndLeavesWithoutALevel) {
  profile().addTotalGoldNum(10);
  GameSuccessLayer* s = win();
  ASSERT_NE(s, nullptr);
  press(closeButton(s));
  // The first press decides how the screen is left. The second close and the press on next must
  // add no click, no target level and no coins.
  press(closeButton(s));
  press(s->getNextButton());
  EXPECT_EQ(effectsPlayed("sound/click_btn.ogg"), 1);
  EXPECT_EQ(s->getTargetLevel(), 0);
  frames(90);  // the coin lands
  EXPECT_EQ(profile().getTotalGoldNum(), 35);
  // Waits well past the landing to catch a late second payment: 10 + 25 must stay 35.
  frames(120);
  EXPECT_EQ(profile().getTotalGoldNum(), 35);
  EXPECT_NE(dynamic_cast<LevelChooseScene*>(hx::Director::getInstance()->getRunningScene()->getChildren()[0]), nullptr);
  EXPECT_EQ(SceneFlow::currentLevel(), 0);
}

TEST_F(LevelComplete, NextPreselectsTheFollowingLevelButNotPastTheLast) {
  for (auto [level, next] : {std::pair{12, 13}, {399, 400}, {400, 400}}) {
    SCOPED_TRACE(level);
    hx::Ref<GameSuccessLayer> s = GameSuccessLayer::create({level, 0, 0});
    // The screen is built directly, with no level played, so it has to join the running scene for
    // touches to reach it.
    hx::Director::getInstance()->getRunningScene()->addChild(s);
    s->showStarReward(0, 3);
    press(s->getNextButton());
    EXPECT_EQ(s->getTargetLevel(), next);
    // Clears the way for the next case, whose button lies in the same place; the Ref keeps the
    // screen alive until the end of the pass.
    s->removeFromParent();
  }
}

TEST_F(LevelComplete, TheVideoRaisesTheRewardEvenWhenItEndsAfterLeaving) {
  // Has to be set before win(): with no video ready, the button is already disabled when the
  // screen opens.
  host_.setAnswer("isRewardVedioLoaded", true);
  // The video ends before leaving: 125 paid once.
  GameSuccessLayer* s = win();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->getVideoButton()->isEnabled());
  press(s->getVideoButton());
  EXPECT_EQ(host_.callsTo("showShiPinGuangGao"), (std::vector<HostCall>{{"showShiPinGuangGao", {"14"}}}));
  EXPECT_FALSE(s->getVideoButton()->isEnabled());
  events::send(events::goldRewardVideo);
  EXPECT_EQ(s->getRewardLabel()->getString(), "+125");
  EXPECT_FALSE(s->getVideoButton()->isVisible());
  EXPECT_FLOAT_EQ(s->getNextButton()->getPositionX(), s->getPanel()->getContentSize().width / 2);
  events::send(events::goldRewardVideo);  // a repeated callback changes nothing
  press(s->getNextButton());
  frames(200);
  EXPECT_EQ(profile().getTotalGoldNum(), 125);
  EXPECT_TRUE(host_.callsTo("showChaPingGuangGao").empty()) << "a video was tried: no interstitial";

  // The video ends after next was pressed: the other 100 come at once all the same.
  profile().addTotalGoldNum(-125);
  s = win();
  press(s->getVideoButton());
  press(s->getNextButton());
  frames(10);
  EXPECT_EQ(profile().getTotalGoldNum(), 25);
  events::send(events::goldRewardVideo);
  // Checked with no frame stepped in between: the 100 must be credited while the event is being
  // sent, not by an animation on a screen that is leaving.
  EXPECT_EQ(profile().getTotalGoldNum(), 125);
  frames(200);
  EXPECT_EQ(profile().getTotalGoldNum(), 125);
}

// The reward is on disk from the moment it shows: a player who leaves the game from the
// level-complete screen (the back key, the system ending it after the advert) keeps it.
TEST_F(LevelComplete, TheRewardIsOnDiskBeforeThePlayerLeavesTheScreen) {
  const auto onDisk = [this] {
    hx::LogCapture quiet;
    // Opens a second store on the same folder, so the value comes from what was written and not
    // from the profile in memory.
    return hx::KeyValueStore((root_ / "store").string()).getIntegerForKey("goldNum");
  };
  profile().addTotalGoldNum(40);
  host_.setAnswer("isRewardVedioLoaded", true);
  GameSuccessLayer* s = win();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(onDisk(), 40 + 25) << "stored with the level's result";
  press(s->getVideoButton());
  events::send(events::goldRewardVideo);
  EXPECT_EQ(onDisk(), 40 + 125) << "the video's part as soon as the host reports it";
  hx::Director::getInstance()->reset();  // gone without NEXT: the game ends here
  EXPECT_EQ(onDisk(), 40 + 125);
}

TEST_F(LevelComplete, AnInterstitialOnTheWayOutOnlyPastLevelFiveWithoutAVideo) {
  // Winning level 4 unlocks 5, winning level 5 unlocks 6.
  for (auto [level, shown] : {std::pair{4, false}, {5, true}}) {
    SCOPED_TRACE(level);
    GameSuccessLayer* s = win(level);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(profile().getUnLockLevel(), level + 1);
    press(closeButton(s));
    frames(200);
    // win() clears the host calls on every pass, so the count belongs to this level alone.
    EXPECT_EQ(host_.callsTo("showChaPingGuangGao").size(), shown ? 1u : 0u);
  }
}

TEST_F(LevelComplete, TheWheelIsDueOnTheNewMapAfterLevelTwo) {
  host_.setAnswer("isInterstitialAdLoaded", true);
  // Only the button differs: next carries level 3 to the map, which with 4 spins and an advert
  // ready makes the wheel due, while close carries level 0.
  for (auto [tag, due] : {std::pair{GameSuccessLayer::kNextTag, true}, {GameSuccessLayer::kCloseTag, false}}) {
    SCOPED_TRACE(tag);
    GameSuccessLayer* s = win(2);
    ASSERT_NE(s, nullptr);
    profile().setSpinCount(4);
    press(tag == GameSuccessLayer::kNextTag ? s->getNextButton() : closeButton(s));
    frames(200);
    hx::Scene* map = hx::Director::getInstance()->getRunningScene();
    EXPECT_NE(dynamic_cast<LevelChooseScene*>(map->getChildren()[0]), nullptr);
    bool wheel = false;
    // The wheel is looked for beside the map layer, as a direct child of the new scene.
    for (hx::Node* child : map->getChildren()) wheel = wheel || dynamic_cast<LuckySpin*>(child) != nullptr;
    EXPECT_EQ(wheel, due);
  }
}

TEST_F(LevelComplete, LuckyWheelRule) {
  const long today = 1'798'000'000;  // the fixture's day
  // A whole day earlier, so the last spin falls on the previous date.
  const long yesterday = today - 86'400;
  struct Case {
    int level, spins;
    bool ad;
    long lastSpin;
    bool opens;
  };
  // Many rows differ from another in one input. With 10 spins, no advert and a spin today, level
  // 13 opens the wheel and 14 does not; moving the last spin to yesterday opens it for 14 but not
  // for 12.
  const Case cases[] = {
      {3, 4, true, today, true},       // level 2 won, next: L = 3
      {3, 4, false, today, false},     // no interstitial ready
      {3, 10, true, today, false},     // a full day's spins below level 13
      {3, 0, true, today, false},      // no spins left
      {13, 9, true, today, true},
      {23, 1, true, yesterday, true},
      {4, 5, true, today, false},
      {0, 4, true, today, false},      // close: no level
      {13, 10, false, today, true},    // L = 13 holds the rule by itself
      {14, 10, false, today, false},
      {14, 10, false, yesterday, true},  // not spun today
      {12, 10, false, yesterday, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LuckySpin::dueAfterWin(c.level, c.spins, c.ad, c.lastSpin, today), c.opens)
        << "L " << c.level << " spins " << c.spins << " ad " << c.ad << " last " << c.lastSpin;
}

}  // namespace
}  // namespace hexpop::testing
