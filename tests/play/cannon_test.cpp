/*
 * Drives the cannon through its life in a level: aiming, swapping the ready and waiting balls,
 * reloading, running low on shots, receiving more and flying the remaining ones off after a win.
 * Most tests play a real level and act on the cannon taken from its state; the last one puts a
 * cannon on a small stand-alone host that counts requests. Results come from the cannon's own
 * nodes and from the calls recorded by the platform host. Time passes through frames(), at 60 to
 * the second, so many checks sit just before and just after the moment an animation should end.
 */
#include "play/cannon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/shot_path.h"
#include "engine/armature/armature_display.h"
#include "engine/gfx/label.h"
#include "engine/gfx/label_atlas.h"
#include "frame/localized_strings.h"
#include "frame/visible_rect.h"
#include "play/cannon_host.h"
#include "play/play_fixture.h"

namespace hexpop {
namespace {

// Within the levels up to 8, which start with the long aiming line, so tests of the short line
// must switch it off themselves.
constexpr int kLevel = 5;

// The cannon belongs to the level's state; the pointer kept here is borrowed and is good as long
// as that level is.
class CannonTest : public testing::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // Colours 1 and 2 in play, high up so the aiming line meets nothing low down; two pets to free.
    writeLevel(kLevel, {{0, 0, 1}, {0, 1, 2}, {0, 2, 1}, {0, 3, 2}, {0, 8, 101}, {0, 9, 102}}, 20, 2);
    gm_ = play(kLevel);
    // A fatal failure in SetUp() keeps the test body from running, so the tests may use the cannon
    // and both its balls without checking them again.
    ASSERT_TRUE(gm_);
    cannon_ = gm_->state().cannon;
    ASSERT_TRUE(cannon_);
    ASSERT_TRUE(cannon_->readyBubble);
    ASSERT_TRUE(cannon_->waitBubble);
  }
  // Labels directly on node whose text is text.
  template <class T>
  int countText(hx::Node* node, const std::string& text) const {
    int n = 0;
    // Looks at direct children of the exact label type asked for, so text nested deeper or drawn
    // by another label class is not counted.
    for (hx::Node* c : node->getChildren())
      if (auto* l = dynamic_cast<T*>(c); l && l->getString() == text) ++n;
    return n;
  }
  Cannon* cannon_ = nullptr;
};

// The threshold is inclusive: 11 shots show nothing, 10 bring the buy button. The video button
// needs both few shots and a loaded video.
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
  for (const Case& c : cases) {
    // The tip names the shots really left ("3 Shots Left!"), not the threshold.
    const std::string tip = LocalizedStrings::format(LocalizedStrings::getStringByKey("bubbleTip"), c.shots);
    // The answer has to be in place before setbubbleNum(), which decides about the video button
    // during the call.
    host_.setAnswer("isRewardVedioLoaded", c.videoReady);
    // Back above the threshold first, so that each row crosses it anew; a count that stays low
    // does not send the buttons in again.
    cannon_->setbubbleNum(20);
    frames(1);
    // Two rows use 10 shots and so the same text, and the earlier tip may still be on screen.
    // Counting before and after tells a new tip from an old one.
    const int tipsBefore = countText<hx::Label>(gm_, tip);
    cannon_->setbubbleNum(c.shots);
    EXPECT_EQ(cannon_->getBubbleCount(), c.shots);
    EXPECT_EQ(cannon_->buyBtn->isVisible(), c.buyShown) << c.shots;
    EXPECT_EQ(cannon_->videoBtn->isVisible(), c.videoShown) << c.shots << " video " << c.videoReady;
    EXPECT_EQ(countText<hx::Label>(gm_, tip), tipsBefore + (c.buyShown ? 1 : 0)) << "the tip comes with the buy button";
    frames(32);
    // Positions are measured from the middle of the view. With a width of 720 the buy button rests
    // at 80 - 360 = -280 when shown and at -200 - 360 = -560, off the left edge, when not.
    EXPECT_FLOAT_EQ(cannon_->buyBtn->getPositionX(), c.buyShown ? 80 - vw / 2 : -200 - vw / 2);
    EXPECT_FLOAT_EQ(cannon_->videoBtn->getPositionX(), c.videoShown ? vw / 2 - 80 : vw / 2 + 200);
    float wobble = 0;
    for (int i = 0; i < 60 * 3; ++i) {
      frames(1);
      // The rotation swings through zero, so a single look could miss it; the largest angle over
      // three seconds is kept.
      wobble = std::max(wobble, std::fabs(cannon_->videoBtn->getRotation()));
    }
    EXPECT_EQ(wobble > 9, c.videoShown) << "the video button wobbles for attention";
  }
  // A second call while the buttons are in does not send them in again.
  cannon_->setbubbleNum(9);
  EXPECT_EQ(cannon_->buyBtn->getNumberOfRunningActions(), 0u);
}

// The two balls trade kinds and stay the same objects, each at its own place, so pointers to them
// remain good across a swap.
TEST_F(CannonTest, ASwapExchangesTheKindsWhenTheHopEnds) {
  cannon_->changeReadyBubbleColor(BC_RED);
  cannon_->waitBubble->setBubbleColor(BC_BOMB);
  Bubble* ready = cannon_->readyBubble;
  Bubble* waiting = cannon_->waitBubble;
  audio_.clearCalls();

  gm_->setGameState(GameManager::kStateFlying);
  cannon_->changeBubble();
  EXPECT_FALSE(cannon_->bChanging) << "no swap while a ball flies";
  gm_->setGameState(GameManager::kStateWaiting);

  cannon_->changeBubble();
  EXPECT_TRUE(cannon_->bChanging);
  EXPECT_EQ(cannon_->getReadyBubbleColor(), BC_BOMB) << "the ready colour reads as the incoming one at once";
  cannon_->changeBubble();  // ignored while the first runs
  // One sound after two accepted-looking calls shows that the second was dropped and not queued.
  EXPECT_EQ(audio_.countOf("playEffect"), 1);
  EXPECT_EQ(cannon_->cookies->lastAnimationName(), "jiaohuan");

  frames(20);
  EXPECT_FALSE(cannon_->bChanging);
  EXPECT_EQ(cannon_->readyBubble, ready);
  EXPECT_EQ(cannon_->waitBubble, waiting);
  EXPECT_EQ(ready->getBubbleColor(), BC_BOMB);
  // The size follows the kind now held: 1.5 for the bomb, 1.2 for a plain colour.
  EXPECT_FLOAT_EQ(ready->getScale(), 1.5f);
  EXPECT_EQ(waiting->getBubbleColor(), BC_RED);
  EXPECT_FLOAT_EQ(waiting->getScale(), 1.2f);
  EXPECT_EQ(waiting->getPosition(), hx::Vec2(Cannon::kWaitX, Cannon::kWaitY));

  frames(60);
  EXPECT_EQ(cannon_->cookies->lastAnimationName(), "Idle") << "back to idle after the swap animation";
}

// The bear (4 s idle) and the cookies (2 s) fidget and rest on their last pose for several
// seconds; a swap cuts the cookies' rest short and the idle comes back after it.
TEST_F(CannonTest, TheCharactersRestBetweenIdlePlaysAndASwapCutsTheRestShort) {
  hx::ArmatureDisplay* bear = cannon_->bear;
  hx::ArmatureDisplay* cookies = cannon_->cookies;
  ASSERT_TRUE(bear && cookies);
  // Frames (at most `limit`) until who's playing is `playing`.
  auto framesUntil = [&](hx::ArmatureDisplay* who, bool playing, int limit) {
    // The state is tested before a frame runs, so 0 means it already held. Running into the limit
    // gives -1, which the callers catch by asking for at least 0.
    for (int f = 0; f < limit; ++f) {
      if (who->isPlaying() == playing) return f;
      frames(1);
    }
    return -1;
  };
  for (hx::ArmatureDisplay* who : {bear, cookies}) {
    SCOPED_TRACE(who == bear ? "bear" : "cookies");
    ASSERT_GE(framesUntil(who, false, 5 * 60), 0) << "one idle play ends";
    EXPECT_EQ(who->lastAnimationName(), "Idle");
    // The limit of 1200 frames lies above the longest rest allowed, 900, so a rest that is too
    // long is reported with its real length.
    const int rest = framesUntil(who, true, 20 * 60);
    EXPECT_GE(rest, 8 * 60);
    EXPECT_LE(rest, 15 * 60);
    EXPECT_EQ(who->lastAnimationName(), "Idle");
  }

  // The swap has to start while the cookies rest; otherwise it would cut an idle play short and
  // not the rest.
  ASSERT_GE(framesUntil(cookies, false, 5 * 60), 0);
  cannon_->changeBubble();
  EXPECT_EQ(cookies->lastAnimationName(), "jiaohuan");
  EXPECT_TRUE(cookies->isPlaying());
  frames(60);  // the swap's 26 frames at 30 a second
  EXPECT_EQ(cookies->lastAnimationName(), "Idle") << "the idle follows the swap at once";
  EXPECT_TRUE(cookies->isPlaying());
}

// A waiting ball is checked against the colours in play at the moment it moves up, since its
// colour may have been cleared from the board after it was drawn. The last row leaves no waiting
// ball behind, so it must stay last: the loop asks for one at its top, and the call after the loop
// relies on there being none.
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
    gm_->setColoursInPlay({BC_CYAN, BC_PURPLE});
    // Together with the reload flag this recreates the moment after a shot: ready ball hidden,
    // touches held back until the reload ends.
    cannon_->HideReadyBubble();
    gm_->setAddBubble(true);
    cannon_->changeWaitToReady(c.createNext);
    frames(20);
    EXPECT_TRUE(cannon_->readyBubble->isVisible());
    EXPECT_EQ(cannon_->readyBubble->getBubbleColor(), c.ready) << c.waiting;
    EXPECT_FLOAT_EQ(cannon_->readyBubble->getScale(), c.ready == BC_BOMB ? 1.5f : 1.2f);
    EXPECT_FALSE(gm_->state().addBubble) << "touches are accepted again";
    if (c.createNext) {
      ASSERT_NE(cannon_->waitBubble, nullptr);
      EXPECT_NE(cannon_->waitBubble, old);
      EXPECT_EQ(cannon_->waitBubble->getPosition(), hx::Vec2(Cannon::kWaitX, Cannon::kWaitY));
    } else {
      EXPECT_EQ(cannon_->waitBubble, nullptr);
    }
  }
  // Asking for a next ball does not help when no ball is waiting to move up: the call leaves the
  // slot empty.
  cannon_->changeWaitToReady(true);  // nothing to load
  frames(20);
  EXPECT_EQ(cannon_->waitBubble, nullptr);
}

TEST_F(CannonTest, FiveShotsLeftFlyOffOneByOneAndTheLastLandingWins) {
  cannon_->setbubbleNum(5);
  cannon_->waitBubbleFly();
  // One shot is taken off at once and the other four as they land, so the counter reads 4, 3, 2, 1
  // and then 0 with the winning landing.
  EXPECT_EQ(cannon_->getBubbleCount(), 4);
  // The waiting ball lands after 1 s, the others 0.1 s apart.
  const int landings[] = {60, 66, 72, 78};
  int frame = 0;
  for (int i = 0; i < 4; ++i) {
    // Each landing is bracketed by two frames on either side. For the second one 62 frames have
    // run, so 66 - 2 - 62 = 2 more lead up to it. Landings are 6 frames apart, which leaves room
    // for the 4-frame bracket.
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
  EXPECT_EQ(countText<hx::Label>(cannon_, "+50"), 0) << "the points labels have risen and gone";
  // Another second later the win must still have been reported just once.
  EXPECT_EQ(host_.callsTo("finishLevel").size(), 1u);
}

TEST_F(CannonTest, WithNoShotLeftTheWinFollowsTheCelebration) {
  cannon_->setbubbleNum(0);
  cannon_->playSuccessEffect();
  EXPECT_FALSE(cannon_->cannonSprite->isVisible());
  EXPECT_FALSE(cannon_->changeBtn->isVisible());
  ASSERT_NE(cannon_->grandFinale, nullptr);
  EXPECT_EQ(cannon_->grandFinale->getParent(), gm_);
  frames(36);
  ASSERT_NE(gm_->getChildByName("effectLayer"), nullptr) << "confetti after 0.5 s";
  EXPECT_EQ(gm_->getChildByName("effectLayer")->getChildrenCount(), 30u);
  // That makes 36 + 80 = 116 frames, just short of the 120 the animation takes; the 8 that follow
  // carry it past the end.
  frames(80);
  EXPECT_TRUE(host_.callsTo("finishLevel").empty()) << "the animation runs 2 s";
  frames(8);
  EXPECT_EQ(host_.callsTo("finishLevel").size(), 1u);
  EXPECT_EQ(gm_->getChildByName("effectLayer"), nullptr);
}

// The cannon is usable again at once, while the counter waits for the flying icon to arrive. Since
// the counter lags behind, it must not be taken as a sign that the cannon is still empty.
TEST_F(CannonTest, AddedShotsRefillAnEmptyCannonAndFlyInBeforeTheCounterShowsThem) {
  // The last shot is gone: counter 0, no waiting ball, the ready ball hidden in a colour not in play.
  cannon_->setbubbleNum(0);
  cannon_->waitBubble->removeFromParent();
  // The pointer is cleared along with the node, because null is how the cannon knows that no ball
  // is waiting.
  cannon_->waitBubble = nullptr;
  cannon_->changeReadyBubbleColor(BC_ORANGE);
  cannon_->HideReadyBubble();

  cannon_->addBubbleContinue(0, true, 0);
  EXPECT_FALSE(cannon_->readyBubble->isVisible()) << "nothing added, nothing done";

  cannon_->addBubbleContinue(5, true, 5);
  EXPECT_TRUE(cannon_->readyBubble->isVisible());
  const int ready = int(cannon_->readyBubble->getBubbleColor());
  // The new colour is drawn from those in play, so either may come up; the orange set above may
  // not.
  EXPECT_TRUE(ready == BC_CYAN || ready == BC_PURPLE) << ready;
  ASSERT_NE(cannon_->waitBubble, nullptr);
  EXPECT_FLOAT_EQ(cannon_->waitBubble->getScale(), 35.0f / 29.0f);
  EXPECT_TRUE(played("sound/flystar.ogg"));
  ASSERT_NE(cannon_->addIcon, nullptr);
  EXPECT_TRUE(cannon_->addIcon->isVisible());
  EXPECT_EQ(cannon_->addIcon->getChildByTag<hx::Label>(0)->getString(), "+5");

  frames(60);  // 1.1 s of flight
  // After 60 of the 66 frames of flight the shots are on their way but not yet counted.
  EXPECT_EQ(cannon_->getBubbleCount(), 0);
  frames(8);
  EXPECT_FALSE(cannon_->addIcon->isVisible());
  EXPECT_EQ(cannon_->getBubbleCount(), 5);
}

// The visible dots, checked to be the first ones, and their number.
int visibleDots(const Cannon& c) {
  int last = -1;
  for (int i = 0; i < Cannon::kAimDots; ++i)
    if (c.aimPts[i]->isVisible()) {
      // A gap shows up here: with dots 0, 1 and 3 visible, last is 1 when i reaches 3, not the 2
      // expected.
      EXPECT_EQ(last, i - 1) << "the shown dots are the first ones";
      last = i;
    }
  return last + 1;
}

// The expected line is worked out from traceFlight() with the level's own stopping rule and
// compared with the dots the cannon lays. Aim and flight must agree, or the player is shown a path
// the ball does not take.
TEST_F(CannonTest, TheAimingLineTurnsWhereTheBallTurnsAndKeepsThreeDotsPastTheTurnUnlessLong) {
  Cannon& c = *cannon_;
  const float rad = -70 * 3.14159265f / 180;
  const hx::Vec2 dir(std::sin(rad), std::cos(rad));
  c.rotateCannon(dir);
  // The trace works in board coordinates and the cannon on screen, and the board may be scrolled,
  // so points are converted before they are compared.
  const hx::Vec2 fire = gm_->toBoard(c.getReadyBubblePosition(false));
  const board::ShotTrace flight =
      board::traceFlight(fire, dir, [this](hx::Vec2 p) { return gm_->shotStopsAt(p); });
  // With a single turn the short and the long line could record the same corners, so the aim must
  // give two or more.
  ASSERT_GE(flight.turns.size(), 2u);
  EXPECT_LT(flight.turns[0].x, 45) << "the ball turns once it is past the wall line";
  // The first dot keeps its place 10 above the cannon's mouth; dot `crossing` is the first past the turn.
  const float first = c.getReadyBubblePosition(false).distance(c.aimNode->convertToWorldSpace({0, 0})) + 10;
  // Dots are laid 35 apart along the path. If the first stood 50 from the ball and the turn 300,
  // dot 7 at 295 would still lie before it, and the count would stop at 8.
  int crossing = 0;
  while (35.0f * float(crossing) + first <= fire.distance(flight.turns[0])) ++crossing;
  auto dotOnBoard = [&](int i) { return gm_->toBoard(c.aimNode->convertToWorldSpace(c.aimPts[i]->getPosition())); };

  gm_->setLongAimLine(false);
  c.viewAllAimPts(true);
  EXPECT_EQ(visibleDots(c), crossing + 3);
  ASSERT_EQ(c.aimPath.size(), 2u) << "the turn and the end";
  const hx::Vec2 corner = gm_->toBoard(c.aimNode->convertToWorldSpace(c.aimPath[0]));
  EXPECT_NEAR(corner.x, flight.turns[0].x, 1e-2);
  EXPECT_NEAR(corner.y, flight.turns[0].y, 1e-2);
  for (int i = crossing; i < crossing + 3; ++i) EXPECT_GT(dotOnBoard(i).x, corner.x) << "dot " << i << " has turned";

  gm_->setLongAimLine(true);
  c.viewAllAimPts(true);
  const int shown = visibleDots(c);
  EXPECT_GT(shown, crossing + 3);
  EXPECT_EQ(c.aimPath.size(), flight.turns.size() + 1) << "every turn once, then the end";
  // The ball stops where it touches something and then settles into a cell. The last dot has to
  // lie on that cell, not on the point of contact.
  const hx::Vec2 end = dotOnBoard(shown - 1), landing = gm_->landingSpot(flight.end);
  EXPECT_NEAR(end.x, landing.x, 1e-2) << "the line ends on the cell the ball will take";
  EXPECT_NEAR(end.y, landing.y, 1e-2);

  gm_->setLongAimLine(false);
  c.changeReadyBubbleColor(BC_ROCKET);
  c.viewAllAimPts(true);
  // A rocket's line runs straight on and ends with the first dot past the wall, hence one more dot
  // than the index found here.
  int past = 0;  // the first dot of the straight aim beyond the wall
  while ((fire + dir * (35.0f * float(past) + first)).x >= 45) ++past;
  EXPECT_EQ(visibleDots(c), past + 1);
  EXPECT_LT(dotOnBoard(past).x, 45) << "a rocket does not turn";

  // Still a moment, then the dots flow; hiding puts them back at rest.
  c.changeReadyBubbleColor(BC_RED);
  c.viewAllAimPts(true);
  frames(20);
  EXPECT_FALSE(c.bAimMove);
  EXPECT_GT(c.aimPts[0]->getNumberOfRunningActions(), 0u);
  c.viewAllAimPts(false);
  EXPECT_FALSE(c.aimNode->isVisible());
  // This is the resting place, not the laid one: at 35 apart dot 3 would stand at 10 + 3 * 35 =
  // 115.
  EXPECT_EQ(c.aimPts[3]->getPosition(), hx::Vec2(0, 160));
  EXPECT_EQ(c.aimPts[3]->getNumberOfRunningActions(), 0u);
}

// A corner recorded twice would have the same height as the one before it, and the strict
// comparison below catches that as well as a step backwards.
TEST_F(CannonTest, ALongLineRecordsEachTurnOnceSoTheDotsFlowUpwards) {
  Cannon& c = *cannon_;
  gm_->setLongAimLine(true);
  for (const float degrees : {70.0f, -70.0f}) {
    const float rad = degrees * 3.14159265f / 180;
    c.rotateCannon({std::sin(rad), std::cos(rad)});
    c.viewAllAimPts(true);
    ASSERT_GE(c.aimPath.size(), 3u) << degrees << "°: the line should turn at both walls";
    float lastY = -1e9f;
    for (size_t i = 0; i < c.aimPath.size(); ++i) {
      const hx::Vec2 p = c.aimNode->convertToWorldSpace(c.aimPath[i]);
      if (p.y <= lastY) {
        ADD_FAILURE() << degrees << "°: corner " << i << " goes back down the line";
        break;
      }
      lastY = p.y;
      // The last entry is the end of the line, not a turn, so it need not lie at a wall.
      if (i + 1 < c.aimPath.size()) {
        const bool leftFirst = degrees < 0;
        // Walls alternate. At -70 degrees the even corners are on the left and the odd ones on the
        // right; at 70 degrees it is the other way round.
        if ((i % 2 == 0) == leftFirst)
          EXPECT_LT(p.x, 45) << degrees << "°: corner " << i;
        else
          EXPECT_GT(p.x, 675) << degrees << "°: corner " << i;
      }
    }
  }
}

// A level of its own for a cannon: the few things a cannon asks for, answered and counted.
class CountingHost : public CannonHost {
 public:
  // Entering makes this the host a cannon turns to, so it must be built before Cannon::create(),
  // which already asks for a colour.
  CountingHost() { enter(this); }
  int drawCannonColour(bool) override { return BC_RED; }
  int colourStillInPlay(int kind) override { return kind; }
  int playState() const override { return state; }
  bool reloading() const override { return false; }
  void reloadDone() override {}
  void openBuyShotsWindow() override { ++buyWindows; }
  void requestShotsVideo() override { ++videos; }
  void flyOutEnded() override { ++flyOutEnds; }
  bool longAimLine() const override { return false; }
  // Board and screen coincide here, as there is no board that could scroll.
  hx::Vec2 toBoard(hx::Vec2 p) const override { return p; }
  hx::Vec2 toScreen(hx::Vec2 p) const override { return p; }
  bool shotStopsAt(hx::Vec2 p) override { return p.y > 900; }
  hx::Vec2 landingSpot(hx::Vec2 p) override { return p; }
  hx::Node* effectLayer() override { return layer.get(); }
  hx::Node* overlayLayer() override { return layer.get(); }

  int state = 2;
  int buyWindows = 0, videos = 0, flyOutEnds = 0;
  // One node serves as both effect and overlay layer; the reference held here keeps it alive as
  // long as the host.
  hx::Ref<hx::Node> layer = hx::Node::create();
};

class CannonOnItsOwn : public testing::PlayTest {};

TEST_F(CannonOnItsOwn, TheShotButtonsActOnlyWhilePlayCanGoOn) {
  // Declared before the cannon and therefore destroyed after it, so the cannon does not outlive
  // the host it asks.
  CountingHost host;
  hx::Ref<Cannon> cannon = Cannon::create();
  ASSERT_TRUE(cannon);
  EXPECT_EQ(int(cannon->getReadyBubbleColor()), BC_RED) << "the colour comes from the host";
  host_.setAnswer("isRewardVedioLoaded", true);
  cannon->setbubbleNum(5);
  ASSERT_TRUE(cannon->buyBtn->isVisible());
  ASSERT_TRUE(cannon->videoBtn->isVisible());
  struct Case {
    int state;
    bool acts;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {4, false}};
  for (const Case& c : cases) {
    host.state = c.state;
    // The counts run on through all rows, so each row compares with its own starting values.
    const int buys = host.buyWindows, videos = host.videos;
    cannon->menuCallback(cannon->buyBtn, hx::Button::TouchEventType::ENDED);
    cannon->menuCallback(cannon->videoBtn, hx::Button::TouchEventType::ENDED);
    EXPECT_EQ(host.buyWindows - buys, c.acts ? 1 : 0) << "state " << c.state;
    EXPECT_EQ(host.videos - videos, c.acts ? 1 : 0) << "state " << c.state;
  }
  // Dimmed while an aim is shown, they do nothing either.
  host.state = 2;
  cannon->changeBtnView(false);
  cannon->menuCallback(cannon->buyBtn, hx::Button::TouchEventType::ENDED);
  // Still the two windows from states 1 and 2: the tap on the dimmed button added none.
  EXPECT_EQ(host.buyWindows, 2);

  // The won level's fly-out ends through the host, once.
  cannon->setbubbleNum(0);
  // With no shot left there is nothing to fly, so the end is reported without a frame being run,
  // and the second call does not report it again.
  cannon->waitBubbleFly();
  cannon->waitBubbleFly();
  EXPECT_EQ(host.flyOutEnds, 1);
}

}  // namespace
}  // namespace hexpop
