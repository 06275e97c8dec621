// The map's geometry: stars, path dots, the backdrop, the scroll extent and the rating levels.
#include <gtest/gtest.h>

#include "meta/map_layout.h"

namespace hexpop {
namespace {

TEST(MapLayoutTest, StarPatternsLeftToRight) {
  EXPECT_TRUE(MapLayout::starPattern(0).empty());
  EXPECT_EQ(MapLayout::starPattern(1), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(MapLayout::starPattern(2), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(MapLayout::starPattern(3), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(MapLayout::starPosition(1, 100), hx::Vec2(20, 30));
  EXPECT_EQ(MapLayout::starPosition(2, 100), hx::Vec2(50, 25));
  EXPECT_EQ(MapLayout::starPosition(3, 100), hx::Vec2(80, 30));
}

TEST(MapLayoutTest, PathDotsKeepFortyUnitsFreeAtEachEnd) {
  EXPECT_TRUE(MapLayout::pathDots({0, 0}, {0, 129}).empty());
  std::vector<hx::Vec2> one = MapLayout::pathDots({0, 0}, {0, 130});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_FLOAT_EQ(one[0].y, 65);
  std::vector<hx::Vec2> two = MapLayout::pathDots({0, 0}, {180, 0});
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(180 - two[0].x, 73.33, 0.01);   // counted from b towards a
  EXPECT_NEAR(180 - two[1].x, 106.67, 0.01);
  EXPECT_TRUE(MapLayout::pathDots({5, 5}, {5, 5}).empty()) << "two nodes on one spot";
}

TEST(MapLayoutTest, NodesExtentAndBand) {
  EXPECT_EQ(MapLayout::nodeCount(1), 11);
  EXPECT_EQ(MapLayout::nodeCount(395), 400);
  EXPECT_EQ(MapLayout::nodeCount(400), 400);
  const float vh = 1440;
  MapLayout::Extent last = MapLayout::extent(400, 720, vh, 50000);
  EXPECT_FLOAT_EQ(last.content.height, vh * 40 + 150);
  EXPECT_FLOAT_EQ(last.band.y, vh * 40);
  // Level 1 low on the screen: no scrolling, the band 0.6 VH above the node.
  MapLayout::Extent first = MapLayout::extent(1, 720, vh, 225);
  EXPECT_FLOAT_EQ(first.scroll, 0);
  EXPECT_FLOAT_EQ(first.content.height, vh);
  EXPECT_FLOAT_EQ(first.band.y, vh * 0.6f + 225);
  // Higher up: scrolled so that the node stands 0.4 VH above the bottom.
  MapLayout::Extent mid = MapLayout::extent(37, 720, vh, 5000);
  EXPECT_FLOAT_EQ(mid.scroll, 5000 - 576);
}

TEST(MapLayoutTest, TilesStopOneTileAboveTheLastNode) {
  MapLayout::Backdrop b = MapLayout::backdrop(37, 720, 1280, 2100);
  ASSERT_EQ(b.tiles.size(), 3u);  // 640, 2080, 3520; 4960 is more than 1440 above 2100
  EXPECT_FLOAT_EQ(b.tiles[2].pos.y, 640 + 2 * 1440);
  EXPECT_EQ(b.decorations.size(), 4u);
  EXPECT_EQ(MapLayout::backdrop(400, 720, 1280, 1e9f).tiles.size(), 40u);
}

TEST(MapLayoutTest, RatingPromptLevels) {
  for (int l : {6, 15, 25, 35, 395}) EXPECT_TRUE(MapLayout::asksForRating(l)) << l;
  for (int l : {1, 5, 10, 16, 20, 26}) EXPECT_FALSE(MapLayout::asksForRating(l)) << l;
}

}  // namespace
}  // namespace hexpop
