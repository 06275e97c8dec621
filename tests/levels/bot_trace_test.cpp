// The bot's view of a shot is the game's: for aims across the whole range, straight and off the
// walls, the cell the shot planner traces a ball into is the cell the real flight lands it in.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "board/bubble.h"
#include "board_view.h"
#include "engine/core/event_dispatcher.h"
#include "play/cannon.h"
#include "play/game_manager.h"
#include "play/game_scene.h"
#include "shot_planner.h"
#include "support/profile_fixture.h"

namespace hexpop::testing {
namespace {

class BotTraceTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(720, 1280)));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    profile().fillTollgatePos();
  }
  void TearDown() override {
    hx::Director::getInstance()->setView(nullptr);
    ProfileTest::TearDown();
  }
  GameManager* open(int level) {
    hx::Director::getInstance()->replaceScene(GameScene::createScene(level));
    frames(1);
    GameManager* gm = GameManager::getInstance();
    for (int i = 0; gm && i < 600 && gm->getGameState() != GameManager::kStateWaiting; ++i) frames(1);
    return gm;
  }
};

TEST_F(BotTraceTest, TracedCellIsTheLandingCell) {
  // A gentle level, a wide board and a tall one; aims from far left to far right.
  for (int level : {12, 150, 390}) {
    for (int angle = -72; angle <= 72; angle += 12) {
      SCOPED_TRACE("level " + std::to_string(level) + ", aim " + std::to_string(angle) + "°");
      GameManager* gm = open(level);
      ASSERT_NE(gm, nullptr);
      ASSERT_EQ(gm->getGameState(), GameManager::kStateWaiting);
      const double rad = angle * M_PI / 180;
      const hx::Vec2 dir(float(std::sin(rad)), float(std::cos(rad)));
      const hx::Vec2 fire = gm->state().cannon->getReadyBubblePosition(false);
      const bot::BoardView view = bot::BoardView::read(*gm, {});
      const auto traced = bot::traceShot(view, gm->convertToBubbleBackground(fire), dir);
      ASSERT_TRUE(traced.has_value());
      const hx::Vec2 at = fire + dir * 400.0f;
      hx::EventDispatcher* e = hx::Director::getInstance()->getEventDispatcher();
      e->handleTouchBegan(0, at);
      e->handleTouchEnded(0, at);
      ASSERT_EQ(gm->getGameState(), GameManager::kStateFlying) << "the touch did not fire";
      // The shot is handed to the board when it lands (and may burst at once): keep hold of it.
      const hx::Ref<Bubble> shot(gm->state().flyBubble);
      ASSERT_NE(shot.get(), nullptr);
      for (int i = 0; i < 300 && gm->state().flyDir != hx::Vec2(0, 0); ++i) frames(1);
      EXPECT_EQ(shot->getRowIndex(), traced->row);
      EXPECT_EQ(shot->getColumnIndex(), traced->column);
    }
  }
}

// What the planner expects of a landing matches what the landing does to the board.
TEST_F(BotTraceTest, PlannedOutcomeIsTheGamesOutcome) {
  GameManager* gm = open(150);
  ASSERT_NE(gm, nullptr);
  int checked = 0;
  for (int shot = 0; shot < 12 && gm->getGameState() == GameManager::kStateWaiting; ++shot) {
    const hx::Vec2 fire = gm->state().cannon->getReadyBubblePosition(false);
    const bot::BoardView view = bot::BoardView::read(*gm, {});
    const int kind = int(gm->state().cannon->getReadyBubbleColor());
    const auto choice = bot::planShot(view, gm->convertToBubbleBackground(fire), kind, -1);
    ASSERT_TRUE(choice.has_value());
    const bot::LandingOutcome expected = bot::evaluateLanding(view, choice->cell, kind);
    const hx::Vec2 at = fire + choice->dir * 400.0f;
    hx::EventDispatcher* e = hx::Director::getInstance()->getEventDispatcher();
    e->handleTouchBegan(0, at);
    e->handleTouchEnded(0, at);
    for (int i = 0; i < 600 && (gm->getGameState() == GameManager::kStateFlying || gm->getAddBubble()); ++i) frames(1);
    if (expected.losesLevel) break;
    // Balls that left the board: the shot's landing adds one, the clear and the fall take theirs.
    const int after = int(gm->getCurBubbleRowCol().size());
    const int expectedAfter = view.size() + (expected.stabbed ? 0 : 1) - expected.cleared - expected.fallen;
    if (gm->getGameState() == GameManager::kStateWon) break;  // the won board drops whole
    EXPECT_EQ(after, expectedAfter) << "shot " << shot << " into " << choice->cell.row << "," << choice->cell.column;
    ++checked;
  }
  EXPECT_GT(checked, 3);
}

}  // namespace
}  // namespace hexpop::testing
