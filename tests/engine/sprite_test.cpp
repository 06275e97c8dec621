// Sprites, scale-9 sprites and the texture cache under a recording renderer.
#include "engine/gfx/scale9_sprite.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_frame_cache.h"
#include "engine/gfx/texture_cache.h"

#include <gtest/gtest.h>

#include "data/gfx_test_support.h"
#include "engine/core/scene.h"
#include "engine/io/log.h"

namespace hx {
namespace {

using test::GfxTest;

class SpriteTest : public GfxTest<> {};

// Node-space corner positions come back through the identity root, so vertices are node space.
void expectVertex(const Vertex& v, float x, float y, float u, float vv) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
  EXPECT_NEAR(v.u, u, 1e-4f);
  EXPECT_NEAR(v.v, vv, 1e-4f);
}

TEST_F(SpriteTest, WholePictureIsOneQuadAtTheWorldTransform) {
  auto s = Sprite::create("sheet.png");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getContentSize(), Size(64, 32));
  s->setPosition(100, 200);  // anchor is the centre
  // Twice 64 x 32 is 128 x 64 around (100, 200), so x runs from 100 - 64 = 36 to 164 and y from
  // 200 - 32 = 168 to 232.
  s->setScale(2);
  auto& r = drawOnly(s);
  ASSERT_EQ(r.draws.size(), 1u);
  const auto& d = r.draws[0];
  ASSERT_EQ(d.vertices.size(), 4u);
  // Two triangles that share the diagonal from bottom-left (0) to top-right (2).
  EXPECT_EQ(d.indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
  // bottom-left, bottom-right, top-right, top-left; v = 0 at the picture's top
  expectVertex(d.vertices[0], 36, 168, 0, 1);
  expectVertex(d.vertices[1], 164, 168, 1, 1);
  expectVertex(d.vertices[2], 164, 232, 1, 0);
  expectVertex(d.vertices[3], 36, 232, 0, 0);
  EXPECT_EQ(d.blend, BlendMode::Alpha);
  EXPECT_EQ(d.vertices[0].color, Color4B(255, 255, 255, 255));
}

TEST_F(SpriteTest, ColourAndCascadedOpacityReachTheVertices) {
  auto parent = Node::create();
  parent->setOpacity(128);
  auto s = Sprite::create("sheet.png");
  s->setColor(Color3B::RED);
  s->setOpacity(255);
  s->setBlendMode(BlendMode::Additive);
  parent->addChild(s);
  auto& r = drawOnly(parent);
  ASSERT_EQ(r.draws.size(), 1u);
  // The parent's 128 and the sprite's 255 multiply to 128 out of 255. Only alpha carries it: red
  // stays at 255, so the colour is not premultiplied.
  EXPECT_EQ(r.draws[0].vertices[0].color, Color4B(255, 0, 0, 128));
  EXPECT_EQ(r.draws[0].blend, BlendMode::Additive);
}

TEST_F(SpriteTest, MissingOrUnreadablePictureGivesNullAndOneLogLine) {
  LogCapture log;
  EXPECT_FALSE(Sprite::create("nowhere.png"));
  EXPECT_FALSE(Sprite::create("nowhere.png"));
  EXPECT_FALSE(Sprite::create("not_a_picture.png"));
  EXPECT_FALSE(Sprite::createWithTexture(nullptr));
  EXPECT_FALSE(Sprite::createWithSpriteFrame(nullptr));
  // Five failures but two lines: the repeated name is logged once, and a null texture or frame
  // gives null without a message.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains("nowhere.png"));
  EXPECT_TRUE(log.contains("not_a_picture.png"));

  // A failed setTexture leaves the sprite as it was.
  auto s = Sprite::create("panel.png");
  EXPECT_FALSE(s->setTexture("nowhere.png"));
  EXPECT_EQ(s->getContentSize(), Size(30, 30));
  EXPECT_TRUE(s->setTexture("sheet.png"));
  EXPECT_EQ(s->getContentSize(), Size(64, 32));
}

TEST_F(SpriteTest, EmptySpriteHasNoSizeAndDrawsNothingButHoldsChildren) {
  auto s = Sprite::create();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getContentSize(), Size(0, 0));
  s->addChild(Sprite::create("panel.png"));
  // The one draw is the child's; the empty parent adds none and still passes the visit on.
  EXPECT_EQ(drawOnly(s).draws.size(), 1u);
}

TEST_F(SpriteTest, TrimmedFrameKeepsItsOriginalSizeAndSitsAtItsOffset) {
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
  auto s = Sprite::createWithSpriteFrameName("walk3.png");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getContentSize(), Size(16, 16));
  s->setAnchorPoint({0, 0});
  auto& r = drawOnly(s);
  ASSERT_EQ(r.draws.size(), 1u);
  // 10 x 12 picture centred in 16 x 16, moved by (1, -1): x from 4, y from 1.
  const auto& v = r.draws[0].vertices;
  // The corner is (16 - 10) / 2 + 1 = 4 and (16 - 12) / 2 - 1 = 1. The stored rect starts at (32,
  // 0) in a 64 x 32 sheet, so its bottom edge is at v = 12 / 32.
  expectVertex(v[0], 4, 1, 32.0f / 64, 12.0f / 32);
  expectVertex(v[2], 14, 13, 42.0f / 64, 0);

  s->setFlippedX(true);  // the picture mirrors and so does where it sits
  const auto& f = drawOnly(s).draws[0].vertices;
  // Mirrored inside the 16 wide box, the span 4 to 14 becomes 16 - 14 = 2 to 16 - 4 = 12, and u
  // runs backwards; y and v stay.
  expectVertex(f[0], 2, 1, 42.0f / 64, 12.0f / 32);
  expectVertex(f[2], 12, 13, 32.0f / 64, 0);
}

TEST_F(SpriteTest, RotatedFrameTurnsItsTextureCoordinates) {
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
  auto s = Sprite::createWithSpriteFrameName("lying.png");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getContentSize(), Size(8, 16));
  s->setAnchorPoint({0, 0});
  const auto& v = drawOnly(s).draws[0].vertices;
  // Stored 16 x 8 at (48, 0), turned clockwise: the picture's bottom-left is the stored top-left.
  expectVertex(v[0], 0, 0, 0.75f, 0);
  // Along the sprite's bottom edge v changes, from 0 to 8 / 32 = 0.25, and up its side u changes,
  // from 48 / 64 = 0.75 to 64 / 64 = 1.
  expectVertex(v[1], 8, 0, 0.75f, 0.25f);
  expectVertex(v[2], 8, 16, 1, 0.25f);
  expectVertex(v[3], 0, 16, 1, 0);
}

TEST_F(SpriteTest, TextureRectAndContentSize) {
  Texture* t = TextureCache::getInstance()->addImage("sheet.png");
  auto s = Sprite::createWithTexture(t, Rect(16, 0, 16, 16));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getContentSize(), Size(16, 16));
  s->setAnchorPoint({0, 0});
  s->setContentSize({32, 48});  // stretches the quad
  const auto& v = drawOnly(s).draws[0].vertices;
  // The stretch changes positions only: the texture span is still the 16 x 16 rect, u from 16 / 64
  // to 32 / 64 and v from 16 / 32 to 0.
  expectVertex(v[0], 0, 0, 0.25f, 0.5f);
  expectVertex(v[2], 32, 48, 0.5f, 0);
  // Setting a frame resets the size to the frame's.
  s->setTextureRect(Rect(0, 0, 8, 8));
  EXPECT_EQ(s->getContentSize(), Size(8, 8));
}

TEST_F(SpriteTest, SpriteFrameRoundTrip) {
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
  SpriteFrame* walk1 = SpriteFrameCache::getInstance()->getSpriteFrameByName("walk1.png");
  SpriteFrame* walk2 = SpriteFrameCache::getInstance()->getSpriteFrameByName("walk2.png");
  auto s = Sprite::createWithSpriteFrame(walk1);
  EXPECT_TRUE(s->isFrameDisplayed(walk1));
  EXPECT_TRUE(s->setSpriteFrame("walk2.png"));
  EXPECT_TRUE(s->isFrameDisplayed(walk2));
  EXPECT_EQ(s->getSpriteFrame().get(), walk2);
  // A sprite made from a plain picture still describes its frame.
  auto p = Sprite::create("panel.png");
  Ref<SpriteFrame> f = p->getSpriteFrame();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->getRect(), Rect(0, 0, 30, 30));
  s->setSpriteFrame(f.get());
  EXPECT_EQ(s->getContentSize(), Size(30, 30));
  LogCapture log;
  EXPECT_FALSE(s->setSpriteFrame("unknown.png"));
  EXPECT_TRUE(log.contains("unknown.png"));
}

TEST_F(SpriteTest, TextureCacheSharesByFullPathAndEmptiesOnReset) {
  auto* cache = TextureCache::getInstance();
  Texture* a = cache->addImage("sheet.png");
  Texture* b = cache->addImage(test::kGfxData + "sheet.png");
  ASSERT_TRUE(a);
  // The bare name and the full path resolve to one file, and the cache goes by that file, so both
  // calls give the same pointer.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->getPath(), test::kGfxData + "sheet.png");
  EXPECT_EQ(cache->getTextureForKey("sheet.png"), a);
  auto s = Sprite::create("sheet.png");
  Director::getInstance()->reset();
  EXPECT_EQ(cache->size(), 0u);
  // A sprite keeps its texture alive after the cache lets go.
  EXPECT_EQ(s->getTexture()->getPixelsWide(), 64);
}

TEST_F(SpriteTest, NoPictureBehindATextureMeansNoDrawOnAPixelBackend) {
  test::PixelBackend pixels;
  Director::getInstance()->setBackend(&pixels);
  auto blank = Sprite::createWithTexture(Texture::createEmpty(4, 4, "blank").get());
  auto real = Sprite::create("panel.png");
  pixels.rec.clear();
  blank->visit(pixels.rec, Affine::identity(), 1);
  real->visit(pixels.rec, Affine::identity(), 1);
  ASSERT_EQ(pixels.rec.draws.size(), 1u);
  // The texture tells which sprite drew: panel.png has a picture, while the blank one has a size
  // but nothing to show.
  EXPECT_EQ(pixels.rec.draws[0].texture, real->getTexture()->getGpuTexture());
  Director::getInstance()->setBackend(&backend);
}

// --- scale-9 --------------------------------------------------------------------------------------

TEST_F(SpriteTest, Scale9KeepsCornersAndStretchesTheCentre) {
  // The rect marks the stretchable middle of the 30 x 30 picture, which leaves borders 10 wide on
  // all four sides.
  auto s = Scale9Sprite::create("panel.png", Rect(10, 10, 10, 10));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getContentSize(), Size(30, 30));
  s->setContentSize({100, 50});
  auto patches = s->patches();
  ASSERT_EQ(patches.size(), 9u);
  // Bottom-left corner first, rows going up; the top-right corner last.
  EXPECT_EQ(patches[0].local, Rect(0, 0, 10, 10));
  // local counts y upwards and source counts it down from the picture's top, so the bottom-left
  // corner is read from y = 20.
  EXPECT_EQ(patches[0].source, Rect(0, 20, 10, 10));
  // The centre takes what the borders leave: 100 - 20 = 80 by 50 - 20 = 30.
  EXPECT_EQ(patches[4].local, Rect(10, 10, 80, 30));
  EXPECT_EQ(patches[4].source, Rect(10, 10, 10, 10));
  EXPECT_EQ(patches[8].local, Rect(90, 40, 10, 10));
  EXPECT_EQ(patches[8].source, Rect(20, 0, 10, 10));

  s->setAnchorPoint({0, 0});
  auto& r = drawOnly(s);
  ASSERT_EQ(r.draws.size(), 1u);
  EXPECT_EQ(r.draws[0].quads(), 9);
  // The centre patch samples the picture's middle third.
  const auto& centre = r.draws[0].vertices;
  // Four vertices per patch put patch 4 at vertices 16 to 19; 16 is its bottom-left corner and 18
  // its top-right.
  expectVertex(centre[16], 10, 10, 10.0f / 30, 20.0f / 30);
  expectVertex(centre[18], 90, 40, 20.0f / 30, 10.0f / 30);
}

TEST_F(SpriteTest, Scale9SmallerThanItsBordersShrinksThemAndDropsTheCentre) {
  auto s = Scale9Sprite::create("panel.png", Rect(10, 10, 10, 10));
  // Borders of 10 + 10 do not fit a width of 10, so they shrink by half to 5 each. The height of
  // 40 does fit them and leaves 20 for the middle row.
  s->setContentSize({10, 40});
  auto patches = s->patches();
  // Columns: two half-width borders, no centre column; rows: all three.
  ASSERT_EQ(patches.size(), 6u);
  EXPECT_EQ(patches[0].local, Rect(0, 0, 5, 10));
  EXPECT_EQ(patches[5].local, Rect(5, 30, 5, 10));
}

TEST_F(SpriteTest, Scale9DefaultsAndFailures) {
  auto s = Scale9Sprite::create("panel.png");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getCapInsets(), Rect(10, 10, 10, 10));  // middle third
  s->setCapInsets(Rect(-5, 25, 100, 100));               // clamped into the picture
  // x from -5 to 95 is cut to 0 to 30, and y from 25 to 125 is cut to 25 to 30, which leaves a
  // height of 5.
  EXPECT_EQ(s->getCapInsets(), Rect(0, 25, 30, 5));
  LogCapture log;
  EXPECT_FALSE(Scale9Sprite::create("nowhere.png", Rect(1, 1, 1, 1)));
  EXPECT_FALSE(Scale9Sprite::createWithSpriteFrameName("nowhere-frame.png"));
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
}  // namespace hx
