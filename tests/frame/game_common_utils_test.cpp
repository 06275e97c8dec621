/*
 * Checks the shared helpers for text, labels, buttons, actions and frame animations, then what
 * they do when their pictures cannot be found. The text tests need no fixture; the others run on a
 * phone-sized scene and step it frame by frame at 60 frames a second, so a duration in seconds
 * becomes an exact frame count. Helpers that build something return null on failure, which is why
 * results are tested before use.
 */
#include "frame/game_common_utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_frame_cache.h"
#include "engine/io/log.h"
#include "frame/text_numbers.h"
#include "frame/visible_rect.h"
#include "support/phone_fixture.h"
#include "widgets/cloud_curtain.h"
#include "widgets/coin_effects.h"
#include "widgets/message_box.h"

namespace hexpop {
namespace {

using Phase = hx::Button::TouchEventType;
using Pieces = std::vector<std::string>;

using CommonUtilsTest = testing::PhoneTest;

TEST(CommonText, SplitDropsEmptyPieces) {
  struct Case {
    const char* s;
    const char* delimiters;
    Pieces want;
  };
  // The delimiters are a set of single characters, not one separator: with " ;" the text "a b;c"
  // is cut at the space and at the semicolon. Without delimiters the text stays whole, and an
  // empty text gives no pieces at all.
  const Case cases[] = {{"10,,20,", ",", {"10", "20"}},
                        {",a", ",", {"a"}},
                        {"a b;c", " ;", {"a", "b", "c"}},
                        {",,,", ",", {}},
                        {"", ",", {}},
                        {"whole", "", {"whole"}},
                        {"no-cut", ",", {"no-cut"}}};
  for (const auto& c : cases) EXPECT_EQ(TextNumbers::split(c.s, c.delimiters), c.want) << '"' << c.s << '"';
}

TEST(CommonText, NumbersAndTexts) {
  struct Case {
    const char* s;
    int want;
  };
  // Leading blanks and one sign are accepted and reading stops at the first character that is no
  // digit, so "12 34" gives 12. Without digits at the front the result is 0, and a number too
  // large for an int stops at the nearest limit.
  const Case cases[] = {{"42", 42},
                        {"  -17 gold", -17},
                        {"+5", 5},
                        {"12 34", 12},
                        {"gold 5", 0},
                        {"-", 0},
                        {"", 0},
                        {"2147483647", INT_MAX},
                        {"-2147483648", INT_MIN},
                        {"99999999999999999999999999", INT_MAX},
                        {"-99999999999999999999999999", INT_MIN}};
  for (const auto& c : cases) EXPECT_EQ(TextNumbers::leadingNumber(c.s), c.want) << '"' << c.s << '"';
  // INT_MIN is in the round trip because its positive counterpart does not fit an int, which
  // breaks a conversion that negates first and then writes digits.
  for (int n : {0, -7, 1234, INT_MIN, INT_MAX})
    EXPECT_EQ(TextNumbers::leadingNumber(TextNumbers::numberText(n)), n);
  EXPECT_EQ(TextNumbers::numberText(-7), "-7");
}

TEST_F(CommonUtilsTest, LabelStylesAndDigitAtlases) {
  auto base = GameCommonUtils::createBaseGameLabel("Level 12", 40);
  auto bright = GameCommonUtils::createGameLabel("Level 12", 40, true);
  auto dark = GameCommonUtils::createGameLabel("Level 12", 40, false);
  ASSERT_TRUE(base && bright && dark);
  EXPECT_EQ(base->getHorizontalAlignment(), hx::TextHAlignment::LEFT);
  EXPECT_EQ(base->getVerticalAlignment(), hx::TextVAlignment::TOP);
  EXPECT_EQ(base->getDimensions(), hx::Size(0, 0));
  EXPECT_EQ(bright->getTextColor(), hx::Color4B(255, 234, 59, 255));
  EXPECT_EQ(dark->getTextColor(), hx::Color4B(143, 72, 0, 255));
  // The outline widens the label on every side: 3 px for the bright style, 1 px for the dark one.
  const hx::Size b = base->getContentSize();
  EXPECT_EQ(bright->getContentSize(), hx::Size(b.width + 6, b.height + 6));
  EXPECT_EQ(dark->getContentSize(), hx::Size(b.width + 2, b.height + 2));
  // The dark style's shadow reaches below and right of its text.
  EXPECT_GT(dark->getRenderRect().getMaxX(), dark->getContentSize().width);
  // The y axis points up, so a lower edge below 0 means that the shadow hangs under the label's
  // box.
  EXPECT_LT(dark->getRenderRect().getMinY(), 0);

  struct Atlas {
    hx::Ref<hx::LabelAtlas> label;
    int w, h, glyphs;
  };
  const Atlas atlases[] = {{GameCommonUtils::getNumTextAtlas("(12:30)"), 22, 26, 19},
                           {GameCommonUtils::getNumTextAtlas1("1230"), 42, 53, 10}};
  for (const auto& a : atlases) {
    ASSERT_TRUE(a.label);
    EXPECT_EQ(a.label->glyphCount(), a.glyphs);
    // The width is the glyph width times the number of characters: "(12:30)" has 7, so 7 * 22 =
    // 154 wide and 26 high; "1230" is 4 * 42 = 168 wide.
    EXPECT_EQ(a.label->getContentSize(), hx::Size(float(a.w * a.label->getString().size()), float(a.h)));
    EXPECT_EQ(a.label->quadCount(), int(a.label->getString().size()));  // every character has a glyph
  }
}

TEST_F(CommonUtilsTest, FullScreenButtonCoversTheVisibleRectangle) {
  int taps = 0;
  // The callback receives every touch phase, so only the end of a touch is counted as a tap.
  auto button = GameCommonUtils::getFullScreenButton([&](hx::Node*, Phase p) { taps += p == Phase::ENDED; });
  ASSERT_TRUE(button);
  EXPECT_EQ(button->getOpacity(), 125);
  button->setPosition(VisibleRect::center());
  scene()->addChild(button);
  // Two taps sit one unit inside opposite corners of the 720 x 1560 screen and one in its centre;
  // a button that is too small or misplaced misses at least one.
  for (hx::Vec2 at : {hx::Vec2(1, 1), hx::Vec2(719, 1559), hx::Vec2(360, 780)}) tap(at);
  EXPECT_EQ(taps, 3);
}

TEST_F(CommonUtilsTest, MoveAndShakeActions) {
  struct Case {
    double delay;
    int framesToRemoval;  // 0.5 s of move and scale, then the delay
  };
  // At 60 frames a second the move takes 0.5 * 60 = 30 frames, and a delay of 0.25 s adds 15,
  // which makes 45.
  for (const Case c : {Case{0.25, 45}, Case{0, 30}}) {
    SCOPED_TRACE(c.delay);
    hx::Ref<hx::Node> node = hx::Node::create();
    scene()->addChild(node);
    GameCommonUtils::setMoveNode(node, 100, -50, 2.0, 0.5, c.delay);
    frames(29);
    EXPECT_EQ(node->getParent(), scene());
    frames(1);
    // Without a delay the node has already left the scene in this same frame. The test's own
    // reference keeps it alive, so its final place and scale can still be read.
    EXPECT_EQ(node->getPosition(), hx::Vec2(100, -50));
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    if (c.framesToRemoval > 30) {
      // 30 frames have run by now. For 45 this runs 14 more, to frame 44, where the node must
      // still be there; the next frame removes it.
      frames(c.framesToRemoval - 31);
      EXPECT_EQ(node->getParent(), scene());
      frames(1);
    }
    EXPECT_EQ(node->getParent(), nullptr);
  }

  hx::Ref<hx::Node> shaken = hx::Node::create();
  shaken->setPosition(10, 10);
  scene()->addChild(shaken);
  // The offsets are relative to where the node stands: from (10, 10) it goes to (10 + 4, 10 - 6) =
  // (14, 4) in 15 frames, then back in another 15.
  GameCommonUtils::addShakeAction(shaken, 4, -6);
  frames(15);
  // The way back has just taken the frame's leftover time.
  EXPECT_NEAR(shaken->getPositionX(), 14, 1e-3);
  EXPECT_NEAR(shaken->getPositionY(), 4, 1e-3);
  frames(15);
  EXPECT_EQ(shaken->getPosition(), hx::Vec2(10, 10));
  EXPECT_EQ(shaken->getNumberOfRunningActions(), 0u);
}

TEST_F(CommonUtilsTest, AnimationCollectsTheNamedFramesInOrder) {
  auto blast = GameCommonUtils::getAnimationByImage("play/XuLieZhen.plist", "baozha", 1, 11, 0.05f, 2);
  ASSERT_TRUE(blast);
  const auto& got = blast->getAnimation()->getFrames();
  ASSERT_EQ(got.size(), 11u);
  auto* cache = hx::SpriteFrameCache::getInstance();
  // The cache is asked only after the animation was built, because building it is what loads the
  // sheet. Comparing pointers shows that the cached frames themselves are used.
  EXPECT_EQ(got.front().spriteFrame.get(), cache->getSpriteFrameByName("baozha1.png"));
  EXPECT_EQ(got.back().spriteFrame.get(), cache->getSpriteFrameByName("baozha11.png"));
  // Both rounds count towards the duration: 11 frames * 0.05 s * 2 = 1.1 s.
  EXPECT_FLOAT_EQ(blast->getDuration(), 11 * 0.05f * 2);

  hx::LogCapture log;
  // The sheet ends at frame 11, so of 10 to 13 only two are found. A missing frame is logged and
  // skipped, and the animation is still made from the rest.
  auto partial = GameCommonUtils::getAnimationByImage("play/XuLieZhen.plist", "baozha", 10, 13, 0.05f, 1);
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->getAnimation()->getFrames().size(), 2u);
  EXPECT_TRUE(log.contains("baozha12.png"));
  EXPECT_FALSE(GameCommonUtils::getAnimationByImage("play/none.plist", "none", 1, 3, 0.05f, 1));
  // A range whose end lies before its start holds no frames and gives null, as an unknown sheet
  // does.
  EXPECT_FALSE(GameCommonUtils::getAnimationByImage("play/XuLieZhen.plist", "baozha", 3, 1, 0.05f, 1));
}

TEST_F(CommonUtilsTest, MissingArtGivesNothingAndTheCoinStillPays) {
  // The search path now points into the test's own folder, where none of the pictures are found.
  hx::FileUtils::getInstance()->setSearchPaths({(root_ / "assets").string() + "/"});
  hx::LogCapture log;
  EXPECT_FALSE(GameCommonUtils::getNumTextAtlas("12"));
  EXPECT_FALSE(GameCommonUtils::getNumTextAtlas1("12"));
  EXPECT_FALSE(GameCommonUtils::createGameLabel("Hi", 30, true));
  EXPECT_FALSE(GameCommonUtils::getFullScreenButton());
  EXPECT_FALSE(MessageBox::viewPubMessageBox("t", "m", nullptr, nullptr, true));

  // Nothing can fly, so the gold comes at once rather than never; the curtain still ends on time.
  CoinEffects::playGoldEffect({100, 100}, 20, 0);
  EXPECT_EQ(profile().getTotalGoldNum(), 20);
  CoinEffects::playRewardEffect("ui/none.png", {100, 100}, 3, true);
  hx::Ref<hx::Node> left = hx::Node::create(), right = hx::Node::create();
  scene()->addChild(left);
  scene()->addChild(right);
  CloudCurtain::addClouds(left, right, false);
  frames(60);
  EXPECT_EQ(left->getParent(), nullptr);
  EXPECT_EQ(right->getParent(), nullptr);
  // With the 60 frames before, 140 have now run, about 2.33 s, just past the 2.3 s the burst
  // lasts.
  frames(80);
  EXPECT_EQ(scene()->getChildrenCount(), 0u);  // the empty reward burst went after its 2.3 s
  EXPECT_FALSE(log.lines().empty());
}

}  // namespace
}  // namespace hexpop
