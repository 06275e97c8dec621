// Boosters in play: a use from stock and when it is refused, the free booster button, the used-tools
// text and the settings button.
#include <gtest/gtest.h>

#include "frame/bubble_color.h"
#include "frame/game_events.h"
#include "play_fixture.h"
#include "shop/game_shop_layer.h"
#include "widgets/game_layer_pause.h"

namespace hexpop::testing {
namespace {

// Shared setup for the booster tests. Tests reach the tool bar the way a player does, through
// taps, and then read the outcome from the profile's stock, the level's use counters, the ready
// ball and the sounds played. Tool kinds run from 0 to 3 here: 0 the aiming line, 1 the bomb, 2
// the colour bubble, 3 the rocket.
class Boosters : public PlayTest {
 protected:
  // Level `level` with one pet and plenty of plain balls; play has started.
  GameManager* startLevel(int level = 12) {
    // The default level 12 lies above 8, the last level that starts with the long aiming line, so
    // a long line seen there comes from a booster or from the test itself.
    writeLevel(level, {{0, 0, 100}, {0, 4, 1}, {0, 8, 2}}, 20);
    GameManager* gm = play(level);
    frames(60);  // the granted boosters come 0.8 s after the cannon
    // Drops the sounds of the opening, so that a later played() answers for the taps of the test
    // alone.
    audio_.clearCalls();
    return gm;
  }
  // Taps tool button k of the tool bar as a finger would: began then ended.
  void tapTool(GameManager* gm, int k) {
    hx::Node* button = toolButton(gm, k);
    // A fatal assertion in a helper leaves just the helper. The calling test goes on and its own
    // expectations then fail as well.
    ASSERT_NE(button, nullptr);
    gm->toolBtnCallback(button, hx::Button::TouchEventType::BEGAN);
    gm->toolBtnCallback(button, hx::Button::TouchEventType::ENDED);
  }
  hx::Node* toolButton(GameManager* gm, int k) {
    // The level state keeps the count labels, not the buttons, so a button is found as the parent
    // of its label. Null comes back when the kind has no label.
    hx::Label* label = gm->state().toolNumLabels[k].get();
    return label ? label->getParent() : nullptr;
  }
};

// Each row plays a fresh level, so no stock, counter or flag leaks into the next. There are two
// grades of refusal: a ready ball that already is the wanted kind still gives the click, while a
// wrong state, a reload or a swap gives no sound at all. Neither touches stock or counter. Traced
// for "bomb": stock 2 becomes 1, the counter goes from 0 to 1 and the ready ball turns into
// BC_BOMB.
TEST_F(Boosters, UseFromStockAndItsRefusals) {
  // (kind, ready ball, state, reloading or swapping, stock, level) → (click, use sound, stock after,
  // counter, ready ball after). -1 as the ready ball: leave the cannon's own.
  enum Busy { kIdle, kReload, kSwap };
  struct Case {
    const char* what;
    int kind, ready, state;
    Busy busy;
    int stock, level;
    bool click, used;
    int stockAfter, counter, readyAfter;
  };
  const Case cases[] = {
      {"bomb", 1, 3, GameManager::kStateWaiting, kIdle, 2, 12, true, true, 1, 1, BC_BOMB},
      {"colour bubble", 2, 3, GameManager::kStateWaiting, kIdle, 1, 12, true, true, 0, 1, BC_MORE_COLOR},
      {"rocket", 3, 3, GameManager::kStateWaiting, kIdle, 1, 12, true, true, 0, 1, BC_ROCKET},
      {"bomb on a bomb", 1, BC_BOMB, GameManager::kStateWaiting, kIdle, 2, 12, true, false, 2, 0, BC_BOMB},
      {"rocket on a rocket", 3, BC_ROCKET, GameManager::kStateWaiting, kIdle, 2, 12, true, false, 2, 0, BC_ROCKET},
      {"bomb on a rocket", 1, BC_ROCKET, GameManager::kStateWaiting, kIdle, 2, 12, true, true, 1, 1, BC_BOMB},
      {"in flight", 1, 3, GameManager::kStateFlying, kIdle, 2, 12, false, false, 2, 0, 3},
      {"won", 1, 3, GameManager::kStateWon, kIdle, 2, 12, false, false, 2, 0, 3},
      {"out of shots", 1, 3, GameManager::kStateLost, kIdle, 2, 12, false, false, 2, 0, 3},
      {"while reloading", 1, 3, GameManager::kStateWaiting, kReload, 2, 12, false, false, 2, 0, 3},
      {"while swapping", 2, 3, GameManager::kStateWaiting, kSwap, 2, 12, false, false, 2, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameManager* gm = startLevel(c.level);
    ASSERT_NE(gm, nullptr);
    // The stock lives in the profile; the bar shows it after updateToolNum(), so the two calls
    // belong together.
    profile().setToolNum(c.kind, c.stock);
    gm->updateToolNum(c.kind);
    gm->state().cannon->changeReadyBubbleColor(c.ready);
    gm->setGameState(c.state);
    // Reload and swap are staged by their flags alone, with no ball moving, so they cannot run out
    // before the tap.
    gm->setAddBubble(c.busy == kReload);
    gm->state().cannon->bChanging = c.busy == kSwap;
    tapTool(gm, c.kind);
    EXPECT_EQ(played("sound/click_btn.ogg"), c.click);
    EXPECT_EQ(played("sound/shiyongdaoju.wav"), c.used);
    EXPECT_EQ(profile().getToolNum(c.kind), c.stockAfter);
    EXPECT_EQ(gm->state().toolNumLabels[c.kind]->getString(), std::to_string(c.stockAfter));
    EXPECT_EQ(gm->state().toolShopMarks[c.kind]->isVisible(), c.stockAfter <= 0);
    EXPECT_EQ(gm->state().toolUseNum[c.kind], c.counter);
    // While a swap runs, getReadyBubbleColor() answers with the incoming ball. The flag has to go
    // down first, or the swap row would read the waiting ball's kind instead of the ready one's.
    gm->state().cannon->bChanging = false;
    EXPECT_EQ(int(gm->state().cannon->getReadyBubbleColor()), c.readyAfter);
  }
}

// Where the line is already long a tap spends nothing, except on level 4, where it is used up and
// counted all the same.
TEST_F(Boosters, TheAimingLineIsBoughtOnceExceptOnLevelFour) {
  struct Case {
    int level;
    bool longBefore;
    int usesCounted;
  };
  for (const Case c : {Case{12, false, 1}, Case{12, true, 0}, Case{4, true, 1}}) {
    SCOPED_TRACE(c.level);
    GameManager* gm = startLevel(c.level);
    ASSERT_NE(gm, nullptr);
    // Set by hand in both directions, so that the outcome does not hang on what the level number
    // switches on at the start.
    gm->setLongAimLine(c.longBefore);
    profile().setToolNum(0, 3);
    tapTool(gm, 0);
    EXPECT_TRUE(gm->getBLong());
    EXPECT_EQ(gm->state().toolUseNum[0], c.usesCounted);
    // A counted use costs one from the stock of 3 and leaves 2; an uncounted one leaves 3.
    EXPECT_EQ(profile().getToolNum(0), 3 - c.usesCounted);
  }
}

// With nothing in stock the tap turns into a visit to the shop: no counter moves, the ready ball
// stays as it was and the use sound is not heard.
TEST_F(Boosters, AnEmptyStockOpensTheShopAndABuyRefreshesTheBar) {
  GameManager* gm = startLevel();
  ASSERT_NE(gm, nullptr);
  profile().setToolNum(3, 0);
  gm->updateToolNum(3);
  ASSERT_TRUE(gm->state().toolShopMarks[3]->isVisible());
  tapTool(gm, 3);
  auto* shop = scene()->popups().find<GameShopLayer>(GameScene::kShopSlot);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->getFrom(), 2);
  shop->close();
  EXPECT_EQ(gm->state().toolUseNum[3], 0);
  EXPECT_NE(int(gm->state().cannon->getReadyBubbleColor()), BC_ROCKET);
  EXPECT_FALSE(played("sound/shiyongdaoju.wav"));

  profile().setToolNum(3, 5);  // what the shop does
  // The event alone must bring the label and the shop mark up to date, which is why
  // updateToolNum() is not called after this change of stock.
  events::send(events::toolNumChanged);
  EXPECT_EQ(gm->state().toolNumLabels[3]->getString(), "5");
  EXPECT_FALSE(gm->state().toolShopMarks[3]->isVisible());
}

// The text numbers items one above their kind, so kind 0 reads as item1 and kind 1 as item2. Kinds
// that were not used are left out, and a level with no use gives an empty text.
TEST_F(Boosters, UsedToolsText) {
  GameManager* gm = startLevel(4);
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->getUsedTools(), "");
  profile().setToolNum(0, 2);
  tapTool(gm, 0);
  // The second tap finds the line long already and still counts, because this is level 4; hence
  // item1=2 from a stock of 2.
  tapTool(gm, 0);
  events::send(events::gameContinue, 4);  // the cannon's video: 5 shots during play
  EXPECT_EQ(gm->getUsedTools(), "item1=2;moves=5");

  // A new level starts with a clean count: neither item1 nor moves carries over. The free booster
  // enters the text just like one from stock.
  GameManager* other = startLevel(12);
  other->addOrShowRewardTool(1);
  other->rewardToolBtnCallback(other->state().rewardToolBtn, hx::Button::TouchEventType::ENDED);
  EXPECT_EQ(other->getUsedTools(), "item2=1");
}

// A second offer reuses the button, so both its tag, which holds the kind, and its picture must
// change. A button that changed the tag alone would show a rocket and hand out a bomb.
TEST_F(Boosters, TheFreeBoosterShowsItsKindAndTheLastOfferWins) {
  GameManager* gm = startLevel();
  ASSERT_NE(gm, nullptr);
  gm->addOrShowRewardTool(3);
  ASSERT_NE(gm->state().rewardToolBtn, nullptr);
  hx::Button* button = gm->state().rewardToolBtn;
  EXPECT_EQ(button->getTag(), 3);
  gm->addOrShowRewardTool(1);
  EXPECT_EQ(gm->state().rewardToolBtn, button) << "one button per level";
  EXPECT_EQ(button->getTag(), 1);
  // Its picture is the bomb's now, not the rocket's it was made with.
  hx::Ref<hx::Button> bomb = hx::Button::create(profile().getToolImgPath(1));
  ASSERT_NE(bomb, nullptr);
  // Comparing textures relies on two buttons made from the same image path sharing one texture.
  EXPECT_EQ(button->getNormalImage()->getTexture(), bomb->getNormalImage()->getTexture());
  EXPECT_TRUE(button->isVisible());
  EXPECT_TRUE(gm->getChildByTag(999999)->isVisible());
}

TEST_F(Boosters, TheFreeBoosterActsOnlyWhenTheReadyBallCanTakeIt) {
  enum Busy { kIdle, kReload, kSwap };
  struct Case {
    const char* what;
    int state;
    Busy busy;
    bool used;
  };
  const Case cases[] = {
      {"waiting", GameManager::kStateWaiting, kIdle, true},
      {"in flight", GameManager::kStateFlying, kIdle, false},
      {"reloading", GameManager::kStateWaiting, kReload, false},
      {"swapping", GameManager::kStateWaiting, kSwap, false},
      {"win fly-out", GameManager::kStateWon, kIdle, false},
      {"out of shots", GameManager::kStateLost, kIdle, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameManager* gm = startLevel();
    ASSERT_NE(gm, nullptr);
    // The offer is made while the level still waits for a shot, so a refusal below can be put down
    // to the state or flag set after it.
    gm->addOrShowRewardTool(2);
    gm->state().cannon->changeReadyBubbleColor(3);
    gm->setGameState(c.state);
    gm->setAddBubble(c.busy == kReload);
    gm->state().cannon->bChanging = c.busy == kSwap;
    gm->rewardToolBtnCallback(gm->state().rewardToolBtn, hx::Button::TouchEventType::ENDED);
    gm->state().cannon->bChanging = false;
    EXPECT_EQ(int(gm->state().cannon->getReadyBubbleColor()), c.used ? BC_MORE_COLOR : 3);
    // A free booster raises the same use counter as one from stock.
    EXPECT_EQ(gm->state().toolUseNum[2], c.used ? 1 : 0);
    EXPECT_EQ(gm->state().rewardToolBtn->isVisible(), !c.used) << "a refused tap leaves the button";
    EXPECT_EQ(gm->getChildByTag(999999)->isVisible(), !c.used);
    EXPECT_EQ(played("sound/click_btn.ogg"), c.used);
  }
}

TEST_F(Boosters, TheGrantedBoostersArriveAfterTheCannon) {
  // The grants must be in the profile before the level is played, since the level hands them out
  // during its start. Kind 0 takes effect by itself as the long line, while kind 3 waits on the
  // free booster button.
  profile().setRewardTools({0, 3});
  writeLevel(12, {{0, 0, 100}, {0, 4, 1}}, 20);
  GameManager* gm = play(12);
  ASSERT_NE(gm, nullptr);
  frames(60);
  EXPECT_TRUE(gm->getBLong());
  ASSERT_NE(gm->state().rewardToolBtn, nullptr);
  EXPECT_EQ(gm->state().rewardToolBtn->getTag(), 3);
}

TEST_F(Boosters, TheSettingsButtonOpensTheStripBelowIt) {
  GameManager* gm = startLevel();
  ASSERT_NE(gm, nullptr);
  gm->menuSetCallback(gm->state().setBtn, hx::Button::TouchEventType::ENDED);
  auto* strip = gm->getChildByTag<GameLayerPause>(10);
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(played("sound/click_btn.ogg"));
  // The button is hidden but keeps its position, from which the strip's layout is checked below.
  EXPECT_FALSE(gm->state().setBtn->isVisible());
  EXPECT_TRUE(strip->isInGame());
  // Vertical: the bar hangs below the button, the buttons follow at 110-unit steps downwards.
  const hx::Vec2 at = gm->state().setBtn->getPosition();
  EXPECT_EQ(strip->getMusicButton()->getPosition(), at + hx::Vec2(0, -110));
  EXPECT_EQ(strip->getSoundButton()->getPosition(), at + hx::Vec2(0, -220));
  EXPECT_FLOAT_EQ(strip->getBar()->getPositionX(), at.x);
  EXPECT_LT(strip->getBar()->getPositionY(), at.y);

  strip->dismiss();
  EXPECT_TRUE(gm->state().setBtn->isVisible()) << "pauseLayerRemoved shows the button again";
}

}  // namespace
}  // namespace hexpop::testing
