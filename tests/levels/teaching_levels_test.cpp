// Each tutorial guide of a teaching level points at a fixed screen point; once the level's opening
// has scrolled the board, the ball under that point must be of the kind the guide explains. The
// levels are played through the real in-game scene on the null backend, on the design shape and on
// a taller phone (the guides and the board both hang from the top of the screen).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "board/bubble.h"
#include "engine/core/director.h"
#include "frame/global_parameter.h"
#include "frame/visible_rect.h"
#include "play/game_manager.h"
#include "play/game_scene.h"
#include "support/profile_fixture.h"

namespace hexpop::testing {
namespace {

struct Guide {
  int level;
  const char* text;                   // the guide's text key
  std::function<hx::Vec2()> point;    // its hole, from the screen's anchors
  std::function<bool(const Bubble&)> shows;
};

const Guide kGuides[] = {
    {11, "notClear", [] { return VisibleRect::leftTop() + hx::Vec2(210, -660); },
     [](const Bubble& b) { return b.getBubbleColor() == BC_BLOCK; }},
    {16, "lineClear", [] { return VisibleRect::top() + hx::Vec2(105, -600); },
     [](const Bubble& b) { return b.getBubbleColor() == BC_LIGHTING; }},
    {21, "iceChange", [] { return VisibleRect::leftTop() + hx::Vec2(75, -600); },
     [](const Bubble& b) { return b.getBubbleColor() == BC_ICE; }},
    {28, "ciwei", [] { return VisibleRect::leftTop() + hx::Vec2(125, -300); },
     [](const Bubble& b) { return b.getBubbleColor() == BC_HEDGEHOG; }},
    {37, "randChange", [] { return VisibleRect::leftTop() + hx::Vec2(140, -600); },
     [](const Bubble& b) { return b.getBChange(); }},
    {47, "jianPaoPao", [] { return VisibleRect::leftTop() + hx::Vec2(270, -660); },
     [](const Bubble& b) { return b.getBHaiDao(); }},
    {55, "jiaPaoPao", [] { return VisibleRect::leftTop() + hx::Vec2(115, -600); },
     [](const Bubble& b) { return b.getBAdd(); }},
    {67, "overPaoPao", [] { return VisibleRect::top() + hx::Vec2(65, -600); },
     [](const Bubble& b) { return b.getBubbleColor() == BC_OVER; }},
    {77, "lineChange", [] { return VisibleRect::rightTop() + hx::Vec2(-40, -660); },
     [](const Bubble& b) { return b.getBubbleColor() >= BC_ROW_0 && b.getBubbleColor() <= BC_ROW_5; }},
};

class TeachingLevelsTest : public ProfileTest, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(720, GetParam())));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    VisibleRect::lazyInit();
  }
  void TearDown() override {
    hx::Director::getInstance()->setView(nullptr);
    ProfileTest::TearDown();
  }
};

TEST_P(TeachingLevelsTest, TaughtKindUnderEveryGuide) {
  profile().fillTollgatePos();
  for (const Guide& g : kGuides) {
    SCOPED_TRACE(std::string("level ") + std::to_string(g.level) + " \"" + g.text + "\"");
    hx::Director::getInstance()->replaceScene(GameScene::createScene(g.level));
    frames(1);
    GameManager* gm = GameManager::getInstance();
    ASSERT_NE(gm, nullptr);
    for (int i = 0; i < 600 && gm->getGameState() != GameManager::kStateWaiting; ++i) frames(1);
    ASSERT_EQ(gm->getGameState(), GameManager::kStateWaiting) << "the opening did not end";
    // The ball whose centre is nearest the guide's point, at most a ball's radius away.
    const hx::Vec2 point = g.point();
    const Bubble* nearest = nullptr;
    double best = 36;
    for (const auto& [row, columns] : gm->state().bubbleMap)
      for (const auto& [column, ball] : columns) {
        if (!ball) continue;
        const double d = gm->state().bubbleBackground->convertToWorldSpace(ball->getPosition()).distance(point);
        if (d < best) best = d, nearest = ball;
      }
    ASSERT_NE(nearest, nullptr) << "no ball under (" << point.x << ", " << point.y << ")";
    EXPECT_TRUE(g.shows(*nearest)) << "the ball in " << nearest->getRowIndex() << "," << nearest->getColumnIndex()
                                   << " is of kind " << int(nearest->getBubbleColor());
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, TeachingLevelsTest, ::testing::Values(1280.0f, 1560.0f),
                         [](const auto& info) { return "height" + std::to_string(int(info.param)); });

}  // namespace
}  // namespace hexpop::testing
