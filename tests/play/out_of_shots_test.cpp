// Out of shots: the continue offer, the buy-shots window, the level-failed screen, and when a
// "gameContinue" may grant shots at all.
#include <gtest/gtest.h>

#include "frame/game_events.h"
#include "meta/level_choose_scene.h"
#include "play/buy_bubble_win.h"
#include "play/game_continue_layer.h"
#include "play/game_fail_layer.h"
#include "play_fixture.h"
#include "shop/add_gold_win.h"

namespace hexpop::testing {
namespace {

// Brings level 12 to the end of its shots, or opens one of its windows directly, and checks which
// ways of getting more shots work, what they cost and in which play states. Buttons are pressed
// with real touches, so a purchase runs through the window's own handling; the other grants are
// sent as gameContinue events with a code. Windows are looked up again in the scene's popup slots
// after an action, because that action may have closed them. The fixture's gm_ is replaced on
// every play call, so what is read from it belongs to the latest level.
class OutOfShots : public PlayTest {
 protected:
  // Level 12 with its shots used up: state 4 and the continue offer open.
  GameContinueLayer* runOut(int gold) {
    // addTotalGoldNum adds to the total, so the difference is passed to set it: with 701 left from
    // the case before, asking for 298 adds -403.
    profile().addTotalGoldNum(gold - profile().getTotalGoldNum());
    // The level is given one shot and emptied afterwards, since a file with no shots at this level
    // number would be failed on opening and never reach the offer.
    writeLevel(12, {{0, 0, 100}, {0, 4, 1}, {0, 8, 2}}, 1);
    gm_ = play(12);
    if (!gm_) return nullptr;
    gm_->setShotsLeft(0); gm_->setReportedShots(0);
    gm_->BGameSuccess(0);
    // What the host and the sound player noted up to the offer is dropped, so a test sees only
    // what its own presses cause.
    host_.clear();
    audio_.clearCalls();
    return offer();
  }
  GameContinueLayer* offer() { return scene()->popups().find<GameContinueLayer>(GameScene::kContinueSlot); }
  GameFailLayer* failScreen() { return scene() ? scene()->popups().find<GameFailLayer>(GameScene::kFailSlot) : nullptr; }
  BuyBubbleWin* buyWindow() { return scene()->popups().find<BuyBubbleWin>(GameScene::kBuyBubbleSlot); }
  // Searches the tree depth first and gives the first button with the tag that is less than 700
  // wide, or null. A wider button with the same tag is passed over, but its children are still
  // searched.
  static hx::Button* button(hx::Node* root, int tag) {
    for (hx::Node* child : root->getChildren()) {
      if (auto* b = dynamic_cast<hx::Button*>(child); b && b->getTag() == tag && b->getContentSize().width < 700) return b;
      if (hx::Button* found = button(child, tag)) return found;
    }
    return nullptr;
  }
  // The position is in the parent's coordinates, so it is the parent that converts it. The button
  // need not be enabled, which lets a test press a disabled one. A missing button fails the test
  // but ends only this helper, and the caller goes on.
  void press(hx::Node* root, int tag) {
    hx::Button* b = button(root, tag);
    ASSERT_NE(b, nullptr) << tag;
    const hx::Vec2 at = b->getParent()->convertToWorldSpace(b->getPosition());
    down(at);
    up(at);
  }
  hx::Node* runningLayer() {
    hx::Scene* s = hx::Director::getInstance()->getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren()[0] : nullptr;
  }
};

TEST_F(OutOfShots, TheGoldContinueCostsExactly299) {
  // (gold) → (gold after, shots, state, offer open, free-gold window asked)
  struct Case {
    int gold, goldAfter, shots, state;
    bool offerOpen;
  };
  // 299 is just enough and leaves 0, 1000 leaves 701, and 298 is one short: no gold is taken, no
  // shots come and the offer stays.
  const Case cases[] = {
      {299, 0, 10, GameManager::kStateWaiting, false},
      {1000, 701, 10, GameManager::kStateWaiting, false},
      {298, 298, 0, GameManager::kStateLost, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    GameContinueLayer* o = runOut(c.gold);
    ASSERT_NE(o, nullptr);
    press(o, GameContinueLayer::kGoldTag);
    EXPECT_EQ(profile().getTotalGoldNum(), c.goldAfter);
    EXPECT_EQ(gm_->state().bubbleNum, c.shots);
    EXPECT_EQ(gm_->getGameState(), c.state);
    EXPECT_EQ(offer() != nullptr, c.offerOpen);
    // Short of gold: the "not enough gold" notice first, the free-gold window after it.
    EXPECT_EQ(scene()->popups().find<AddGoldWin>(GameScene::kAddGoldSlot), nullptr);
    // When the offer has closed, the left side is false before offer() is used, so a null offer is
    // never followed.
    EXPECT_EQ(c.offerOpen && offer() && offer()->getChildByName("noGoldNotice") != nullptr, c.offerOpen);
    frames(60);
    auto* freeGold = scene()->popups().find<AddGoldWin>(GameScene::kAddGoldSlot);
    // The code tells who asked for the free-gold window: 21 from the continue offer, 20 from the
    // buy-shots window. 0 stands for no window.
    EXPECT_EQ(freeGold ? freeGold->getCode() : 0, c.offerOpen ? 21 : 0);
    if (!c.offerOpen) {
      // A missing button reads as -1, so it fails the comparison instead of being followed as
      // null.
      EXPECT_EQ(gm_->state().rewardToolBtn ? gm_->state().rewardToolBtn->getTag() : -1, 1) << "a free bomb comes with it";
      EXPECT_EQ(host_.callsTo("changeScene").back(), (HostCall{"changeScene", {"12"}}));
    }
  }
}

// The counter's add icon flies in for about a second after a continue; a shot fired meanwhile
// leaves the counter showing the shots really left, not the total the icon brought.
TEST_F(OutOfShots, AShotFiredWhileTheShotsFlyInLeavesTheRealCount) {
  GameContinueLayer* o = runOut(1000);
  ASSERT_NE(o, nullptr);
  press(o, GameContinueLayer::kGoldTag);
  ASSERT_EQ(gm_->state().bubbleNum, 10);
  // Ten frames are about a sixth of a second, well inside the fly-in, so the shot below overlaps
  // it.
  frames(10);
  const hx::Vec2 aim = gm_->state().cannon->getReadyBubblePosition(false) + hx::Vec2(0, 300);
  down(aim);
  up(aim);
  ASSERT_EQ(gm_->state().bubbleNum, 9) << "the shot was fired during the fly-in";
  // Two seconds let the icon land. If it wrote the total it set out with, the counter would show
  // 10 again.
  frames(120);
  EXPECT_EQ(gm_->state().cannon->getBubbleCount(), 9);
}

TEST_F(OutOfShots, TheBuyShotsWindowCostsExactly299AndChecksThePlayFirst) {
  // (gold, state) → (gold after, shots added, window open, free-gold window asked)
  struct Case {
    int gold, state, goldAfter, added;
    bool windowOpen, askedFreeGold;
  };
  // The play state decides before the gold does: with 500 gold a lost or won level is refused
  // without charge, while waiting and flying may both buy.
  const Case cases[] = {
      {299, GameManager::kStateWaiting, 0, 10, false, false},
      {299, GameManager::kStateFlying, 0, 10, false, false},
      {298, GameManager::kStateWaiting, 298, 0, true, true},
      {500, GameManager::kStateLost, 500, 0, true, false},  // refused: no gold taken
      {500, GameManager::kStateWon, 500, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.gold << " gold, state " << c.state);
    writeLevel(12, {{0, 0, 100}, {0, 4, 1}}, 8);
    gm_ = play(12);
    ASSERT_NE(gm_, nullptr);
    profile().addTotalGoldNum(c.gold - profile().getTotalGoldNum());
    scene()->showBuyBubbleWin();
    ASSERT_NE(buyWindow(), nullptr);
    // The state changes after the window has opened, so it is the press that has to check it.
    gm_->setGameState(c.state);
    press(buyWindow(), BuyBubbleWin::kBuyTag);
    EXPECT_EQ(profile().getTotalGoldNum(), c.goldAfter);
    EXPECT_EQ(gm_->state().bubbleNum, 8 + c.added);
    EXPECT_EQ(gm_->getGameState(), c.state) << "buying shots never changes the play state";
    EXPECT_EQ(buyWindow() != nullptr, c.windowOpen);
    frames(60);  // a notice first when short of gold
    auto* freeGold = scene()->popups().find<AddGoldWin>(GameScene::kAddGoldSlot);
    EXPECT_EQ(freeGold ? freeGold->getCode() : 0, c.askedFreeGold ? 20 : 0);
  }
  // Its close button only closes it.
  scene()->showBuyBubbleWin();
  // The last case left the level won, so the state is put back. Its refused purchase added
  // nothing, and the count below is still the file's 8.
  gm_->setGameState(GameManager::kStateWaiting);
  press(buyWindow(), BuyBubbleWin::kCloseTag);
  EXPECT_EQ(buyWindow(), nullptr);
  EXPECT_EQ(gm_->state().bubbleNum, 8);
}

TEST_F(OutOfShots, ReachingTheGoalClosesTheBuyShotsWindow) {
  writeLevel(12, {{0, 0, 100}, {0, 4, 1}}, 8);
  gm_ = play(12);
  ASSERT_NE(gm_, nullptr);
  scene()->showBuyBubbleWin();
  // The level holds one pet, so counting one as freed reaches the goal without a shot.
  gm_->setPetsFreed(1);
  gm_->setGameState(GameManager::kStateWon);
  gm_->addSaveChongWu();
  EXPECT_EQ(buyWindow(), nullptr);
}

TEST_F(OutOfShots, GameContinueGuards) {
  enum Screen { kNone, kOffer, kFail };
  // (code, state, screen open) → granted, state after
  struct Case {
    int code, state;
    Screen screen;
    bool granted;
    int stateAfter;
  };
  const int W = GameManager::kStateWaiting, F = GameManager::kStateFlying, L = GameManager::kStateLost,
            Won = GameManager::kStateWon;
  // Codes 1 and 2 need a lost level with the offer open, and code 3 a level still in play. Code 4
  // takes either, as a video may end before or after the shots run out. Under the fail screen
  // nothing is granted. A grant turns lost into waiting and leaves the other states alone.
  const Case cases[] = {
      {1, L, kOffer, true, W},   {1, L, kNone, false, L},  {1, W, kNone, false, W},  {1, L, kFail, false, L},
      {2, L, kOffer, true, W},   {2, L, kNone, false, L},  {2, F, kNone, false, F},  {2, L, kFail, false, L},
      {3, W, kNone, true, W},    {3, F, kNone, true, F},   {3, L, kOffer, false, L}, {3, Won, kNone, false, Won},
      {4, W, kNone, true, W},    {4, F, kNone, true, F},   {4, L, kOffer, true, W},  {4, L, kNone, false, L},
      {4, L, kFail, false, L},   {4, Won, kNone, false, Won},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << c.code << " state " << c.state << " screen " << c.screen);
    writeLevel(12, {{0, 0, 100}, {0, 4, 1}}, 3);
    gm_ = play(12);
    ASSERT_NE(gm_, nullptr);
    if (c.screen == kOffer) scene()->viewContinueLayer();
    if (c.screen == kFail) scene()->viewFailLayer();
    // Set after the screen is opened, so that opening it cannot change the state the row asks for.
    gm_->setGameState(c.state);
    const int before = gm_->state().bubbleNum;
    events::send(events::gameContinue, c.code);
    // Odd codes give 10 shots and even ones 5. The difference is compared, so the 3 shots the
    // level starts with do not matter.
    EXPECT_EQ(gm_->state().bubbleNum - before, c.granted ? (c.code % 2 ? 10 : 5) : 0);
    EXPECT_EQ(gm_->state().continueNum, c.granted ? 1 : 0);
    EXPECT_EQ(gm_->getGameState(), c.stateAfter);
    if (c.screen == kOffer && c.granted && (c.code == 2 || c.code == 4)) {
      EXPECT_EQ(offer(), nullptr) << "a continue of the offer removes it";
    }
  }
}

TEST_F(OutOfShots, TheVideoContinueWaitsForTheReward) {
  // Set before the offer opens, so that its video button is enabled by the time it is pressed.
  host_.setAnswer("isRewardVedioLoaded", true);
  GameContinueLayer* o = runOut(0);
  ASSERT_NE(o, nullptr);
  ASSERT_TRUE(o->getVideoButton()->isEnabled());
  press(o, GameContinueLayer::kVideoTag);
  EXPECT_EQ(host_.callsTo("showShiPinGuangGao"), (std::vector<HostCall>{{"showShiPinGuangGao", {"13"}}}));
  EXPECT_FALSE(o->getVideoButton()->isEnabled());
  EXPECT_EQ(offer(), o) << "open until the reward arrives";
  EXPECT_EQ(gm_->state().bubbleNum, 0);
  // The event plays the part of the reward coming in: only now does the offer close and the count
  // go from 0 to 5.
  events::send(events::gameContinue, 2);
  EXPECT_EQ(offer(), nullptr);
  EXPECT_EQ(gm_->state().bubbleNum, 5);
  EXPECT_EQ(gm_->getGameState(), GameManager::kStateWaiting);
}

TEST_F(OutOfShots, GivingUpFailsTheLevelAndTheFailScreenLeadsToTheMap) {
  for (int tag : {GameFailLayer::kMapTag, GameFailLayer::kReplayTag}) {
    SCOPED_TRACE(tag);
    GameContinueLayer* o = runOut(0);
    ASSERT_NE(o, nullptr);
    // Tools are counted from 0 here but reported from 1, so two uses at index 3 become "item4=2".
    gm_->setToolUses({0, 0, 0, 2});
    press(o, GameContinueLayer::kCloseTag);
    EXPECT_EQ(offer(), nullptr);
    GameFailLayer* fail = failScreen();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->getLocalZOrder(), 10);
    EXPECT_TRUE(played("sound/shibai.wav"));
    EXPECT_EQ(host_.callsTo("failLevel"),
              (std::vector<HostCall>{{"failLevel", {"1012", "0", "0", "item4=2", "false", "0/1"}}}));
    events::send(events::gameContinue, 4);  // a late video: no shots under the fail screen
    EXPECT_EQ(gm_->state().bubbleNum, 0);
    press(fail, tag);
    // The other button is pressed right after the first. The level number checked below shows that
    // the first choice held.
    press(fail, tag == GameFailLayer::kMapTag ? GameFailLayer::kReplayTag : GameFailLayer::kMapTag);  // disabled
    frames(62);
    EXPECT_NE(dynamic_cast<LevelChooseScene*>(runningLayer()), nullptr);
    // Both buttons lead to the map. Replay keeps 12 as the current level, and the map button
    // leaves 0.
    EXPECT_EQ(SceneFlow::currentLevel(), tag == GameFailLayer::kReplayTag ? 12 : 0);
  }
}

}  // namespace
}  // namespace hexpop::testing
