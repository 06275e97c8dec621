// Frame animations: which frame a sprite shows when, loops, restoring, and bad input.
#include "engine/gfx/animation.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "data/gfx_test_support.h"
#include "engine/core/scene.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_frame_cache.h"
#include "engine/io/log.h"

namespace hx {
namespace {

// Checks what a sprite shows as simulated time passes, and how Animate treats input it cannot
// play. The fixture fills the shared frame cache from sheet.plist and runs an empty scene; a
// playing test hangs its node there, starts an action and lets frames() step the director by 1/60
// s. Times are therefore written as step counts: 6 steps make 0.1 s, one walk() frame at the usual
// delay.
class AnimationTest : public test::GfxTest<> {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    // A fatal failure here makes the test framework skip the test body, so nothing runs against an
    // empty frame cache.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
  }
  SpriteFrame* frame(const char* name) { return SpriteFrameCache::getInstance()->getSpriteFrameByName(name); }
  // "walk1.png" .. "walkN.png", as the game collects numbered frames.
  Ref<Animation> walk(float delay, unsigned loops, int last = 3) {
    std::vector<Ref<SpriteFrame>> frames;
    char name[32];
    for (int i = 1; i <= last; ++i) {
      std::snprintf(name, sizeof name, "%s%d.png", "walk", i);
      // A number without a cached frame is skipped silently and shortens the animation: with one
      // of three missing, a 0.1 s delay gives 0.2 s in total, which the duration checks would
      // catch.
      if (SpriteFrame* f = frame(name)) frames.push_back(f);
    }
    return Animation::createWithSpriteFrames(frames, delay, loops);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->drawScene(1.0f / 60);
  }
  Ref<Scene> scene;
};

TEST_F(AnimationTest, EachFrameShowsForItsDelay) {
  auto s = Sprite::create("panel.png");
  scene->addChild(s);
  auto a = Animate::create(walk(0.1f, 1));
  ASSERT_TRUE(a);
  EXPECT_FLOAT_EQ(a->getDuration(), 0.3f);
  s->runAction(a);
  // (frames stepped, frame expected): mid-frame times, 1/60 s each.
  const std::pair<int, const char*> timeline[] = {{1, "walk1.png"}, {3, "walk1.png"}, {3, "walk2.png"},
                                                  {6, "walk3.png"}, {5, "walk3.png"}};
  // The steps add up to 1, 4, 7, 13 and 18, so the checks fall at about 0.017, 0.067, 0.117, 0.217
  // and 0.3 s. The last one is the end itself, where walk3 has to stay on.
  for (const auto& [n, name] : timeline) {
    frames(n);
    EXPECT_TRUE(s->isFrameDisplayed(frame(name))) << name << " after " << Director::getInstance()->getTotalFrames();
  }
  EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(s->getContentSize(), Size(16, 16));  // the frames' size, not the panel's
}

TEST_F(AnimationTest, LoopsStartOverAndEndOnTheLastFrame) {
  auto s = Sprite::create("panel.png");
  scene->addChild(s);
  auto a = Animate::create(walk(0.1f, 2));
  EXPECT_FLOAT_EQ(a->getDuration(), 0.6f);
  s->runAction(a);
  frames(15);  // 0.25 s: third frame of the first pass
  EXPECT_TRUE(s->isFrameDisplayed(frame("walk3.png")));
  frames(6);  // 0.35 s: first frame of the second pass
  EXPECT_TRUE(s->isFrameDisplayed(frame("walk1.png")));
  // 41 steps in all, 0.68 s, so the 0.6 s action is over and must not wrap round to walk1.
  frames(20);
  EXPECT_TRUE(s->isFrameDisplayed(frame("walk3.png")));
  EXPECT_TRUE(a->isDone());
}

TEST_F(AnimationTest, OneLongStepLandsOnTheLastFrame) {
  auto s = Sprite::create("panel.png");
  scene->addChild(s);
  auto a = Animate::create(walk(0.1f, 3));
  s->runAction(a);
  // One 5 s step against 0.9 s of animation jumps over both loop boundaries and the end at once.
  Director::getInstance()->drawScene(5.0f);
  EXPECT_TRUE(s->isFrameDisplayed(frame("walk3.png")));
  EXPECT_EQ(a->getCurrentFrameIndex(), 2);
}

TEST_F(AnimationTest, RestoreOriginalFrameWhenAsked) {
  auto s = Sprite::create("panel.png");
  scene->addChild(s);
  auto anim = walk(0.1f, 1);
  // The flag sits on the animation, not on the action, so it is set before the Animate is made
  // from it.
  anim->setRestoreOriginalFrame(true);
  s->runAction(Animate::create(anim));
  frames(10);
  EXPECT_TRUE(s->isFrameDisplayed(frame("walk2.png")));
  // 40 steps, 0.67 s, are well past the 0.3 s end. Size and texture rectangle must both be the 30
  // x 30 panel's again, not the 16 x 16 of the walk frames.
  frames(30);
  EXPECT_EQ(s->getContentSize(), Size(30, 30));
  EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 30, 30));
}

TEST_F(AnimationTest, ReverseCloneAndUnevenDelays) {
  auto anim = Animation::create();
  anim->addSpriteFrame(frame("walk1.png"), 1);
  anim->addSpriteFrame(frame("walk2.png"), 3);  // three units long
  anim->setDelayPerUnit(0.1f);
  auto a = Animate::create(anim);
  // Delays count in units: 1 + 3 units of 0.1 s each.
  EXPECT_FLOAT_EQ(a->getDuration(), 0.4f);
  auto s = Sprite::create("panel.png");
  scene->addChild(s);
  // Running a clone leaves the original unstarted, and reverse() is taken from that original
  // below.
  s->runAction(Ref<Animate>(a->clone()));
  frames(9);  // 0.15 s: the second frame already
  EXPECT_TRUE(s->isFrameDisplayed(frame("walk2.png")));

  auto r = Sprite::create("panel.png");
  scene->addChild(r);
  Ref<Animate> back(a->reverse());
  EXPECT_FLOAT_EQ(back->getDuration(), 0.4f);
  r->runAction(back);
  frames(1);
  EXPECT_TRUE(r->isFrameDisplayed(frame("walk2.png")));
  frames(20);  // 0.35 s: walk2 lasted 0.3 s
  EXPECT_TRUE(r->isFrameDisplayed(frame("walk1.png")));
}

TEST_F(AnimationTest, BadAnimationsAreRefusedWithALogLine) {
  LogCapture log;
  // Three separate reasons to refuse: no animation, no frames, and a delay of zero. Each must add
  // exactly one log line.
  EXPECT_FALSE(Animate::create(nullptr));
  EXPECT_FALSE(Animate::create(Animation::create().get()));
  EXPECT_FALSE(Animate::create(walk(0, 1).get()));
  EXPECT_EQ(log.lines().size(), 3u);
  // Zero loops plays once, and says so.
  log.clear();
  auto once = Animate::create(walk(0.1f, 0));
  ASSERT_TRUE(once);
  EXPECT_FLOAT_EQ(once->getDuration(), 0.3f);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AnimationTest, NonSpriteTargetIsLeftAlone) {
  auto n = Node::create();
  scene->addChild(n);
  LogCapture log;
  n->runAction(Animate::create(walk(0.1f, 1)));
  // 0.5 s outlasts the 0.3 s action, which has to finish normally on a plain node. The single log
  // line shows that the complaint is not repeated on each step.
  frames(30);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AnimationTest, CacheKeepsNamedAnimationsUntilReset) {
  auto* cache = AnimationCache::getInstance();
  cache->addAnimation(walk(0.1f, 1), "walk");
  ASSERT_TRUE(cache->getAnimation("walk"));
  EXPECT_EQ(cache->getAnimation("walk")->getFrames().size(), 3u);
  EXPECT_FALSE(cache->getAnimation("run"));
  // A director reset also empties the animation cache, so named animations have to be added again
  // after it.
  Director::getInstance()->reset();
  EXPECT_FALSE(cache->getAnimation("walk"));
}

}  // namespace
}  // namespace hx
