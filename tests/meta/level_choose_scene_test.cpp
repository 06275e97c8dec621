// The map as a scene on the null backend: the nodes it builds, the entry popup and starting a
// level, the lives display and popup, and the level-1 guide's point.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "flow/scene_flow.h"
#include "frame/game_events.h"
#include "frame/popup.h"
#include "meta/daily_gift_popup.h"
#include "meta/level_choose_scene.h"
#include "meta/level_entry_popup.h"
#include "meta/lives_popup.h"
#include "meta/lucky_spin.h"
#include "meta/playable_levels.h"
#include "meta/treasure_chest.h"
#include "play/game_scene.h"
#include "shop/add_gold_win.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

// Runs the real map scene on a 720 × 1280 view with a profile, a host and a clock that the tests
// control. A test normally fills in the profile before openMap, since the map is built from it.
// Take the map's pointer anew after each openMap, because the scene it belonged to has been
// replaced.
class MapTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(720, 1280)));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    // The singleton outlives a test and remembers which level files it has checked. Without the
    // reset, a level file written by one test could be judged by what an earlier test had found.
    PlayableLevels::instance().reset();
    // Today's gift is taken, so the map opens only what these tests are about.
    store().setIntegerForKey(DailyGiftPopup::kDayKey, DailyGiftPopup::dayOf(GlobalParameter::getTime()));
  }
  void TearDown() override {
    PlayableLevels::instance().reset();
    hx::Director::getInstance()->setView(nullptr);
    ProfileTest::TearDown();
  }
  // The profile only takes differences, so going from 5 lives to 2 adds −3.
  void setLives(int n) { profile().addLifeNum(n - profile().getLifeNum()); }
  // This follows the virtual clock, so its value changes after run() or setVirtualTime(). A test
  // that needs the time of an earlier step has to keep it in a variable first.
  long now() { return GlobalParameter::getTime(); }
  // Shows a fresh map with current level cur and returns it once it runs.
  LevelChooseScene* openMap(int cur) {
    // The arrival level cur is the one whose entry popup is asked for, and 0 asks for none. The
    // single frame lets the scene change happen before map() looks at the running scene.
    SceneFlow::toMap(cur);
    frames(1);
    return map();
  }
  // Relies on the map being the first child of its scene. The result is null without a scene, with
  // an empty one, or when something else, such as a level, comes first.
  LevelChooseScene* map() {
    hx::Scene* s = hx::Director::getInstance()->getRunningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<LevelChooseScene*>(s->getChildren()[0]) : nullptr;
  }
  bool inLevel() {
    hx::Scene* s = hx::Director::getInstance()->getRunningScene();
    return s && !s->getChildren().empty() && dynamic_cast<GameScene*>(s->getChildren()[0]);
  }
  // Seconds of frames with the clock moving along.
  void run(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so 1.2 s gives int(72.5) = 72 frames even if the
    // float product falls just under 72. The clock moves before each frame, so that frame already
    // sees the new time.
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
      hx::platform::advanceVirtualTime(1.0 / 60);
      frames(1);
    }
  }
  // Sends a touch to the node's centre through the dispatcher instead of calling the button's
  // callback, so disabled buttons and covering layers count as they do for a player. No frame runs
  // between press and release or after them, so a test sees only what the touch did at once.
  void tap(hx::Node* n) {
    const hx::Size s = n->getContentSize();
    const hx::Vec2 at = n->convertToWorldSpace({s.width / 2, s.height / 2});
    auto* events = hx::Director::getInstance()->getEventDispatcher();
    events->handleTouchBegan(1, at);
    events->handleTouchEnded(1, at);
  }
  // Looks at the map's children and one level below them, no deeper. A direct child with the tag
  // ends the search even if it is not a button, and the result is then null.
  hx::Button* hud(LevelChooseScene* m, int tag) {
    for (hx::Node* frame : m->getChildren()) {
      if (frame->getTag() == tag) return dynamic_cast<hx::Button*>(frame);
      if (auto* b = dynamic_cast<hx::Button*>(frame->getChildByTag(tag))) return b;
    }
    return nullptr;
  }
  size_t calls(const char* method) { return host_.callsTo(method).size(); }
};

TEST_F(MapTest, BuildsElevenNodesAtFirstAndFourHundredAtTheEnd) {
  LevelChooseScene* m = openMap(0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->nodeCount(), 11);
  EXPECT_TRUE(m->nodeOfLevel(1)->isEnabled());
  EXPECT_FALSE(m->nodeOfLevel(2)->isEnabled());
  EXPECT_FALSE(m->spinBtn->isVisible());

  profile().setUnlockLevel(400);
  // setUnlockLevel also raises the new-level flag, which can start the marker's move and lock the
  // map meanwhile. Clearing it lets the map open at rest.
  profile().setOpenNewLevel(false);
  m = openMap(0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->nodeCount(), 400);
  const float vh = hx::Director::getInstance()->getVisibleSize().height;
  // Level 400 would give 400 ÷ 10 + 2 = 42 tiles, but the map stops at 40, so the height is 1280 ×
  // 40 + 150 = 51350.
  EXPECT_FLOAT_EQ(m->mapScroll->getInnerContainerSize().height, vh * 40 + 150);
  // The path is laid ten segments a frame: 399 segments take 40 frames.
  frames(45);
  EXPECT_EQ(m->pathIndex, 400);
  // Only what is on the screen is drawn: a few nodes at the top, level 1 once scrolled down.
  auto nodesShown = [&] {
    // Asks for all 400 nodes, so it may only be used on a map that has built them all.
    int n = 0;
    for (int level = 1; level <= 400; ++level) n += m->nodeOfLevel(level)->isVisible();
    return n;
  };
  EXPECT_FALSE(m->nodeOfLevel(1)->isVisible());
  EXPECT_GT(nodesShown(), 0);
  EXPECT_LT(nodesShown(), 20);
  m->mapScroll->jumpToBottom();
  EXPECT_TRUE(m->nodeOfLevel(1)->isVisible());
  EXPECT_FALSE(m->nodeOfLevel(400)->isVisible());
  EXPECT_LT(nodesShown(), 20);
  int dotsShown = 0;
  for (hx::Node* d : m->dotNode->getChildren()) dotsShown += d->isVisible();
  EXPECT_GT(dotsShown, 0);
  // One screen is about a fortieth of the map's height, so a tenth of the dots is a generous upper
  // limit that still fails if off-screen dots are drawn.
  EXPECT_LT(dotsShown, int(m->dotNode->getChildren().size()) / 10);
}

TEST_F(MapTest, StarsShowOnPlayedLevelsOnly) {
  profile().setUnlockLevel(4);
  profile().setOpenNewLevel(false);
  profile().setTollgateStar(1, 2);
  profile().setTollgateStar(3, 3);
  LevelChooseScene* m = openMap(0);
  // Gives one character per sprite on the node, in child order: 1 for a texture with star1 in its
  // path, 0 for another. Two stars of three read "110", and a node without sprites gives an empty
  // string. Any further sprite put on a node would show up here as an extra character.
  auto starsOf = [&](int level) {
    std::string out;
    for (hx::Node* c : m->nodeOfLevel(level)->getChildren())
      if (auto* s = dynamic_cast<hx::Sprite*>(c)) out += s->getTexture()->getPath().find("star1") != std::string::npos ? "1" : "0";
    return out;
  };
  EXPECT_EQ(starsOf(1), "110");
  EXPECT_EQ(starsOf(2), "") << "0 stars: none shown";
  EXPECT_EQ(starsOf(3), "111");
}

TEST_F(MapTest, UnplayableLevelsAreLockedAndCheckedOncePerProcess) {
  writeAsset("config/level2.json", "{\"bubbles\": []}");  // no balls
  profile().setUnlockLevel(3);
  profile().setOpenNewLevel(false);
  LevelChooseScene* m = openMap(0);
  EXPECT_TRUE(m->nodeOfLevel(1)->isEnabled());
  EXPECT_FALSE(m->nodeOfLevel(2)->isEnabled()) << "a file without balls";
  EXPECT_TRUE(m->nodeOfLevel(3)->isEnabled());
  // This node lies past unlocked level 3, so it is locked for that reason and not for its file.
  EXPECT_FALSE(m->nodeOfLevel(11)->isEnabled());
  // Read between the two maps: an unchanged count after the second shows that the answers came
  // from memory.
  const int read = PlayableLevels::instance().filesRead();
  openMap(0);
  EXPECT_EQ(PlayableLevels::instance().filesRead(), read) << "the second map reads no level file";
  // Asked to open the popup of the unplayable level (after it, say), the map opens nothing.
  m = openMap(2);
  EXPECT_EQ(m->tollgateLayer(), nullptr);
}

// The map and the level decide by one rule: a level whose file could never end is locked (and
// never costs a life); one that the level would play with its bonus shots is open.
TEST_F(MapTest, TheMapLocksExactlyTheLevelsThatCannotBePlayed) {
  const std::string pet = R"({"row": 1, "cololumn": 1, "color": 103})";
  struct Case {
    int level;
    std::string json;
    bool open;
  };
  // The cases work in pairs. Levels 4 and 25 have the same file, so only the level number, which
  // brings the bonus shots, opens 25. Level 8 is the plain open case: level 6 differs from it by
  // an iCount of 2 against a single 103 ball, and level 7 by a ball of colour 3 in place of 103.
  const Case cases[] = {
      {4, R"({"iCount": 1, "targetBubble": [)" + pet + "]}", false},   // no shots given
      {25, R"({"iCount": 1, "targetBubble": [)" + pet + "]}", true},   // five bonus shots
      {6, R"({"iCount": 2, "fireBubble": 9, "targetBubble": [)" + pet + "]}", false},
      {7, R"({"iCount": 1, "fireBubble": 9, "targetBubble": [{"row": 1, "cololumn": 1, "color": 3}]})", false},
      {8, R"({"iCount": 1, "fireBubble": 9, "targetBubble": [)" + pet + "]}", true},
  };
  // The files must be there before the map opens, because each is judged once and then remembered.
  for (const Case& c : cases) writeAsset("config/level" + std::to_string(c.level) + ".json", c.json);
  // Level 30 is past all the cases, so a locked node among them can only be due to its file.
  profile().setUnlockLevel(30);
  profile().setOpenNewLevel(false);
  LevelChooseScene* m = openMap(0);
  for (const Case& c : cases) EXPECT_EQ(m->nodeOfLevel(c.level)->isEnabled(), c.open) << "level " << c.level;
}

TEST_F(MapTest, EntryPopupOpensOnlyForAReachedLevel) {
  profile().setUnlockLevel(3);
  profile().setOpenNewLevel(false);
  EXPECT_EQ(openMap(0)->tollgateLayer(), nullptr) << "from the title";
  EXPECT_EQ(openMap(5)->tollgateLayer(), nullptr) << "beyond the unlocked level";
  EXPECT_EQ(openMap(-1)->tollgateLayer(), nullptr);
  LevelEntryPopup* popup = openMap(2)->tollgateLayer();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->getLevel(), 2);
}

TEST_F(MapTest, StartTwiceOrStartThenCloseSpendsOneLifeAndEntersOnce) {
  setLives(5);
  LevelChooseScene* m = openMap(1);
  LevelEntryPopup* popup = m->tollgateLayer();
  ASSERT_NE(popup, nullptr);
  hx::Button* start = dynamic_cast<hx::Button*>(popup->tollgateFrame()->getChildByTag(LevelEntryPopup::kStartTag));
  hx::Button* close = dynamic_cast<hx::Button*>(popup->tollgateFrame()->getChildByTag(LevelEntryPopup::kCloseTag));
  ASSERT_TRUE(start && close);
  // Kept now, because run() below moves the clock on.
  const long started = now();
  // The three taps follow each other without a frame between them, so the first must block the
  // others by itself, before any update has run.
  tap(start);
  tap(start);
  tap(close);
  EXPECT_FALSE(start->isEnabled());
  EXPECT_FALSE(popup->chest()->isEnabled());
  EXPECT_NE(m->tollgateLayer(), nullptr) << "the popup stays while the curtain closes";
  run(1.2f);
  EXPECT_TRUE(inLevel());
  EXPECT_EQ(profile().getLifeNum(), 4);
  // The curtain takes about a second, and the life is spent after it, not at the tap. As the lives
  // were full, spending one sets the reference to that moment: started + 1.
  EXPECT_EQ(profile().getDaojishi(), started + 1) << "the countdown starts when the level does";
  EXPECT_EQ(calls("startLevel"), 1u);
}

TEST_F(MapTest, WithoutLivesTheLevelDoesNotStart) {
  // With the reference at the present, the first life is 900 s away, so neither opening the map
  // nor the 1.2 s below pays one. Without a reference, the opening would count as the first entry
  // ever and fill the lives.
  profile().setDaojishi(now());
  LevelChooseScene* m = openMap(1);
  // Taken away after the map has opened, so the popup is already there and the refusal has to come
  // from the start itself.
  setLives(0);
  LevelEntryPopup* popup = m->tollgateLayer();
  ASSERT_NE(popup, nullptr);
  tap(popup->tollgateFrame()->getChildByTag(LevelEntryPopup::kStartTag));
  run(1.2f);
  EXPECT_FALSE(inLevel());
  EXPECT_EQ(m->tollgateLayer(), nullptr);
  EXPECT_NE(m->lifeLayer(), nullptr) << "the lives popup offers a refill instead";
  EXPECT_EQ(m->popups().find(LevelChooseScene::kMessageSlot), nullptr);
  EXPECT_EQ(profile().getLifeNum(), 0);
}

TEST_F(MapTest, CountdownFollowsTheClockNotTheFrames) {
  setLives(3);
  profile().setDaojishi(now() - 100);
  LevelChooseScene* m = openMap(0);
  // 900 − 100 = 800 s are left, which the label shows as 13 minutes and 20 seconds.
  EXPECT_EQ(m->lifeTime, 800);
  EXPECT_EQ(m->lifeTimeLabel->getString(), "13:20");
  // The game was in the background for 850 s: one tick catches up.
  hx::platform::setVirtualTime(now() + 850);
  // Now 950 s have passed since the reference: one interval of 900 is paid and 50 s count towards
  // the next, which leaves 850. The second that runs here may take one off, hence the tolerance of
  // 1.
  run(1.0f);
  EXPECT_EQ(profile().getLifeNum(), 4);
  EXPECT_NEAR(m->lifeTime, 850, 1);
  EXPECT_EQ(m->lifeLabel->getString(), "4/5");
  // The last life: the tick stops and the label hides with "00:00".
  hx::platform::setVirtualTime(now() + 900);
  // About 50 s were already counted, so 900 more complete the interval and bring the fifth life.
  // With the lives full there is nothing left to count.
  run(1.0f);
  EXPECT_EQ(profile().getLifeNum(), 5);
  EXPECT_FALSE(m->lifeTimeLabel->isVisible());
  EXPECT_EQ(m->lifeTimeLabel->getString(), "00:00");
}

TEST_F(MapTest, ClockSetBackOnEntryTakesNothing) {
  setLives(2);
  // The reference lies 3000 s in the future, as after a clock set back. Entering moves it to the
  // present, so a full 900 s countdown starts and the two lives stay.
  profile().setDaojishi(now() + 3000);
  LevelChooseScene* m = openMap(0);
  EXPECT_EQ(profile().getLifeNum(), 2);
  EXPECT_EQ(profile().getDaojishi(), now());
  EXPECT_EQ(m->lifeTime, 900);
}

TEST_F(MapTest, LivesPlusOpensOnePopupAndTheVideoRefillsEvenAfterItCloses) {
  profile().setLeaderStep(1);  // past the level-1 guide, which covers the map
  // Set before the popup is opened, since its video button is enabled only when a video is ready.
  host_.setAnswer("isRewardVedioLoaded", true);
  setLives(2);
  profile().setDaojishi(now());
  LevelChooseScene* m = openMap(0);
  run(0.1f);
  hx::Button* plus = hud(m, LevelChooseScene::kLivesPlus);
  ASSERT_NE(plus, nullptr);
  tap(plus);
  LivesPopup* popup = m->lifeLayer();
  ASSERT_NE(popup, nullptr);
  tap(plus);
  EXPECT_EQ(m->lifeLayer(), popup) << "the second tap opened nothing";
  // Counts the popups among the map's children, because lifeLayer() returns a single one and would
  // not reveal a second.
  int popups = 0;
  for (hx::Node* c : m->getChildren()) popups += dynamic_cast<LivesPopup*>(c) != nullptr;
  EXPECT_EQ(popups, 1);

  ASSERT_TRUE(popup->videoRefillBtn->isEnabled());
  tap(popup->videoRefillBtn);
  EXPECT_FALSE(popup->videoRefillBtn->isEnabled()) << "one request";
  EXPECT_EQ(host_.callsTo("showShiPinGuangGao").size(), 1u);
  tap(popup->getPanel()->getChildByTag(LivesPopup::kCloseTag));
  EXPECT_EQ(m->lifeLayer(), nullptr);
  // Stands for the host's report that the video was watched. The popup is closed by now, so the
  // refill must not depend on it.
  events::send(events::lifeReFill);
  EXPECT_EQ(profile().getLifeNum(), 5);
  // The refill reaches the profile at once, while the labels are given time for the map's next
  // tick.
  run(1.6f);
  EXPECT_EQ(m->lifeLabel->getString(), "5/5");
  EXPECT_FALSE(m->lifeTimeLabel->isVisible());
}

TEST_F(MapTest, GoldRefillFromThePopup) {
  profile().setLeaderStep(1);  // past the level-1 guide, which covers the map
  setLives(1);
  profile().setDaojishi(now());
  // One short of the price of 100, to test the limit from below.
  profile().addTotalGoldNum(99);
  LevelChooseScene* m = openMap(0);
  tap(hud(m, LevelChooseScene::kLivesPlus));
  ASSERT_NE(m->lifeLayer(), nullptr);
  hx::Node* gold = m->lifeLayer()->getPanel()->getChildByTag(LivesPopup::kGoldTag);
  tap(gold);
  // Too little gold: the free-gold window over the popup, nothing spent.
  AddGoldWin* win = m->popups().find<AddGoldWin>(LevelChooseScene::kAddGoldSlot);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->getCode(), 19);
  EXPECT_GT(win->getLocalZOrder(), m->lifeLayer()->getLocalZOrder());
  EXPECT_EQ(profile().getTotalGoldNum(), 99);
  EXPECT_EQ(profile().getLifeNum(), 1);
  // The window lies above the popup, so it has to go before the gold button can be tapped again.
  win->close();
  profile().addTotalGoldNum(1);
  // 99 + 1 = 100 is exactly the price: the gold falls to 0 and the lives go from 1 to 5.
  tap(gold);
  EXPECT_EQ(profile().getTotalGoldNum(), 0);
  EXPECT_EQ(profile().getLifeNum(), 5);
  EXPECT_EQ(m->lifeLayer(), nullptr);
  EXPECT_EQ(m->goldLabel->getString(), "0");
  // A single event in the whole test means that the refused tap logged nothing.
  ASSERT_EQ(host_.callsTo("logEvent").size(), 1u);
  EXPECT_EQ(host_.callsTo("logEvent")[0].args[1], "type,9,level,1");
}

TEST_F(MapTest, HudLabelsStayClearOfThePlusButtons) {
  LevelChooseScene* m = openMap(0);
  const float roomy = m->goldLabel->getScaleX();
  // Added while the map is open and checked without a frame, so the label must refit as soon as
  // the gold changes. It shrinks to stay between the icon and the plus button, which the smaller
  // scale below confirms.
  profile().addTotalGoldNum(123456789);
  hx::Button* plus = hud(m, LevelChooseScene::kGoldPlus);
  EXPECT_LE(m->goldLabel->getBoundingBox().getMaxX(), plus->getBoundingBox().getMinX());
  EXPECT_GE(m->goldLabel->getBoundingBox().getMinX(), m->goldIcon->getBoundingBox().getMaxX());
  EXPECT_LT(m->goldLabel->getScaleX(), roomy);
  hx::Button* livesPlus = hud(m, LevelChooseScene::kLivesPlus);
  EXPECT_LE(m->lifeLabel->getBoundingBox().getMaxX(), livesPlus->getBoundingBox().getMinX());
}

TEST_F(MapTest, LevelOneGuideGetsTheNodesWorldPoint) {
  profile().setUnlockLevel(37);
  profile().setOpenNewLevel(false);
  LevelChooseScene* m = openMap(0);
  hx::Button* first = m->nodeOfLevel(1);
  // A node's position is given in its parent's space, so the parent has to convert it. The guide
  // covers the screen and needs the point after scrolling, not the place in the scroll content.
  const hx::Vec2 world = first->getParent()->convertToWorldSpace(first->getPosition());
  EXPECT_EQ(m->leaderHole(), world);
  EXPECT_LT(world.y, first->getPosition().y) << "the content is scrolled up to level 37";
}

// Once per milestone, remembered in the profile, and only once the map is shown.
TEST_F(MapTest, RatingPromptAtTheRightLevels) {
  for (int level : {6, 15}) {
    profile().setUnlockLevel(level);
    profile().setOpenNewLevel(false);
    // Forgets the calls recorded so far, so each milestone counts from zero.
    host_.clear();
    openMap(0);
    EXPECT_EQ(calls("showRateDialog"), 0u) << "not over a map still covered by its curtain";
    // Lasts past the curtain, which openMap's single frame does not.
    run(1.2f);
    ASSERT_EQ(calls("showRateDialog"), 1u) << level;
    for (int again = 0; again < 2; ++again) {
      openMap(0);
      run(1.2f);
    }
    EXPECT_EQ(calls("showRateDialog"), 1u) << level << ": the same milestone asks once";
    // The profile keeps the milestone last asked at. After the first round it holds 6, which must
    // not stop the prompt at 15.
    EXPECT_EQ(profile().getRatePromptLevel(), level);
  }
  // Level 16 is past the last milestone tested but is not one itself, so reaching a higher level
  // is not enough.
  profile().setUnlockLevel(16);
  profile().setOpenNewLevel(false);
  host_.clear();
  openMap(0);
  run(1.2f);
  EXPECT_EQ(calls("showRateDialog"), 0u);
}

TEST_F(MapTest, MarkerMoveIgnoresTouchesThenOpensThePopup) {
  profile().setUnlockLevel(2);  // sets the new-level flag
  LevelChooseScene* m = openMap(2);
  EXPECT_TRUE(m->bArrowMoving);
  // Level 2 is already unlocked, yet its node stays disabled until the marker has arrived, and the
  // entry popup waits for that too.
  EXPECT_FALSE(m->nodeOfLevel(2)->isEnabled());
  EXPECT_EQ(m->tollgateLayer(), nullptr);
  tap(hud(m, LevelChooseScene::kBack));
  // A scene change would show after this frame, so finding the same map proves that the tap did
  // nothing.
  frames(1);
  EXPECT_EQ(map(), m) << "back is ignored during the move";
  EXPECT_FALSE(m->mapScroll->isTouchEnabled());
  // Long enough for the whole move. Afterwards touches work again and the popup asked for by
  // openMap(2) opens without a tap.
  run(3.0f);
  EXPECT_FALSE(m->bArrowMoving);
  EXPECT_TRUE(m->mapScroll->isTouchEnabled());
  EXPECT_TRUE(m->nodeOfLevel(2)->isEnabled());
  ASSERT_NE(m->tollgateLayer(), nullptr);
  EXPECT_EQ(m->tollgateLayer()->getLevel(), 2);
}

// The daily gift: once a local day, on the first map of that day; collecting credits the gold and
// stores the day with it.
TEST_F(MapTest, TheDailyGiftOpensOnceADay) {
  profile().setUnlockLevel(5);
  profile().setLeaderStep(1);
  // Replaces the day stored by SetUp with yesterday's (86'400 s is one day), which makes today's
  // gift due.
  store().setIntegerForKey(DailyGiftPopup::kDayKey, DailyGiftPopup::dayOf(now() - 86'400));
  const int gold = profile().getTotalGoldNum();
  LevelChooseScene* m = openMap(0);
  auto* gift = m->popups().find<DailyGiftPopup>("dailyGift");
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(m->arrivalQueue().waitingOn(), "dailyGift");
  hx::Node* take = gift->getPanel()->getChildByTag(DailyGiftPopup::kCollectTag);
  ASSERT_NE(take, nullptr);
  tap(take);
  tap(take);  // a second tap pays nothing more
  frames(1);
  EXPECT_EQ(m->popups().find<DailyGiftPopup>("dailyGift"), nullptr);
  EXPECT_EQ(profile().getTotalGoldNum(), gold + DailyGiftPopup::kGold);
  EXPECT_EQ(store().getIntegerForKey(DailyGiftPopup::kDayKey), DailyGiftPopup::dayOf(now()));

  m = openMap(0);
  EXPECT_EQ(m->popups().find<DailyGiftPopup>("dailyGift"), nullptr) << "not twice on one day";
  // A day later the stored day no longer matches, so the next map offers the gift again.
  hx::platform::setVirtualTime(now() + 86'400);
  m = openMap(0);
  EXPECT_NE(m->popups().find<DailyGiftPopup>("dailyGift"), nullptr) << "again the next day";
}

// One thing at a time on arrival: the wheel after a win, then the gift, then the entry popup.
TEST_F(MapTest, ArrivalOpensOneThingAtATimeInOrder) {
  host_.setAnswer("isInterstitialAdLoaded", true);
  profile().setUnlockLevel(3);
  profile().setOpenNewLevel(false);
  profile().setLeaderStep(1);
  profile().setSpinCount(4);
  // Day 0 undoes the mark made in SetUp, so the gift is due as well and all three things compete
  // for the same arrival.
  store().setIntegerForKey(DailyGiftPopup::kDayKey, 0);
  SceneFlow::toMap(MapArrival{3, true});
  frames(1);
  LevelChooseScene* m = map();
  ASSERT_NE(m, nullptr);
  Popup* wheel = nullptr;
  // The wheel hangs on the scene beside the map, not on the map, so the search goes through the
  // children of the map's parent.
  for (hx::Node* child : m->getParent()->getChildren())
    if (!wheel) wheel = dynamic_cast<Popup*>(child);
  ASSERT_NE(wheel, nullptr) << "the wheel first";
  EXPECT_EQ(m->arrivalQueue().waitingOn(), "wheel");
  EXPECT_EQ(m->popups().find<DailyGiftPopup>("dailyGift"), nullptr);
  EXPECT_EQ(m->tollgateLayer(), nullptr);

  wheel->close();
  // The queue moves on in the frames after a popup closes, so it gets two of them before the next
  // popup is expected.
  frames(2);
  auto* gift = m->popups().find<DailyGiftPopup>("dailyGift");
  ASSERT_NE(gift, nullptr) << "the gift once the wheel is gone";
  EXPECT_EQ(m->tollgateLayer(), nullptr);

  tap(gift->getPanel()->getChildByTag(DailyGiftPopup::kCollectTag));
  frames(2);
  ASSERT_NE(m->tollgateLayer(), nullptr) << "the entry popup last";
  EXPECT_EQ(m->tollgateLayer()->getLevel(), 3);
  EXPECT_TRUE(m->arrivalQueue().done());
}

// Behind a popup the map's drifting clouds and the marker's bob hold still, so a popup's frames
// change nothing; they go on once it closes. The shop is the map's child, the wheel after a win
// sits beside the map on the scene: both count.
TEST_F(MapTest, SceneryHoldsStillUnderAPopupAndMovesOnOnceItCloses) {
  // Records where the marker and the map's direct children stand. Comparing two such lists shows
  // whether anything moved, but a child added or removed between them also makes them differ.
  auto scenery = [](LevelChooseScene* m) {
    std::vector<hx::Vec2> at{m->arrowSprite->getPosition()};
    for (hx::Node* c : m->getChildren()) at.push_back(c->getPosition());
    return at;
  };
  struct Case {
    const char* name;
    std::function<Popup*(LevelChooseScene*)> open;
  };
  const Case cases[] = {
      {"shop",
       [this](LevelChooseScene* m) -> Popup* {
         // The shop must open within the tap itself, because the slot is read without a frame in
         // between.
         tap(hud(m, LevelChooseScene::kShop));
         return m->popups().find<Popup>(LevelChooseScene::kShopSlot);
       }},
      {"wheel beside the map",
       [](LevelChooseScene* m) -> Popup* {
         // Built by hand, past the arrival queue, to get a popup that is not the map's child. The
         // local reference keeps the wheel alive until the scene holds it, and the plain pointer
         // returned is good only while it stays there.
         hx::Ref<LuckySpin> wheel = LuckySpin::create(0);
         m->getParent()->addChild(wheel, 12);
         return wheel.get();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile().setLeaderStep(1);  // past the level-1 guide, which covers the map
    LevelChooseScene* m = openMap(0);
    ASSERT_NE(m, nullptr);
    run(0.5f);
    const std::vector<hx::Vec2> before = scenery(m);
    run(0.5f);
    // Shows first that half a second is enough for visible movement. Otherwise the stillness
    // checked below would prove nothing.
    EXPECT_NE(scenery(m), before) << "the clouds drift and the marker bobs on an idle map";

    Popup* popup = c.open(m);
    ASSERT_NE(popup, nullptr);
    frames(1);
    // Taken after the popup has opened, because the shop is itself a child of the map and adds an
    // entry to the list.
    const std::vector<hx::Vec2> held = scenery(m);
    // Four times the span that moved an idle map, so slow drift would be noticed too.
    run(2.0f);
    EXPECT_EQ(scenery(m), held) << "nothing of the map moves under the popup";

    popup->close();
    run(0.5f);
    EXPECT_NE(scenery(m), held) << "the map moves on once the popup is closed";
  }
}

}  // namespace
}  // namespace hexpop
