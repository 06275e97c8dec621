// TrueType labels (measured with the real test font) and digit-atlas labels.
#include "engine/gfx/label.h"
#include "engine/gfx/label_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/gfx_test_support.h"
#include "engine/io/log.h"

namespace hx {
namespace {

const char* kFont = HEXPOP_TEST_FONT;
// Single spaces between words and none at the ends: the wrapping test rejoins the lines with one
// space and expects this text back.
const char* kLong = "The quick brown fox jumps over the lazy dog while the cannon waits for its next ball";

class LabelTest : public test::GfxTest<> {};

// Three failed creations give two log lines, so a repeated failure of the same path stays silent
// while a new path is still reported.
TEST_F(LabelTest, MissingFontGivesNullAndOneLogLine) {
  LogCapture log;
  EXPECT_FALSE(Label::createWithTTF("x", "founts/none.ttf", 30));
  EXPECT_FALSE(Label::createWithTTF("y", "founts/none.ttf", 30));
  // A file that is not a font fails the same way.
  EXPECT_FALSE(Label::createWithTTF("z", test::kGfxData + "sheet.plist", 30));
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains("founts/none.ttf"));
  EXPECT_TRUE(log.contains("sheet.plist"));
}

TEST_F(LabelTest, MeasurementGrowsWithTextAndLines) {
  auto l = Label::createWithTTF("1", kFont, 30);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
  Size one = l->getContentSize();
  EXPECT_GT(one.width, 5);
  EXPECT_GT(one.height, 30);  // a line is taller than the size in pixels
  EXPECT_LT(one.height, 45);
  l->setString("111");
  Size three = l->getContentSize();
  EXPECT_NEAR(three.width, 3 * one.width, 2);
  EXPECT_EQ(three.height, one.height);
  l->setString("111\n1");
  EXPECT_EQ(l->getStringNumLines(), 2);
  EXPECT_EQ(l->getContentSize().width, three.width);
  EXPECT_EQ(l->getContentSize().height, 2 * one.height);
  // A bigger size is bigger; an empty label has no size.
  auto big = Label::createWithTTF("111", kFont, 60);
  EXPECT_GT(big->getContentSize().width, 1.8f * three.width);
  l->setString("");
  EXPECT_EQ(l->getContentSize(), Size(0, 0));
  EXPECT_TRUE(drawOnly(l).draws.empty());
}

TEST_F(LabelTest, OutlineAddsItsWidthOnEverySideAndBoldWidens) {
  auto plain = Label::createWithTTF("Level 12", kFont, 30);
  auto outlined = Label::createWithTTF("Level 12", kFont, 30);
  outlined->enableOutline(Color4B(161, 104, 2, 163), 3);
  // An outline of width 3 adds 3 on two opposite sides, hence 6 in each direction.
  EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 6);
  EXPECT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 6);
  // A shadow does not change the layout size, only what is drawn.
  Size before = outlined->getContentSize();
  outlined->enableShadow(Color4B(255, 255, 255, 140), Size(1, -2), 0);
  EXPECT_EQ(outlined->getContentSize(), before);
  // Size(1, -2) shifts the shadow right by 1 and down by 2. With y pointing up, the drawn area
  // starts at y = -2 and grows by 1 in width and 2 in height.
  EXPECT_EQ(outlined->getRenderRect(), Rect(0, -2, before.width + 1, before.height + 2));
  auto bold = Label::createWithTTF("Level 12", kFont, 30);
  bold->enableBold();
  EXPECT_GT(bold->getContentSize().width, plain->getContentSize().width);
  bold->disableEffects();
  EXPECT_EQ(bold->getContentSize(), plain->getContentSize());
}

TEST_F(LabelTest, BoxWrapsWordsAndKeepsItsWidth) {
  auto one = Label::createWithTTF(kLong, kFont, 30);
  ASSERT_EQ(one->getStringNumLines(), 1);
  auto l = Label::createWithTTF(kLong, kFont, 30, Size(300, 0));
  ASSERT_TRUE(l);
  EXPECT_GT(l->getStringNumLines(), 3);
  EXPECT_EQ(l->getContentSize().width, 300);
  float lineH = one->getContentSize().height;
  // The unwrapped label supplies the height of one line; a box height of 0 lets the total follow
  // the number of lines.
  EXPECT_EQ(l->getContentSize().height, lineH * float(l->getStringNumLines()));
  std::string joined;
  for (const auto& line : l->getLines()) {
    EXPECT_LE(line.width, 300) << line.text;
    EXPECT_FALSE(line.text.empty());
    EXPECT_NE(line.text.back(), ' ');
    joined += (joined.empty() ? "" : " ") + line.text;
  }
  EXPECT_EQ(joined, kLong);  // wrapping only replaced spaces by breaks

  // setMaxLineWidth wraps the same way without a box.
  auto m = Label::createWithTTF(kLong, kFont, 30);
  m->setMaxLineWidth(300);
  EXPECT_EQ(m->getStringNumLines(), l->getStringNumLines());
  EXPECT_LE(m->getContentSize().width, 300);
}

TEST_F(LabelTest, AWordWiderThanTheBoxBreaksBetweenCharacters) {
  // Two-byte characters: a cut must never split one.
  std::string word;
  // Thirty of these make 60 bytes without a space, so breaks must fall inside the word. A cut
  // through a character would leave a line with an odd number of bytes.
  for (int i = 0; i < 30; ++i) word += "\xC3\xA9";  // é
  auto l = Label::createWithTTF(word, kFont, 30, Size(120, 0));
  ASSERT_GT(l->getStringNumLines(), 2);
  std::string joined;
  for (const auto& line : l->getLines()) {
    EXPECT_LE(line.width, 120);
    EXPECT_EQ(line.text.size() % 2, 0u);
    joined += line.text;
  }
  EXPECT_EQ(joined, word);
}

TEST_F(LabelTest, ShrinkToFitStaysInsideTheBox) {
  const Size box(300, 80);
  auto l = Label::createWithTTF(kLong, kFont, 40, box);
  l->setOverflow(Label::Overflow::SHRINK);
  EXPECT_LT(l->getRenderingFontSize(), 40);
  EXPECT_EQ(l->getContentSize(), box);
  EXPECT_LE(l->getTextBlockSize().width, box.width);
  EXPECT_LE(l->getTextBlockSize().height, box.height);
  // The largest size that fits: one more pixel would not.
  auto bigger = Label::createWithTTF(kLong, kFont, l->getRenderingFontSize() + 1, Size(box.width, 0));
  bigger->setOverflow(Label::Overflow::SHRINK);
  // The box of bigger has the same width but height 0, so the height limit is tested by hand.
  // Either dimension going over proves that the chosen size was the maximum.
  EXPECT_TRUE(bigger->getTextBlockSize().height > box.height || bigger->getTextBlockSize().width > box.width);
  // Short text keeps its size; the outline counts against the box too.
  l->setString("Go");
  EXPECT_EQ(l->getRenderingFontSize(), 40);
  auto wide = Label::createWithTTF("Unbreakable", kFont, 50, Size(100, 100));
  wide->enableOutline(Color4B(0, 0, 0, 255), 3);
  wide->setOverflow(Label::Overflow::SHRINK);
  EXPECT_LE(wide->getTextBlockSize().width, 100);
  EXPECT_EQ(wide->getStringNumLines(), 1);  // shrinking never breaks a word
}

TEST_F(LabelTest, AlignmentInsideTheBox) {
  struct Case {
    TextHAlignment h;
    TextVAlignment v;
  };
  const Case cases[] = {{TextHAlignment::LEFT, TextVAlignment::TOP},
                        {TextHAlignment::CENTER, TextVAlignment::CENTER},
                        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM}};
  const float W = 400, H = 200;
  for (const auto& c : cases) {
    // Two lines of unequal width show that a line is placed by its own free space and not by that
    // of the whole block.
    auto l = Label::createWithTTF("Hi\nthere", kFont, 30, Size(W, H), c.h, c.v);
    ASSERT_EQ(l->getStringNumLines(), 2);
    const auto& lines = l->getLines();
    float lineH = l->getTextBlockSize().height / 2;
    for (const auto& line : lines) {
      float free = W - line.width;
      float left = c.h == TextHAlignment::LEFT ? 0 : c.h == TextHAlignment::CENTER ? free / 2 : free;
      EXPECT_NEAR(line.origin.x, left, 0.5f) << line.text;
    }
    float freeH = H - 2 * lineH;
    float top = c.v == TextVAlignment::TOP ? 0 : c.v == TextVAlignment::CENTER ? freeH / 2 : freeH;
    // A line's origin.y is its top edge measured up from the bottom of the box, so H minus it is
    // the distance from the top.
    EXPECT_NEAR(H - lines[0].origin.y, top, 0.5f);
    EXPECT_NEAR(lines[0].origin.y - lines[1].origin.y, lineH, 1e-3f);
  }
}

// One label goes through three modes: text that runs past the box, text cut to it, and a box whose
// height follows the text.
TEST_F(LabelTest, OverflowModesForTextTallerThanTheBox) {
  auto none = Label::createWithTTF(kLong, kFont, 30, Size(200, 40));
  EXPECT_EQ(none->getContentSize(), Size(200, 40));
  EXPECT_GT(none->getRenderRect().size.height, 40);  // runs out of the box
  none->setOverflow(Label::Overflow::CLAMP);
  EXPECT_EQ(none->getRenderRect(), Rect(0, 0, 200, 40));
  none->setOverflow(Label::Overflow::RESIZE_HEIGHT);
  EXPECT_EQ(none->getContentSize().height, none->getTextBlockSize().height);
}

// Without a texture the label still submits its quad, so draw counts can be checked on a backend
// that makes no pixels.
TEST_F(LabelTest, NullBackendDrawsOneQuadWithoutPixels) {
  auto l = Label::createWithTTF("Score", kFont, 30);
  auto& r = drawOnly(l);
  ASSERT_EQ(r.draws.size(), 1u);
  EXPECT_EQ(r.draws[0].texture, nullptr);
  EXPECT_EQ(r.draws[0].quads(), 1);
  EXPECT_EQ(l->getTexture(), nullptr);
}

class LabelPixelTest : public test::GfxTest<test::PixelBackend> {
 protected:
  // Counts pixels of the rendered picture close to a colour.
  int countNear(Label* l, Color4B c, int tol = 40) {
    // Needs a label that already has a texture, so the tests draw it before counting.
    auto* px = static_cast<const test::PixelBackend::Pixels*>(l->getTexture()->getGpuTexture());
    int n = 0;
    // A pixel is four bytes, RGBA. It counts when red, green and blue are each within tol and
    // alpha is at least 200, which keeps faint edge pixels out. For pure red and tol 40 that means
    // red 215 or more, green and blue 40 or less.
    for (size_t i = 0; i + 3 < px->rgba.size(); i += 4)
      if (std::abs(px->rgba[i] - c.r) <= tol && std::abs(px->rgba[i + 1] - c.g) <= tol &&
          std::abs(px->rgba[i + 2] - c.b) <= tol && px->rgba[i + 3] >= 200)
        ++n;
    return n;
  }
};

TEST_F(LabelPixelTest, RasterisesOncePerChangeWithItsColours) {
  auto l = Label::createWithTTF("Hexpop", kFont, 40);
  l->setTextColor(Color4B(255, 0, 0, 255));
  l->enableOutline(Color4B(0, 0, 255, 255), 3);
  drawOnly(l);
  drawOnly(l);
  // Two draws but one texture: the picture is kept until something visible changes.
  EXPECT_EQ(backend.created, 1);
  ASSERT_TRUE(l->getTexture());
  EXPECT_EQ(l->getTexture()->getContentSize(), l->getRenderRect().size);
  EXPECT_GT(countNear(l, Color4B(255, 0, 0, 255)), 50);
  EXPECT_GT(countNear(l, Color4B(0, 0, 255, 255)), 50);
  ASSERT_EQ(backend.rec.draws.size(), 1u);
  EXPECT_EQ(backend.rec.draws[0].texture, l->getTexture()->getGpuTexture());

  l->setString("Hexpop");  // same text: nothing to redo
  drawOnly(l);
  EXPECT_EQ(backend.created, 1);
  l->setTextColor(Color4B(0, 255, 0, 255));
  drawOnly(l);
  // The new colour is picked up at the next draw with a second texture, and no red may be left
  // over from the first.
  EXPECT_EQ(backend.created, 2);
  EXPECT_EQ(countNear(l, Color4B(255, 0, 0, 255)), 0);
  EXPECT_GT(countNear(l, Color4B(0, 255, 0, 255)), 50);
}

TEST_F(LabelPixelTest, ShadowIsDrawnAtItsOffset) {
  auto l = Label::createWithTTF("I", kFont, 40);
  l->setTextColor(Color4B(0, 0, 0, 255));
  l->enableShadow(Color4B(255, 255, 255, 255), Size(6, -6), 0);
  drawOnly(l);
  auto* px = static_cast<const test::PixelBackend::Pixels*>(l->getTexture()->getGpuTexture());
  // Mean position of black (text) and white (shadow) pixels: the shadow is right of and below it.
  double tx = 0, ty = 0, sx = 0, sy = 0;
  int tn = 0, sn = 0;
  for (int y = 0; y < px->height; ++y)
    for (int x = 0; x < px->width; ++x) {
      // Rows are stored one after another without padding, so pixel (x, y) begins at byte (y *
      // width + x) * 4.
      const uint8_t* p = &px->rgba[size_t(y * px->width + x) * 4];
      if (p[3] < 250) continue;
      if (p[0] < 20) { tx += x; ty += y; ++tn; }
      if (p[0] > 235) { sx += x; sy += y; ++sn; }
    }
  ASSERT_GT(tn, 20);
  ASSERT_GT(sn, 20);
  // The offset is 6, but the part of the shadow behind the text is hidden, so the means are only
  // required to differ by more than 2.
  EXPECT_GT(sx / sn - tx / tn, 2);
  EXPECT_GT(sy / sn - ty / tn, 2);  // rows grow downwards in the picture
}

// --- digit atlases --------------------------------------------------------------------------------

class LabelAtlasTest : public test::GfxTest<> {};

TEST_F(LabelAtlasTest, SizeIsCharactersTimesCells) {
  auto a = LabelAtlas::create("12:30", "digits.png", 22, 26, '(');
  ASSERT_TRUE(a);
  EXPECT_EQ(a->glyphCount(), 19);
  EXPECT_EQ(a->getContentSize(), Size(110, 26));
  a->setString("7");
  EXPECT_EQ(a->getContentSize(), Size(22, 26));
  a->setString("");
  EXPECT_EQ(a->getContentSize(), Size(0, 0));
  EXPECT_TRUE(drawOnly(a).draws.empty());
}

TEST_F(LabelAtlasTest, DrawsOneCellPerCharacterInOneCall) {
  auto a = LabelAtlas::create("(0:", "digits.png", 22, 26, '(');
  auto& r = drawOnly(a);
  ASSERT_EQ(r.draws.size(), 1u);
  ASSERT_EQ(r.draws[0].quads(), 3);
  // '(' is cell 0, '0' cell 8, ':' cell 18 (the last).
  const auto& v = r.draws[0].vertices;
  // A quad has four vertices, so v[4] opens the second quad and v[9] lies on the right edge of the
  // third. Cell numbers are character codes minus that of '(': '0' is 48 - 40 = 8 and ':' is 58 -
  // 40 = 18, whose right edge is 19 * 22 / 418 = 1.
  EXPECT_FLOAT_EQ(v[0].u, 0);
  EXPECT_FLOAT_EQ(v[4].u, 8 * 22 / 418.0f);
  EXPECT_FLOAT_EQ(v[4].x, 22);
  EXPECT_FLOAT_EQ(v[9].u, 1);
  EXPECT_FLOAT_EQ(v[9].x, 66);
  EXPECT_FLOAT_EQ(v[0].v, 1);
  EXPECT_FLOAT_EQ(v[2].v, 0);
}

TEST_F(LabelAtlasTest, CharactersOutsideTheMapStayBlankAndAreLoggedOnce) {
  LogCapture log;
  auto a = LabelAtlas::create("1A1A", "digits.png", 22, 26, '(');
  ASSERT_TRUE(a);
  // All four characters take up width, 4 * 22 = 88, but just the two 1s get quads. 'A' is 65 - 40
  // = 25, beyond the last cell, 18.
  EXPECT_EQ(a->getContentSize(), Size(88, 26));
  EXPECT_EQ(a->quadCount(), 2);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(drawOnly(a).draws[0].quads(), 2);
}

TEST_F(LabelAtlasTest, BadMapOrCellIsNull) {
  LogCapture log;
  EXPECT_FALSE(LabelAtlas::create("1", "nowhere.png", 22, 26, '('));
  EXPECT_FALSE(LabelAtlas::create("1", "digits.png", 0, 26, '('));
  // Both failures are logged: an image that cannot be loaded, and a cell width of 0, which leaves
  // no way to divide the image into cells.
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
}  // namespace hx
