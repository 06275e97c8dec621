// The tutorial guides: how a guide closes, which guide each level starts with, the guides of the
// boosters and of level 1, the granted boosters' guide and hand, and the step through wins.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/armature/armature_display.h"
#include "engine/gfx/clipping_node.h"
#include "engine/gfx/label.h"
#include "frame/game_events.h"
#include "frame/localized_strings.h"
#include "play/game_reward_layer.h"
#include "play_fixture.h"
#include "widgets/change_hand.h"
#include "widgets/game_leader_layer.h"
#include "widgets/tutorial_table.h"

namespace hexpop::testing {
namespace {

class Tutorial : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    std::string positions = "{\"tollgatePos\": [";
    for (int i = 1; i <= 90; ++i) positions += (i > 1 ? "," : "") + std::string("{\"level\": ") + std::to_string(i) + "}";
    writeAsset("config/allTollgatePosition.json", positions + "]}");
  }
  // A level with one caged pet and a few plain balls, played until the opening has ended.
  GameManager* start(int level, int step, int tools = 1) {
    profile().setLeaderStep(step);
    for (int k = 0; k < 4; ++k) profile().setToolNum(k, tools);
    writeLevel(level, {{0, 0, 100}, {0, 4, 1}, {0, 8, 2}}, 20);
    gm_ = play(level);
    return gm_;
  }
  GameLeaderLayer* guide() { return gm_ ? dynamic_cast<GameLeaderLayer*>(gm_->state().leaderLayer.get()) : nullptr; }
  std::string guideKey() {
    GameLeaderLayer* g = guide();
    return g ? g->getTextKey() : "none";
  }
  // The screen point at the centre of a node.
  static hx::Vec2 worldOf(hx::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
  hx::Node* toolButton(int k) { return gm_->state().toolNumLabels[k]->getParent(); }
  void tap(hx::Vec2 p) {
    down(p);
    up(p);
  }
  template <class T>
  static int count(hx::Node* node) {
    int n = dynamic_cast<T*>(node) ? 1 : 0;
    for (hx::Node* c : node->getChildren()) n += count<T>(c);
    return n;
  }
};

// A guide alone on a scene of its own, over a button that records its taps.
class GuideTouches : public Tutorial {
 protected:
  void SetUp() override {
    Tutorial::SetUp();
    scene_ = hx::Scene::create();
    hx::Director::getInstance()->replaceScene(scene_);
    frames(1);
    under_ = hx::Button::create("ui/toolBGMain.png");
    ASSERT_TRUE(under_);
    under_->setPosition(kHole);
    under_->addTouchEventListener([this](hx::Node*, hx::Button::TouchEventType t) {
      if (t == hx::Button::TouchEventType::ENDED) ++pressed_;
    });
    scene_->addChild(under_);
    closes_ = 0;
    events::listen(scene_.get(), events::leaderClose, [this] { ++closes_; });
  }
  GameLeaderLayer* show(double radius, const std::string& text) {
    hx::Ref<GameLeaderLayer> g = GameLeaderLayer::create(radius, kHole, text, {360, 900});
    scene_->addChild(g, 100);
    frames(1);
    return g.get();
  }
  static constexpr hx::Vec2 kHole{200, 300};
  hx::Ref<hx::Scene> scene_;
  hx::Ref<hx::Button> under_;
  int pressed_ = 0;
  int closes_ = 0;
};

TEST_F(GuideTouches, AHoleClosesOnlyFromInsideAndPassesTheTouchOn) {
  GameLeaderLayer* g = show(60, "text");
  hx::WeakRef<hx::Node> ref(g);
  // Outside the hole's square (one unit beyond its corner): nothing happens, nothing below hears it.
  tap(kHole + hx::Vec2(61, 0));
  tap({600, 1100});
  EXPECT_TRUE(ref.get() && ref->getParent()) << "a tap outside the hole leaves the guide";
  EXPECT_EQ(closes_, 0);
  EXPECT_EQ(pressed_, 0) << "the guide keeps touches from the screen below";
  // Inside, the guide closes at the touch's start, and the same touch presses the button under it.
  down(kHole + hx::Vec2(10, -10));
  EXPECT_FALSE(ref.get() && ref->getParent()) << "closed when the touch began";
  EXPECT_EQ(closes_, 1);
  up(kHole + hx::Vec2(10, -10));
  EXPECT_EQ(pressed_, 1);
  EXPECT_EQ(closes_, 1) << "closed once";
  // The hole's square counts, corners beyond the circle too.
  g = show(60, "");
  ref = hx::WeakRef<hx::Node>(g);
  down(kHole + hx::Vec2(59, 59));
  EXPECT_FALSE(ref.get() && ref->getParent());
  up(kHole + hx::Vec2(59, 59));
}

TEST_F(GuideTouches, WithoutAHoleAnyTouchClosesWhenItEnds) {
  for (double radius : {0.0, -1.0}) {
    SCOPED_TRACE(radius);
    closes_ = pressed_ = 0;
    GameLeaderLayer* g = show(radius, "some text");
    EXPECT_EQ(g->getHoleRadius(), 0);
    hx::WeakRef<hx::Node> ref(g);
    down(kHole);
    EXPECT_TRUE(ref.get() && ref->getParent()) << "still shown while the finger is down";
    up(kHole);
    EXPECT_FALSE(ref.get() && ref->getParent());
    EXPECT_EQ(closes_, 1);
    EXPECT_EQ(pressed_, 0) << "the closing tap reaches nothing below";
  }
}

TEST_F(GuideTouches, WhatEachKindOfGuideShows) {
  // With a hole: the darkening in an inverted clip whose stencil is the mask scaled to the hole, the
  // light scaled to it, the hand beside it, the text box.
  GameLeaderLayer* g = show(60, "text");
  hx::ClippingNode* clip = nullptr;
  for (hx::Node* c : g->getChildren())
    if (auto* found = dynamic_cast<hx::ClippingNode*>(c)) clip = found;
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->isInverted());
  EXPECT_EQ(clip->getAlphaThreshold(), 0);
  ASSERT_NE(clip->getStencil(), nullptr);
  EXPECT_NEAR(clip->getStencil()->getScale(), 120.0 / 109, 1e-4);
  EXPECT_EQ(clip->convertToWorldSpace(clip->getStencil()->getPosition()), kHole);
  EXPECT_EQ(count<hx::LayerColor>(clip), 1);
  ASSERT_NE(g->getLight(), nullptr);
  EXPECT_NEAR(g->getLight()->getScale(), 1.2, 1e-4);
  EXPECT_EQ(g->getLight()->lastAnimationName(), "newAnimation");
  ASSERT_NE(g->getHand(), nullptr);
  EXPECT_EQ(g->getHand()->getPosition(), kHole + hx::Vec2(10, 0));
  EXPECT_EQ(g->getHand()->getLocalZOrder(), 20);
  EXPECT_EQ(count<hx::Label>(g), 1);
  // The hand taps: its picture and tag swap every 0.8 s.
  EXPECT_EQ(g->getHand()->getTag(), 1);
  frames(50);
  EXPECT_EQ(g->getHand()->getTag(), 2);
  frames(48);
  EXPECT_EQ(g->getHand()->getTag(), 1);
  // Mirrored for holes at the right edge.
  g->setHandLeft();
  frames(2);
  EXPECT_EQ(g->getHand()->getRotationY(), 180);
  g->close();

  // Text without a hole: darkened all over, no light, no hand.
  g = show(-1, "text");
  EXPECT_EQ(count<hx::ClippingNode>(g), 0);
  EXPECT_EQ(count<hx::LayerColor>(g), 1);
  EXPECT_EQ(g->getHand(), nullptr);
  EXPECT_EQ(g->getLight(), nullptr);
  g->close();

  // Neither: only the invisible blocker, and the next tap closes it.
  g = show(-1, "");
  EXPECT_EQ(count<hx::LayerColor>(g), 0);
  EXPECT_EQ(count<hx::Label>(g), 0);
  hx::WeakRef<hx::Node> ref(g);
  tap({360, 640});
  EXPECT_FALSE(ref.get() && ref->getParent());
}

TEST_F(Tutorial, StartOfLevelTable) {
  // (step, level, stock of every tool, best score) → the guide's text key, or none.
  struct Case {
    int step, level, stock, best;
    const char* key;
  };
  const Case cases[] = {
      {0, 1, 0, 0, "clearBubble"},   {0, 2, 0, 0, nullptr},        {1, 1, 0, 0, nullptr},
      {2, 4, 20, 0, "moveMouse"},    {2, 4, 0, 0, nullptr},        {3, 4, 5, 0, nullptr},
      {3, 5, 3, 0, "zhaPaoPao"},     {3, 5, 0, 0, nullptr},        {2, 5, 3, 0, nullptr},
      {5, 9, 3, 0, "moreColorClear"}, {5, 9, 0, 0, nullptr},
      {6, 11, 0, 0, "notClear"},     {7, 11, 0, 0, nullptr},       {7, 16, 0, 0, "lineClear"},
      {9, 18, 1, 0, "bomClear"},     {9, 18, 0, 0, nullptr},       {10, 21, 0, 0, "iceChange"},
      {11, 28, 0, 0, "ciwei"},       {12, 37, 0, 0, "randChange"}, {13, 47, 0, 0, "jianPaoPao"},
      {14, 55, 0, 0, "jiaPaoPao"},   {15, 67, 0, 0, "overPaoPao"}, {16, 77, 0, 0, "lineChange"},
      {17, 77, 0, 0, nullptr},       {16, 76, 0, 0, nullptr},
      // Levels 6, 7 and 8 point at the free booster, which is not there yet when the opening ends.
      {4, 6, 5, 0, nullptr},         {5, 7, 5, 0, nullptr},        {4, 8, 5, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "step " << c.step << " level " << c.level << " stock " << c.stock);
    TutorialStart s;
    s.step = c.step;
    s.level = c.level;
    s.stock = {c.stock, c.stock, c.stock, c.stock};
    s.bestScore = c.best;
    std::optional<GuideSpec> g = TutorialTable::startGuide(s);
    EXPECT_EQ(g ? g->textKey : "none", c.key ? c.key : "none");
    if (g) {
      EXPECT_FALSE(LocalizedStrings::getStringByKey(g->textKey.c_str()).empty()) << "its text is in the table";
    }
  }
  // A tool row with no stock at all, but stock of the other tools, still shows nothing.
  TutorialStart s{2, 4, {0, 9, 9, 9}, 0, false};
  EXPECT_FALSE(TutorialTable::startGuide(s));

  // The granted boosters' rows: level 6 until its guide is done, the hand on 7 and 8 until won.
  EXPECT_EQ(TutorialTable::rewardToolGuide({4, 6, {}, 0, false})->textKey, "useRewards");
  EXPECT_FALSE(TutorialTable::rewardToolGuide({4, 6, {}, 0, true}));
  EXPECT_FALSE(TutorialTable::rewardToolGuide({4, 7, {}, 0, false}));
  EXPECT_TRUE(TutorialTable::rewardToolHand({4, 7, {}, 0, false}));
  EXPECT_TRUE(TutorialTable::rewardToolHand({9, 8, {}, 0, true}));
  EXPECT_FALSE(TutorialTable::rewardToolHand({4, 7, {}, 1, false})) << "replayed after a win";
  EXPECT_FALSE(TutorialTable::rewardToolHand({4, 9, {}, 0, false}));
}

TEST_F(Tutorial, TheOpeningShowsItsGuideOverPlay) {
  // Each tool row's hole sits on its tool button; play is on (state 2) under the guide.
  struct Case {
    int step, level, kind;
    const char* key;
  };
  const Case cases[] = {{2, 4, 0, "moveMouse"}, {3, 5, 1, "zhaPaoPao"}, {5, 9, 2, "moreColorClear"}, {9, 18, 3, "bomClear"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_NE(start(c.level, c.step), nullptr);
    EXPECT_EQ(gm_->getGameState(), GameManager::kStateWaiting);
    ASSERT_EQ(guideKey(), c.key);
    EXPECT_EQ(guide()->getParent(), gm_);
    EXPECT_EQ(guide()->getLocalZOrder(), 100);
    EXPECT_EQ(guide()->getHoleRadius(), 60);
    const hx::Vec2 button = worldOf(toolButton(c.kind));
    EXPECT_NEAR(guide()->getHolePos().x, button.x, 0.5);
    EXPECT_NEAR(guide()->getHolePos().y, button.y, 0.5);
  }
  // The pictures of the special-marker rows, and the mirrored hand of the last.
  ASSERT_NE(start(77, 16), nullptr);
  ASSERT_EQ(guideKey(), "lineChange");
  frames(2);
  EXPECT_EQ(guide()->getHand()->getRotationY(), 180);
  bool picture = false;
  for (hx::Node* c : guide()->getChildren())
    if (auto* s = dynamic_cast<hx::Sprite*>(c); s && s->getScale() == 0.8f && c->getLocalZOrder() == 20) picture = true;
  EXPECT_TRUE(picture);
}

// "Drag to aim and let go to shoot": the drag that closes the guide aims and fires.
TEST_F(Tutorial, LevelOneGuideClosingDragAimsAndFires) {
  ASSERT_NE(start(1, 0), nullptr);
  ASSERT_EQ(guideKey(), "clearBubble");
  EXPECT_EQ(guide()->getHoleRadius(), 0);
  const int shots = gm_->state().bubbleNum;
  down({300, 700});
  EXPECT_EQ(guide(), nullptr) << "the touch closed the guide";
  move({320, 720});
  EXPECT_TRUE(gm_->state().cannon->aimNode && gm_->state().cannon->aimNode->isVisible()) << "and aims";
  up({320, 720});
  EXPECT_EQ(gm_->state().bubbleNum, shots - 1) << "and fires on release";
  EXPECT_EQ(gm_->getGameState(), GameManager::kStateFlying);
}

// A guide that opens under a held drag takes the drag's aim line with it; none opens once the
// level is over.
TEST_F(Tutorial, AGuideOpeningUnderADragClearsTheAimAndNoneOpensAfterTheEnd) {
  ASSERT_NE(start(1, 0), nullptr);
  guide()->close();
  down({300, 700});
  move({320, 720});
  ASSERT_TRUE(gm_->state().cannon->aimNode->isVisible());
  ASSERT_NE(gm_->openGuide(TutorialTable::changeBubbleGuide()), nullptr);
  EXPECT_FALSE(gm_->state().cannon->aimNode->isVisible());
  EXPECT_EQ(gm_->state().flyDir, hx::Vec2(0, 0)) << "a later tap aims afresh";
  up({320, 720});
  guide()->close();
  for (int state : {GameManager::kStateWon, GameManager::kStateLost}) {
    gm_->setGameState(state);
    EXPECT_EQ(gm_->openGuide(TutorialTable::changeBubbleGuide()), nullptr) << state;
  }
}

TEST_F(Tutorial, AToolGuideHandsItsTouchToTheToolAndTheBoosterGuideFollows) {
  // Level 4 at step 2 with aiming lines: the tap in the hole closes the guide and uses the booster.
  ASSERT_NE(start(4, 2, 20), nullptr);
  ASSERT_EQ(guideKey(), "moveMouse");
  const hx::Vec2 button = worldOf(toolButton(0));
  tap(button);
  EXPECT_EQ(profile().getToolNum(0), 19) << "the same touch used the aiming line";
  ASSERT_EQ(guideKey(), "qiangshangfantan");
  EXPECT_EQ(guide()->getHoleRadius(), 80);
  EXPECT_EQ(guide()->getHolePos(), VisibleRect::right() + hx::Vec2(-30, -50));
  ASSERT_NE(gm_->state().cannon->aimNode, nullptr);
  EXPECT_TRUE(gm_->state().cannon->aimNode->isVisible()) << "the line is shown";
  EXPECT_GT(gm_->state().flyDir.x, 0) << "towards the right wall";
  EXPECT_GE(gm_->state().cannon->aimPath.size(), 2u) << "bouncing off it";
  frames(2);
  EXPECT_EQ(guide()->getHand()->getRotationY(), 180);
  // Its hole is on the board: the tap there closes it and starts an aim from the same touch.
  const hx::Vec2 hole = guide()->getHolePos();
  const int shots = gm_->state().bubbleNum;
  down(hole);
  EXPECT_EQ(guide(), nullptr);
  up(hole);
  EXPECT_EQ(gm_->state().bubbleNum, shots - 1) << "the touch under the hole fired at the wall";

  // Level 5: the bomb's guide is a hole without text; level 9: the colour bubble's.
  struct Case {
    int step, level, kind;
    hx::Vec2 hole;
  };
  const Case cases[] = {{3, 5, 1, VisibleRect::top() + hx::Vec2(0, -480)}, {5, 9, 2, VisibleRect::top() + hx::Vec2(0, -660)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ASSERT_NE(start(c.level, c.step, 3), nullptr);
    tap(worldOf(toolButton(c.kind)));
    EXPECT_EQ(profile().getToolNum(c.kind), 2);
    ASSERT_NE(guide(), nullptr);
    EXPECT_EQ(guide()->getText(), "");
    EXPECT_EQ(guide()->getHoleRadius(), 60);
    EXPECT_EQ(guide()->getHolePos(), c.hole);
  }
  // With points already scored, or another step, a use shows no guide.
  ASSERT_NE(start(5, 3, 3), nullptr);
  tap(worldOf(toolButton(1)));  // closes the table's guide and uses a bomb
  guide()->close();
  gm_->setScore(10);
  gm_->state().cannon->changeReadyBubbleColor(BC_RED);
  gm_->toolBtnCallback(toolButton(1), hx::Button::TouchEventType::ENDED);
  EXPECT_EQ(guide(), nullptr);
  ASSERT_NE(start(4, 3, 3), nullptr);
  gm_->toolBtnCallback(toolButton(0), hx::Button::TouchEventType::ENDED);
  EXPECT_EQ(guide(), nullptr);
}

TEST_F(Tutorial, AToolRowWithoutStockStartsPlayAtOnce) {
  ASSERT_NE(start(4, 2, 0), nullptr);
  EXPECT_EQ(guide(), nullptr);
  EXPECT_EQ(gm_->getGameState(), GameManager::kStateWaiting);
  EXPECT_EQ(profile().getLeaderStep(), 2);
}

TEST_F(Tutorial, GrantedBoostersGuideAndHandComeWithTheFreeBooster) {
  // Level 6 with the chest's two boosters: nothing when the opening ends (the button is not there
  // yet); the guide on the free booster once it is handed out.
  profile().setRewardTools({0, 1});
  ASSERT_NE(start(6, 4), nullptr);
  EXPECT_EQ(guide(), nullptr);
  frames(60);
  ASSERT_NE(gm_->state().rewardToolBtn, nullptr);
  ASSERT_EQ(guideKey(), "useRewards");
  const hx::Vec2 button = worldOf(gm_->state().rewardToolBtn);
  EXPECT_NEAR(guide()->getHolePos().x, button.x, 3);
  EXPECT_NEAR(guide()->getHolePos().y, button.y, 3);
  // The tap in the hole uses the free bomb.
  tap(button);
  EXPECT_EQ(guide(), nullptr);
  EXPECT_EQ(gm_->state().cannon->getReadyBubbleColor(), BC_BOMB);

  // Without granted boosters neither the guide nor the hand shows.
  profile().setRewardTools({});
  ASSERT_NE(start(6, 4), nullptr);
  frames(90);
  EXPECT_EQ(guide(), nullptr);
  ASSERT_NE(start(7, 4), nullptr);
  frames(90);
  EXPECT_FALSE(gm_->state().hand);

  // Level 7 never won, with boosters: the hand over the free booster until it is used.
  profile().setRewardTools({0, 2});
  ASSERT_NE(start(7, 4), nullptr);
  frames(60);
  ASSERT_TRUE(gm_->state().hand);
  EXPECT_EQ(gm_->state().hand->getPosition(), VisibleRect::leftBottom() + hx::Vec2(561, 77));
  EXPECT_EQ(gm_->state().hand->getLocalZOrder(), 20);
  EXPECT_EQ(guide(), nullptr);
  tap(worldOf(gm_->state().rewardToolBtn));
  EXPECT_FALSE(gm_->state().hand);
  // Replayed after a win: no hand.
  profile().setBestScore(7, 300);
  profile().setRewardTools({0, 2});
  ASSERT_NE(start(7, 4), nullptr);
  frames(60);
  EXPECT_FALSE(gm_->state().hand);
}

TEST_F(Tutorial, AnOlderGuideClosingLeavesTheNewerRemembered) {
  ASSERT_NE(start(12, 8), nullptr);
  GameLeaderLayer* older = gm_->openGuide(TutorialTable::rescueGuide(135));
  GameLeaderLayer* newer = gm_->openGuide(TutorialTable::changeBubbleGuide());
  ASSERT_EQ(guide(), newer);
  older->close();
  EXPECT_EQ(guide(), newer) << "the newer guide still blocks aiming";
  newer->close();
  EXPECT_EQ(guide(), nullptr);
}

TEST_F(Tutorial, LevelOneTips) {
  // The rescue tip once one colour is left, its hole wider after a scroll.
  for (int radius : {135, 150}) {
    ASSERT_NE(start(1, 1), nullptr);
    gm_->setColoursInPlay({2});
    gm_->setGameState(GameManager::kStateFlying);
    gm_->settleBoard(radius);
    ASSERT_EQ(guideKey(), "saveChongWu");
    EXPECT_EQ(guide()->getHoleRadius(), radius);
    EXPECT_EQ(guide()->getHolePos(), VisibleRect::top() + hx::Vec2(0, -240));
  }
  // A continue's shots do not count as fired.
  ASSERT_NE(start(1, 1), nullptr);
  gm_->setExtraShots(10);
  gm_->setShotsLeft(gm_->state().bubbleNum + 10 - 1);
  gm_->checkChangeBubbleLeader();
  EXPECT_EQ(guideKey(), "changeBubble");

  // The swap tip after the first shot only, while level 1 was never won (the won case last: the
  // best score stays).
  struct Case {
    int level, best, fired;
    bool shown;
  };
  const Case cases[] = {{1, 0, 1, true}, {1, 0, 2, false}, {2, 0, 1, false}, {1, 5, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " best " << c.best << " fired " << c.fired);
    profile().setBestScore(c.level, c.best);
    ASSERT_NE(start(c.level, 1), nullptr);
    gm_->setShotsLeft(gm_->state().bubbleNum - c.fired);
    gm_->checkChangeBubbleLeader();
    EXPECT_EQ(guideKey(), c.shown ? "changeBubble" : "none");
    if (c.shown) {
      EXPECT_EQ(guide()->getHoleRadius(), 70);
      EXPECT_EQ(guide()->getHolePos(), VisibleRect::leftBottom() + hx::Vec2(450, 205));
    }
  }
  // Won once: no rescue tip either.
  ASSERT_NE(start(1, 1), nullptr);
  gm_->setColoursInPlay({2});
  gm_->setGameState(GameManager::kStateFlying);
  gm_->settleBoard(135);
  EXPECT_EQ(guide(), nullptr);
}

TEST_F(Tutorial, StepThroughWinsAndRewardNotices) {
  // (step, level won) → step after; the notice rows advance only once the notice is confirmed.
  struct Case {
    int step, level, after;
    bool notice;
  };
  const Case cases[] = {
      {0, 1, 1, false},   {0, 7, 1, false},   {1, 3, 2, true},    {2, 4, 3, true},    {3, 5, 4, false},
      {4, 8, 5, true},    {5, 9, 6, false},   {6, 11, 7, false},  {7, 16, 8, false},  {8, 17, 9, true},
      {9, 18, 10, false}, {10, 21, 11, false}, {11, 28, 12, false}, {12, 37, 13, false}, {13, 47, 14, false},
      {14, 55, 15, false}, {15, 67, 16, false}, {16, 77, 17, false},
      // Other levels, and the end of the tutorial, keep the step.
      {1, 2, 1, false},   {4, 6, 4, false},   {6, 12, 6, false},  {17, 78, 17, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "step " << c.step << " level " << c.level);
    ASSERT_NE(start(c.level, c.step), nullptr);
    if (guide()) guide()->close();
    gm_->setPetsFreed(1);
    gm_->addSuccessLayer(false);
    auto* notice = dynamic_cast<GameRewardLayer*>(gm_->state().rewardLayer.get());
    EXPECT_EQ(notice != nullptr, c.notice);
    if (notice) {
      EXPECT_EQ(profile().getLeaderStep(), c.step) << "not before the notice is confirmed";
      hx::Node* ok = nullptr;
      std::function<void(hx::Node*)> find = [&](hx::Node* n) {
        for (hx::Node* ch : n->getChildren()) {
          if (dynamic_cast<hx::Button*>(ch) && ch->getParent() == notice->getPanel()) ok = ch;
          find(ch);
        }
      };
      find(notice);
      ASSERT_NE(ok, nullptr);
      tap(worldOf(ok));
    }
    EXPECT_EQ(profile().getLeaderStep(), c.after);
  }
  // Winning level 6 marks its reward-box guide done and keeps the step.
  ASSERT_NE(start(6, 4), nullptr);
  gm_->setPetsFreed(1);
  gm_->addSuccessLayer(false);
  EXPECT_TRUE(profile().getRewardBoxLeader());
  EXPECT_EQ(profile().getLeaderStep(), 4);
}

}  // namespace
}  // namespace hexpop::testing
