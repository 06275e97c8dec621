/*
 * Follows a ball from creation through recolouring to its removal, mostly on a bare node in the
 * fixture's running scene. A test starts a clear or a fall, steps frames at 60 a second, and then
 * looks at whether the ball still has a parent and which labels and bursts stand beside it. Balls
 * are held in hx::Ref, so one that has left its parent can still be asked. The last test plays a
 * written level instead, because pets, cages and the closing of a shot go through GameManager.
 */
#include "board/bubble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/gfx/label.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/texture_cache.h"
#include "engine/io/platform.h"
#include "frame/asset_tables.h"
#include "play/play_fixture.h"

namespace hexpop {
namespace {

class BubbleTest : public testing::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    stage_ = hx::Node::create();
    hx::Director::getInstance()->getRunningScene()->addChild(stage_);
  }
  // A ball of kind on the stage at p.
  hx::Ref<Bubble> ballAt(int kind, hx::Vec2 p, int score = 10) {
    hx::Ref<Bubble> b = Bubble::createBubble(kind);
    // EXPECT does not stop the helper, so kind must be one with a picture; createBubble gives null
    // for the others.
    EXPECT_TRUE(b) << kind;
    b->setPosition(p);
    b->setScore(score);
    stage_->addChild(b);
    return b;
  }
  // Finds direct children only, in child order. The pointers are not owned: they hold until the
  // stage drops the node, so fetch them again after removeAllChildren.
  template <class T>
  std::vector<T*> stageChildren() const {
    std::vector<T*> found;
    for (hx::Node* n : stage_->getChildren())
      if (auto* t = dynamic_cast<T*>(n)) found.push_back(t);
    return found;
  }
  hx::Ref<hx::Node> stage_;
};

// Written out apart from bubbleImages() so that the table is tested against something. Kinds 10 to
// 17 are one behind their files: 9 gives bubble_9.png, 10 gives bubble_11.png, 17 gives
// bubble_18.png, and 20 is level again with bubble_20.png.
std::string expectedPicture(int kind) {
  if (kind == 18 || kind == 19) return "";
  const int file = kind >= 10 && kind <= 17 ? kind + 1 : kind;
  return "bubble/bubble_" + std::to_string(file) + ".png";
}

TEST_F(BubbleTest, EveryKindShowsItsTablePictureAndKindsWithoutOneMakeNothing) {
  for (int kind = 0; kind < 26; ++kind) {
    const std::string want = expectedPicture(kind);
    EXPECT_EQ(bubbleImages()[size_t(kind)], want) << kind;
    hx::Ref<Bubble> b = Bubble::createBubble(kind);
    if (want.empty()) {
      EXPECT_FALSE(b) << kind;
      continue;
    }
    ASSERT_TRUE(b) << kind;
    EXPECT_EQ(b->getBubbleColor(), kind);
    // Pointers are compared, which relies on the cache giving the same texture for the same path.
    EXPECT_EQ(b->getTexture(), hx::TextureCache::getInstance()->addImage(want)) << kind;
    EXPECT_FLOAT_EQ(b->getScale(), 35.0f / 29.0f);
    EXPECT_EQ(b->getRowIndex(), -1);
    EXPECT_EQ(b->getColumnIndex(), -1);
    EXPECT_EQ(b->getRemoveIndex(), 0);
    EXPECT_FALSE(b->getBChongwu() || b->getBChange() || b->getBHaiDao() || b->getBAdd());
  }
  for (int kind : {-1, 26, 30}) EXPECT_FALSE(Bubble::createBubble(kind)) << kind;
  for (int i = 0; i < 20; ++i) {
    hx::Ref<Bubble> r = Bubble::randomBubble();
    ASSERT_TRUE(r);
    EXPECT_LE(int(r->getBubbleColor()), 3);
  }
}

TEST(BubbleWaves, DelaysGrowRingByRingAndAWaveNeverGoesBack) {
  // The steps between waves shrink from 0.18 to 0.08 s, and waves 4 and 5 leave together at 0.55.
  const float want[] = {0, 0.18f, 0.33f, 0.45f, 0.55f, 0.55f, 0.63f, 0.71f};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(getRemoveTime(i), want[i], 1e-6) << i;

  hx::Ref<Bubble> b(new Bubble());
  b->init();
  // Only a higher index is taken: 2 and 0 after 3 change nothing, 5 does. Not even 0 resets it, so
  // a ball cannot be moved back to an earlier wave.
  b->setRemoveIndex(3);
  b->setRemoveIndex(2);
  EXPECT_EQ(b->getRemoveIndex(), 3);
  b->setRemoveIndex(0);
  EXPECT_EQ(b->getRemoveIndex(), 3);
  b->setRemoveIndex(5);
  EXPECT_EQ(b->getRemoveIndex(), 5);
}

TEST_F(BubbleTest, RecolouringRescalesByTheKindItReplacesThenTakesTheNewPicture) {
  struct Case {
    int from, to;
    float scale;
  };
  const Case cases[] = {
      {BC_ICE, BC_RED, 7.0f / 6.0f}, {BC_BLOCK, BC_YELLOW, 7.0f / 6.0f}, {BC_BOMB, BC_CYAN, 35.0f / 32.0f},
      {BC_HEDGEHOG, BC_PURPLE, 35.0f / 34.0f}, {BC_RED, BC_GREEN, 2.0f},  // a plain ball keeps its scale
  };
  for (const Case& c : cases) {
    hx::Ref<Bubble> b = Bubble::createBubble(c.from);
    ASSERT_TRUE(b);
    // The odd scale of 2 shows which changes set a scale: a special ball ends at 35/30, 35/32 or
    // 35/34 by the kind it was, and a red one stays at 2.
    b->setScale(2.0f);
    b->setBubbleColor(BUBBLE_COLOR(c.to));
    EXPECT_FLOAT_EQ(b->getScale(), c.scale) << c.from;
    EXPECT_EQ(b->getBubbleColor(), c.to);
    EXPECT_EQ(b->getTexture(), hx::TextureCache::getInstance()->addImage(expectedPicture(c.to))) << c.from;
  }
  hx::Ref<Bubble> b = Bubble::createBubble(BC_RED);
  // createBubble(18) makes nothing, but a living ball takes 18: the kind is stored and the picture
  // dropped.
  b->setBubbleColor(BUBBLE_COLOR(18));
  EXPECT_EQ(b->getTexture(), nullptr) << "a kind without a picture leaves the ball blank";
  EXPECT_EQ(int(b->getBubbleColor()), 18);
}

TEST_F(BubbleTest, RemovalWavesLeaveInOrderAtTheirDelays) {
  std::vector<hx::Ref<Bubble>> balls;
  for (int wave = 0; wave < 7; ++wave) {
    balls.push_back(ballAt(BC_YELLOW, {100.0f + 50 * wave, 600}));
    balls.back()->setRemoveIndex(wave);
  }
  for (auto& b : balls) b->removeBubbleAction();
  std::vector<int> goneAt(balls.size(), -1);
  for (int frame = 1; frame <= 60; ++frame) {
    frames(1);
    for (size_t i = 0; i < balls.size(); ++i)
      if (goneAt[i] < 0 && !balls[i]->getParent()) goneAt[i] = frame;
  }
  for (size_t i = 0; i < balls.size(); ++i) {
    // Wave 1 is due at 0.18 * 60 = 10.8, so it may go in frames 10 to 13. Wave 6 is due at 37.8,
    // well inside the 60 frames stepped; a ball that never left keeps -1 and fails the lower
    // bound.
    const double due = getRemoveTime(int(i)) * 60;
    EXPECT_GE(goneAt[i], int(std::floor(due))) << "wave " << i;
    EXPECT_LE(goneAt[i], int(std::ceil(due)) + 2) << "wave " << i;
  }
  EXPECT_TRUE(played("sound/xiaochu.ogg"));
}

TEST_F(BubbleTest, ThePointsLabelAndTheBurstFollowTheKind) {
  struct Case {
    int kind, score;
    bool label, particles;
    std::optional<hx::Color3B> tint;  // none: the label keeps its own colour
  };
  const Case cases[] = {
      {BC_RED, 10, true, true, hx::Color3B(234, 34, 43)},
      {BC_YELLOW, 10, true, true, hx::Color3B(221, 170, 19)},
      {BC_PASS, 10, true, true, std::nullopt},
      {BC_GOLD, 10, true, false, std::nullopt},
      {BC_ROCKET, 10, true, false, std::nullopt},
      {BC_CYAN, 0, false, false, std::nullopt},
  };
  const hx::Color3B plain = hx::Color3B::WHITE;  // the label's own colour
  for (const Case& c : cases) {
    // The label and burst of the ball before stay on the stage after it has gone, and would be
    // counted again.
    stage_->removeAllChildren();
    hx::Ref<Bubble> b = ballAt(c.kind, {200, 500}, c.score);
    b->callbackRemoveBubble();
    EXPECT_EQ(b->getParent(), nullptr);
    auto labels = stageChildren<hx::Label>();
    auto bursts = stageChildren<hx::ParticleSystemQuad>();
    ASSERT_EQ(labels.size(), c.label ? 1u : 0u) << c.kind;
    EXPECT_EQ(bursts.size(), c.particles ? 1u : 0u) << c.kind;
    if (c.label) {
      EXPECT_EQ(labels[0]->getString(), "+" + std::to_string(c.score));
      // One run of text: narrower than the digit atlas's fixed 22-pixel cells, which left gaps.
      EXPECT_LT(labels[0]->getContentSize().width, 22.0f * float(labels[0]->getString().size())) << c.kind;
      EXPECT_EQ(labels[0]->getPosition(), hx::Vec2(200, 500));
      EXPECT_EQ(labels[0]->getColor(), c.tint.value_or(plain)) << c.kind;
    }
    if (c.particles) {
      EXPECT_EQ(bursts[0]->getLocalZOrder(), 1);
      EXPECT_EQ(bursts[0]->getPosition(), hx::Vec2(200, 500));
    }
  }
}

TEST_F(BubbleTest, AFallHopsAwayFromItsHalfAndShowsItsPointsAtHeight400) {
  // The points stand in four rows 45 apart by the ball's cell, so that a fall's points read apart.
  struct Case {
    int column;
    float side;
    float labelY;
  };
  for (const Case c : {Case{5, 1, 445}, Case{6, -1, 490}}) {
    stage_->removeAllChildren();
    // Draws the two numbers that the fall will draw, then seeds again so that the ball gets the
    // same ones. This holds only while downBubbleAction draws first the height, 50 to 120, then
    // the sideways factor, 3 to 6, and nothing else draws before it.
    hx::platform::seedRandomEngine(11u + unsigned(c.column));
    const int h = hx::platform::randomInt(50, 120);
    const int g = hx::platform::randomInt(3, 6);
    hx::platform::seedRandomEngine(11u + unsigned(c.column));

    hx::Ref<Bubble> b = ballAt(BC_GREEN, {360, 1000});
    b->setRowIndex(0);
    b->setColumnIndex(c.column);
    b->downBubbleAction();
    // The way from the top of the hop down to 400 at 1000 units a second. With h = 80 it is 0.68 s
    // or 40.8 frames: the ball must still be there after 39 and gone after 42.
    const double seconds = (1000.0 + h - 400) / 1000;
    frames(int(std::floor(seconds * 60)) - 1);
    EXPECT_NE(b->getParent(), nullptr) << "column " << c.column << " landed early";
    frames(3);
    ASSERT_EQ(b->getParent(), nullptr) << "column " << c.column;
    auto labels = stageChildren<hx::Label>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_NEAR(labels[0]->getPositionX(), 360 + c.side * 50 * g, 1e-3);
    EXPECT_NEAR(labels[0]->getPositionY(), c.labelY, 3) << "the label starts where the ball ended, in its row";
  }
}

TEST_F(BubbleTest, AStabbedShotBurstsAtOnceAndGoesWithoutPoints) {
  // It has 30 points to give, so the missing label at the end is the stab's doing and not that of
  // a zero score. The 0.2 s are 12 frames, looked at from both sides, after 10 and after 14.
  hx::Ref<Bubble> b = ballAt(BC_PURPLE, {300, 500}, 30);
  b->stabClear();
  EXPECT_FALSE(b->isVisible());
  EXPECT_TRUE(played("sound/ciwei.ogg"));
  EXPECT_EQ(stageChildren<hx::ParticleSystemQuad>().size(), 1u);
  frames(10);
  EXPECT_NE(b->getParent(), nullptr) << "it stays for 0.2 s";
  frames(4);
  EXPECT_EQ(b->getParent(), nullptr);
  EXPECT_TRUE(stageChildren<hx::Label>().empty());
}

TEST_F(BubbleTest, TheFirstBallOfTheLastWaveClosesTheClearAndPetsAreFreed) {
  writeLevel(5, {{0, 0, 1}, {0, 1, 2}, {0, 5, 101}, {0, 6, 101}, {0, 7, 102}}, 20, 3);
  GameManager* gm = play(5);
  ASSERT_TRUE(gm);
  hx::Node* board = gm->state().bubbleBackground;
  auto boardBall = [&](int wave, hx::Vec2 p) {
    hx::Ref<Bubble> b = Bubble::createBubble(BC_RED);
    b->setPosition(p);
    b->setRemoveIndex(wave);
    board->addChild(b);
    return b;
  };
  hx::Ref<Bubble> first = boardBall(1, {100, -300});
  hx::Ref<Bubble> lastA = boardBall(2, {200, -300});
  hx::Ref<Bubble> lastB = boardBall(2, {300, -300});
  first->setBChongwu(true);
  hx::Ref<hx::Sprite> cage = hx::Sprite::create("ui/jiejiu2.png");
  cage->setPosition(first->getPosition());
  board->addChild(cage);
  // addPetCage is given the cage alone; standing at the ball's very position is the only tie this
  // test makes between them.
  gm->addPetCage(cage.get());

  // 2 is the highest wave among the three balls, so wave 2 is the one that closes the clear; the
  // false below leaves the shot open until then.
  gm->setClearBubbleMaxIndex(2);
  gm->setAddBubble(false);
  for (auto* b : {first.get(), lastA.get(), lastB.get()}) b->removeBubbleAction();
  // 10 + 2 = 12 frames: past wave 1 at 10.8, short of wave 2 at 19.8.
  frames(int(getRemoveTime(1) * 60) + 2);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(gm->state().saveChongWuNum, 1) << "the pet goes with its ball";
  EXPECT_FALSE(cage->isVisible()) << "the cage goes with its pet, whose picture flies to the counter";
  EXPECT_EQ(gm->getClearBubbleMaxIndex(), 2) << "an earlier wave does not close the clear";
  EXPECT_FALSE(gm->state().addBubble);

  frames(int((getRemoveTime(2) - getRemoveTime(1)) * 60) + 2);
  EXPECT_EQ(lastA->getParent(), nullptr);
  EXPECT_EQ(lastB->getParent(), nullptr);
  // -1 marks the clear as closed. It equals no ball's wave, so a later ball of wave 2 no longer
  // matches it.
  EXPECT_EQ(gm->getClearBubbleMaxIndex(), -1);
  EXPECT_TRUE(gm->state().addBubble) << "the shot is closed";

  // A late ball of that wave finds the clear already closed.
  gm->setAddBubble(false);
  hx::Ref<Bubble> late = boardBall(2, {400, -300});
  // addBubble was put back to false, so a second closing would show.
  late->removeBubbleAction();
  frames(30);
  EXPECT_EQ(late->getParent(), nullptr);
  EXPECT_FALSE(gm->state().addBubble);

  // A falling pet is freed the moment it starts to fall.
  hx::Ref<Bubble> faller = boardBall(0, {500, -300});
  faller->setBChongwu(true);
  hx::Ref<hx::Sprite> cage2 = hx::Sprite::create("ui/jiejiu2.png");
  cage2->setPosition(faller->getPosition());
  board->addChild(cage2);
  gm->addPetCage(cage2.get());
  // No frame runs between this and the check, so the pet must be counted in the call itself.
  faller->downBubbleAction();
  EXPECT_EQ(gm->state().saveChongWuNum, 2);
}

}  // namespace
}  // namespace hexpop
