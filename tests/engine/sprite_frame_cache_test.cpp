// Sprite sheets from property lists, and the geometry strings inside them.
#include "engine/gfx/sprite_frame_cache.h"

#include <gtest/gtest.h>

#include "data/gfx_test_support.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture_cache.h"
#include "engine/io/log.h"

namespace hx {
namespace {

class SpriteFrameCacheTest : public test::GfxTest<> {
 protected:
  // The cache object outlives Director::reset, which only empties it, so one test goes on using
  // this pointer after a reset.
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
};

TEST(GeometryStrings, ParseOrRefuse) {
  struct Case {
    const char* text;
    bool ok;
    Rect rect;
  };
  // Blanks, signs and exponents are accepted, so 3e1 reads as 30 and +4 as 4. A missing number or
  // brace, a wrong separator, text after the last brace, or nan refuses the whole string.
  const Case rects[] = {
      {"{{1,2},{3,4}}", true, {1, 2, 3, 4}},
      {" { {1.5, -2} , {3e1,+4} } ", true, {1.5f, -2, 30, 4}},
      {"{{1,2},{3}}", false, {}},
      {"{{1,2},{3,4}", false, {}},
      {"{{1,2},{3,4}}x", false, {}},
      {"{{a,2},{3,4}}", false, {}},
      {"{{1,2};{3,4}}", false, {}},
      {"{{nan,2},{3,4}}", false, {}},
      {"", false, {}},
  };
  for (const auto& c : rects) {
    // The 9s are a marker: a refused string must leave the caller's rect as it was, even one like
    // {{1,2},{3}} whose first numbers can be read.
    Rect r(9, 9, 9, 9);
    EXPECT_EQ(parseRectString(c.text, r), c.ok) << c.text;
    EXPECT_EQ(r, c.ok ? c.rect : Rect(9, 9, 9, 9)) << c.text;
  }
  Vec2 v;
  EXPECT_TRUE(parseVec2String("{-3,4.25}", v));
  EXPECT_EQ(v, Vec2(-3, 4.25f));
  EXPECT_FALSE(parseVec2String("{1,}", v));
  EXPECT_FALSE(parseVec2String("{1,2,3}", v));
  Size s;
  EXPECT_TRUE(parseSizeString("{58, 58}", s));
  EXPECT_EQ(s, Size(58, 58));
  EXPECT_FALSE(parseSizeString("58x58", s));
}

TEST_F(SpriteFrameCacheTest, ReadsEveryFrameOfASheet) {
  ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet.plist"));
  EXPECT_EQ(cache->size(), 4u);
  EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("sheet.plist"));
  SpriteFrame* w3 = cache->getSpriteFrameByName("walk3.png");
  ASSERT_TRUE(w3);
  EXPECT_EQ(w3->getRect(), Rect(32, 0, 10, 12));
  // A trimmed frame: 10 x 12 pixels are stored of a 16 x 16 original, and the offset places them
  // relative to the original's centre.
  EXPECT_EQ(w3->getOffset(), Vec2(1, -1));
  EXPECT_EQ(w3->getOriginalSize(), Size(16, 16));
  EXPECT_FALSE(w3->isRotated());
  SpriteFrame* lying = cache->getSpriteFrameByName("lying.png");
  ASSERT_TRUE(lying);
  EXPECT_TRUE(lying->isRotated());
  // The rect of a rotated frame carries its upright size, 8 x 16, although the sheet stores it
  // lying down as 16 x 8 from (48, 0).
  EXPECT_EQ(lying->getRect(), Rect(48, 0, 8, 16));
  // All frames share the sheet's picture, found beside the plist.
  EXPECT_EQ(w3->getTexture(), lying->getTexture());
  EXPECT_EQ(w3->getTexture(), TextureCache::getInstance()->addImage("sheet.png"));
  EXPECT_FALSE(cache->getSpriteFrameByName("walk4.png"));
}

TEST_F(SpriteFrameCacheTest, ASheetIsReadOnceAndResetEmptiesTheCache) {
  ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet.plist"));
  cache->removeSpriteFrameByName("walk1.png");
  // Already loaded: not read again, so the removed frame stays removed.
  EXPECT_TRUE(cache->addSpriteFramesWithFile("sheet.plist"));
  EXPECT_FALSE(cache->getSpriteFrameByName("walk1.png"));
  Director::getInstance()->reset();
  EXPECT_EQ(cache->size(), 0u);
  // Reset also forgets which sheets were loaded; otherwise the next add would be taken as done and
  // leave the cache empty.
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sheet.plist"));
  FileUtils::getInstance()->addSearchPath(test::kGfxData);
  EXPECT_TRUE(cache->addSpriteFramesWithFile("sheet.plist"));
  EXPECT_TRUE(cache->getSpriteFrameByName("walk1.png"));
}

TEST_F(SpriteFrameCacheTest, DamagedEntriesAreLoggedAndSkipped) {
  LogCapture log;
  // Success means the sheet itself was usable: five bad entries cost only themselves, and the one
  // good frame is kept.
  EXPECT_TRUE(cache->addSpriteFramesWithFile("sheet_damaged.plist"));
  EXPECT_EQ(cache->size(), 1u);
  EXPECT_TRUE(cache->getSpriteFrameByName("fine.png"));
  ASSERT_EQ(log.lines().size(), 5u);
  for (const char* name : {"short.png", "words.png", "outside.png", "badsource.png", "badoffset.png"})
    EXPECT_TRUE(log.contains(std::string("frame \"") + name + "\"")) << name;
  for (const auto& l : log.lines()) EXPECT_NE(l.message.find("sheet_damaged.plist"), std::string::npos);
}

TEST_F(SpriteFrameCacheTest, BrokenMissingOrPicturelessSheetsLoadNothing) {
  struct Case {
    const char* file;
    const char* logged;
  };
  // The second column is the text the log must contain. In the second row it is the picture,
  // because there the property list can be read and only its image is missing.
  const Case cases[] = {
      {"sheet_broken.plist", "sheet_broken.plist"},
      {"sheet_lost_picture.plist", "nowhere.png"},
      {"no_such_sheet.plist", "no_such_sheet.plist"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_FALSE(cache->addSpriteFramesWithFile(c.file)) << c.file;
    EXPECT_TRUE(log.contains(c.logged)) << c.file;
    // A failed sheet must not count as loaded, or a later call would report success without any
    // frames.
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(c.file));
  }
  EXPECT_EQ(cache->size(), 0u);
}

TEST_F(SpriteFrameCacheTest, ExplicitPictureAndMissingFrameNames) {
  // The sheet's frames on another picture of the same size.
  ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet_lost_picture.plist", "sheet.png"));
  EXPECT_TRUE(cache->getSpriteFrameByName("walk1.png"));
  LogCapture log;
  EXPECT_FALSE(Sprite::createWithSpriteFrameName("ghost.png"));
  EXPECT_FALSE(Sprite::createWithSpriteFrameName("ghost.png"));
  // Two failed lookups of one name leave a single line, so a missing frame is reported once and
  // not at each use.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("ghost.png"));
}

}  // namespace
}  // namespace hx
