#include "board/cannon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/armature/armature_display.h"
#include "engine/gfx/label.h"
#include "engine/gfx/label_atlas.h"
#include "frame/localized_strings.h"
#include "frame/visible_rect.h"
#include "play/play_fixture.h"

namespace hexpop {
namespace {

constexpr int kLevel = 5;

class CannonTest : public testing::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // Colours 1 and 2 in play, high up so the aiming line meets nothing low down.
    writeLevel(kLevel, {{0, 0, 1}, {0, 1, 2}, {0, 2, 1}, {0, 3, 2}}, 20, 2);
    gm_ = play(kLevel);
    ASSERT_TRUE(gm_);
    cannon_ = gm_->cannon;
    ASSERT_TRUE(cannon_);
    ASSERT_TRUE(cannon_->readyBubble);
    ASSERT_TRUE(cannon_->waitBubble);
  }
  // Labels directly on node whose text is text.
  template <class T>
  int countText(hx::Node* node, const std::string& text) const {
    int n = 0;
    for (hx::Node* c : node->getChildren())
      if (auto* l = dynamic_cast<T*>(c); l && l->getString() == text) ++n;
    return n;
  }
  Cannon* cannon_ = nullptr;
};

TEST_F(CannonTest, TenShotsOrFewerBringInTheBuyButtonAndAReadyVideoBringsItsOwn) {
  struct Case {
    int shots;
    bool videoReady, buyShown, videoShown;
  };
  const Case cases[] = {
      {11, true, false, false},
      {10, false, true, false},
      {10, true, true, true},
      {3, true, true, true},
  };
  const float vw = VisibleRect::getVisibleRect().size.width;
  const std::string tip = LocalizedStrings::format(LocalizedStrings::getStringByKey("bubbleTip"), 10);
  for (const Case& c : cases) {
    host_.setAnswer("isRewardVedioLoaded", c.videoReady);
    cannon_->setbubbleNum(20);
    frames(1);
    const int tipsBefore = countText<hx::Label>(gm_, tip);
    cannon_->setbubbleNum(c.shots);
    EXPECT_EQ(cannon_->getBubbleCount(), c.shots);
    EXPECT_EQ(cannon_->buyBtn->isVisible(), c.buyShown) << c.shots;
    EXPECT_EQ(cannon_->videoBtn->isVisible(), c.videoShown) << c.shots << " video " << c.videoReady;
    EXPECT_EQ(countText<hx::Label>(gm_, tip), tipsBefore + (c.buyShown ? 1 : 0)) << "the tip comes with the buy button";
    frames(32);
    EXPECT_FLOAT_EQ(cannon_->buyBtn->getPositionX(), c.buyShown ? 80 - vw / 2 : -200 - vw / 2);
    EXPECT_FLOAT_EQ(cannon_->videoBtn->getPositionX(), c.videoShown ? vw / 2 - 80 : vw / 2 + 200);
    float wobble = 0;
    for (int i = 0; i < 60 * 3; ++i) {
      frames(1);
      wobble = std::max(wobble, std::fabs(cannon_->videoBtn->getRotation()));
    }
    EXPECT_EQ(wobble > 9, c.videoShown) << "the video button wobbles for attention";
  }
  // A second call while the buttons are in does not send them in again.
  cannon_->setbubbleNum(9);
  EXPECT_EQ(cannon_->buyBtn->getNumberOfRunningActions(), 0u);
}

TEST_F(CannonTest, ASwapExchangesTheKindsWhenTheHopEnds) {
  cannon_->changeReadyBubbleColor(BC_RED);
  cannon_->waitBubble->setBubbleColor(BC_BOMB);
  Bubble* ready = cannon_->readyBubble;
  Bubble* waiting = cannon_->waitBubble;
  audio_.clearCalls();

  gm_->gameState = GameManager::kStateFlying;
  cannon_->changeBubble();
  EXPECT_FALSE(cannon_->bChanging) << "no swap while a ball flies";
  gm_->gameState = GameManager::kStateWaiting;

  cannon_->changeBubble();
  EXPECT_TRUE(cannon_->bChanging);
  EXPECT_EQ(cannon_->getReadyBubbleColor(), BC_BOMB) << "the ready colour reads as the incoming one at once";
  cannon_->changeBubble();  // ignored while the first runs
  EXPECT_EQ(audio_.countOf("playEffect"), 1);
  EXPECT_EQ(cannon_->cookies->lastAnimationName(), "jiaohuan");

  frames(20);
  EXPECT_FALSE(cannon_->bChanging);
  EXPECT_EQ(cannon_->readyBubble, ready);
  EXPECT_EQ(cannon_->waitBubble, waiting);
  EXPECT_EQ(ready->getBubbleColor(), BC_BOMB);
  EXPECT_FLOAT_EQ(ready->getScale(), 1.5f);
  EXPECT_EQ(waiting->getBubbleColor(), BC_RED);
  EXPECT_FLOAT_EQ(waiting->getScale(), 1.2f);
  EXPECT_EQ(waiting->getPosition(), hx::Vec2(Cannon::kWaitX, Cannon::kWaitY));

  frames(60);
  EXPECT_EQ(cannon_->cookies->lastAnimationName(), "Idle") << "back to idle after the swap animation";
}

TEST_F(CannonTest, ReloadingRechoosesAColourThatLeftTheBoard) {
  struct Case {
    int waiting;
    bool createNext;
    int ready;
  };
  const Case cases[] = {
      {BC_GREEN, true, BC_CYAN},   // 4 has left: the first colour in play
      {BC_BOMB, true, BC_BOMB},    // special kinds stay
      {BC_PURPLE, true, BC_PURPLE},
      {BC_PURPLE, false, BC_PURPLE},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(cannon_->waitBubble);
    Bubble* old = cannon_->waitBubble;
    old->setBubbleColor(BUBBLE_COLOR(c.waiting));
    gm_->colorList = {BC_CYAN, BC_PURPLE};
    cannon_->HideReadyBubble();
    gm_->addBubble = true;
    cannon_->changeWaitToReady(c.createNext);
    frames(20);
    EXPECT_TRUE(cannon_->readyBubble->isVisible());
    EXPECT_EQ(cannon_->readyBubble->getBubbleColor(), c.ready) << c.waiting;
    EXPECT_FLOAT_EQ(cannon_->readyBubble->getScale(), c.ready == BC_BOMB ? 1.5f : 1.2f);
    EXPECT_FALSE(gm_->addBubble) << "touches are accepted again";
    if (c.createNext) {
      ASSERT_NE(cannon_->waitBubble, nullptr);
      EXPECT_NE(cannon_->waitBubble, old);
      EXPECT_EQ(cannon_->waitBubble->getPosition(), hx::Vec2(Cannon::kWaitX, Cannon::kWaitY));
    } else {
      EXPECT_EQ(cannon_->waitBubble, nullptr);
    }
  }
  cannon_->changeWaitToReady(true);  // nothing to load
  frames(20);
  EXPECT_EQ(cannon_->waitBubble, nullptr);
}

TEST_F(CannonTest, FiveShotsLeftFlyOffOneByOneAndTheLastLandingWins) {
  cannon_->setbubbleNum(5);
  cannon_->waitBubbleFly();
  EXPECT_EQ(cannon_->getBubbleCount(), 4);
  // The waiting ball lands after 1 s, the others 0.1 s apart.
  const int landings[] = {60, 66, 72, 78};
  int frame = 0;
  for (int i = 0; i < 4; ++i) {
    frames(landings[i] - 2 - frame);
    EXPECT_EQ(cannon_->getBubbleCount(), 4 - i) << "before landing " << i;
    EXPECT_TRUE(host_.callsTo("finishLevel").empty()) << "won before landing " << i;
    frames(4);
    frame = landings[i] + 2;
    EXPECT_EQ(cannon_->getBubbleCount(), 3 - i) << "after landing " << i;
  }
  EXPECT_EQ(host_.callsTo("finishLevel").size(), 1u);
  EXPECT_EQ(profile().getUnLockLevel(), kLevel + 1);
  frames(60);
  EXPECT_EQ(countText<hx::LabelAtlas>(cannon_, "+50"), 0) << "the points labels have risen and gone";
  EXPECT_EQ(host_.callsTo("finishLevel").size(), 1u);
}

TEST_F(CannonTest, WithNoShotLeftTheWinFollowsTheCelebration) {
  cannon_->setbubbleNum(0);
  cannon_->playSeccessEffect();
  EXPECT_FALSE(cannon_->cannonSprite->isVisible());
  EXPECT_FALSE(cannon_->changeBtn->isVisible());
  ASSERT_NE(cannon_->grandFinale, nullptr);
  EXPECT_EQ(cannon_->grandFinale->getParent(), gm_);
  frames(36);
  ASSERT_NE(gm_->getChildByName("effectLayer"), nullptr) << "confetti after 0.5 s";
  EXPECT_EQ(gm_->getChildByName("effectLayer")->getChildrenCount(), 30u);
  frames(80);
  EXPECT_TRUE(host_.callsTo("finishLevel").empty()) << "the animation runs 2 s";
  frames(8);
  EXPECT_EQ(host_.callsTo("finishLevel").size(), 1u);
  EXPECT_EQ(gm_->getChildByName("effectLayer"), nullptr);
}

TEST_F(CannonTest, AddedShotsRefillAnEmptyCannonAndFlyInBeforeTheCounterShowsThem) {
  // The last shot is gone: counter 0, no waiting ball, the ready ball hidden in a colour not in play.
  cannon_->setbubbleNum(0);
  cannon_->waitBubble->removeFromParent();
  cannon_->waitBubble = nullptr;
  cannon_->changeReadyBubbleColor(BC_ORANGE);
  cannon_->HideReadyBubble();

  cannon_->addBubbleContinue(0, true, 0);
  EXPECT_FALSE(cannon_->readyBubble->isVisible()) << "nothing added, nothing done";

  cannon_->addBubbleContinue(5, true, 5);
  EXPECT_TRUE(cannon_->readyBubble->isVisible());
  const int ready = int(cannon_->readyBubble->getBubbleColor());
  EXPECT_TRUE(ready == BC_CYAN || ready == BC_PURPLE) << ready;
  ASSERT_NE(cannon_->waitBubble, nullptr);
  EXPECT_FLOAT_EQ(cannon_->waitBubble->getScale(), 35.0f / 29.0f);
  EXPECT_TRUE(played("sound/flystar.ogg"));
  ASSERT_NE(cannon_->addIcon, nullptr);
  EXPECT_TRUE(cannon_->addIcon->isVisible());
  EXPECT_EQ(cannon_->addIcon->getChildByTag<hx::Label>(0)->getString(), "+5");

  frames(60);  // 1.1 s of flight
  EXPECT_EQ(cannon_->getBubbleCount(), 0);
  frames(8);
  EXPECT_FALSE(cannon_->addIcon->isVisible());
  EXPECT_EQ(cannon_->getBubbleCount(), 5);
}

TEST_F(CannonTest, TheAimingLineKeepsThreeDotsFromTheWallUnlessLongAndARocketStopsThere) {
  Cannon& c = *cannon_;
  const hx::Vec2 left(-std::sin(70 * 3.14159265f / 180), std::cos(70 * 3.14159265f / 180));
  c.rotateCannon(left);
  // The first dot, counted along the straight aim, that lies beyond the left wall.
  int crossing = -1;
  for (int i = 0; i < Cannon::kAimDots && crossing < 0; ++i)
    if (c.aimNode->convertToWorldSpace({0, 35.0f * i + 10}).x < 45) crossing = i;
  ASSERT_GT(crossing, 0);
  auto visibleDots = [&] {
    int last = -1;
    for (int i = 0; i < Cannon::kAimDots; ++i)
      if (c.aimPts[i]->isVisible()) {
        EXPECT_EQ(last, i - 1) << "the shown dots are the first ones";
        last = i;
      }
    return last + 1;
  };

  gm_->bLong = false;
  c.viewAllAimPts(true);
  EXPECT_EQ(visibleDots(), crossing + 3);
  ASSERT_EQ(c.aimPath.size(), 2u) << "the bounce and the end";
  EXPECT_NEAR(c.aimNode->convertToWorldSpace(c.aimPath[0]).x, 45, 1e-2);
  for (int i = crossing; i < crossing + 3; ++i)
    EXPECT_GE(c.aimNode->convertToWorldSpace(c.aimPts[i]->getPosition()).x, 45) << "dot " << i << " is mirrored";

  gm_->bLong = true;
  c.viewAllAimPts(true);
  EXPECT_GT(visibleDots(), crossing + 3);
  EXPECT_GE(c.aimPath.size(), 2u);

  gm_->bLong = false;
  c.changeReadyBubbleColor(BC_ROCKET);
  c.viewAllAimPts(true);
  EXPECT_EQ(visibleDots(), crossing + 1);
  EXPECT_LT(c.aimNode->convertToWorldSpace(c.aimPts[crossing]->getPosition()).x, 45) << "a rocket does not bounce";

  // Still a moment, then the dots flow; hiding puts them back at rest.
  c.changeReadyBubbleColor(BC_RED);
  c.viewAllAimPts(true);
  frames(20);
  EXPECT_FALSE(c.bAimMove);
  EXPECT_GT(c.aimPts[0]->getNumberOfRunningActions(), 0u);
  c.viewAllAimPts(false);
  EXPECT_FALSE(c.aimNode->isVisible());
  EXPECT_EQ(c.aimPts[3]->getPosition(), hx::Vec2(0, 160));
  EXPECT_EQ(c.aimPts[3]->getNumberOfRunningActions(), 0u);
}

TEST_F(CannonTest, ALongLineRecordsEachBounceOnceSoTheDotsFlowUpwards) {
  Cannon& c = *cannon_;
  gm_->bLong = true;
  for (const float degrees : {70.0f, -70.0f}) {
    const float rad = degrees * 3.14159265f / 180;
    c.rotateCannon({std::sin(rad), std::cos(rad)});
    c.viewAllAimPts(true);
    int shown = 0;
    while (shown < Cannon::kAimDots && c.aimPts[shown]->isVisible()) ++shown;
    ASSERT_GT(shown, 0);
    // Walls the straight, unfolded aim passes between the first and the last shown dot: the
    // mirrored walls sit 630 apart, at 45 + 630 k.
    const float x0 = c.aimNode->convertToWorldSpace({0, 10}).x;
    const float x1 = c.aimNode->convertToWorldSpace({0, 35.0f * float(shown - 1) + 10}).x;
    int bounces = 0;
    for (int k = -10; k <= 10; ++k) {
      const float wall = 45 + 630.0f * float(k);
      if ((x0 - wall) * (x1 - wall) < 0) ++bounces;
    }
    ASSERT_GE(bounces, 2) << degrees << "°: the line should cross both walls";
    ASSERT_GE(c.aimPath.size(), size_t(bounces)) << degrees;
    EXPECT_LE(c.aimPath.size(), size_t(bounces + 1)) << degrees << "°: each bounce once, then at most the stop";
    float lastY = -1e9f;
    for (size_t i = 0; i < c.aimPath.size(); ++i) {
      const hx::Vec2 p = c.aimNode->convertToWorldSpace(c.aimPath[i]);
      if (p.y <= lastY) {
        ADD_FAILURE() << degrees << "°: corner " << i << " goes back down the line";
        break;
      }
      lastY = p.y;
      if (int(i) < bounces) {
        const bool leftFirst = degrees < 0;
        const float wallX = (i % 2 == 0) == leftFirst ? 45 : 675;
        EXPECT_NEAR(p.x, wallX, 1e-2) << degrees << "°: corner " << i;
      }
    }
  }
}

}  // namespace
}  // namespace hexpop
