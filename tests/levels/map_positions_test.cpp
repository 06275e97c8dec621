// The map's position file against the map's own geometry: node heights are scaled by the screen's
// height ÷ 1280 and the scroll ends at (T − 1)·VH + 0.4·VH with T = L ÷ 10 + 2 (at most 40 tiles),
// where the cloud band begins. The newest node must stand in view, clear of the band and of the top
// bar, for every unlocked level, on the design shape and on a taller phone; neighbours stay at least
// 130 units apart so every segment of the path shows a dot, and every node stays on the meadow
// between the map's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frame/global_parameter.h"
#include "support/profile_fixture.h"

namespace hexpop::testing {
namespace {

constexpr int kLevels = 400;
constexpr double kTopBar = 280;  // the lives, gold and shop buttons along the top
constexpr double kNodeHalf = 60;

class MapPositionsTest : public ProfileTest {};

TEST_F(MapPositionsTest, NewestNodeInViewForEveryUnlockedLevel) {
  profile().fillTollgatePos();
  ASSERT_EQ(profile().getTollgateCount(), size_t(kLevels));
  for (double vh : {1280.0, 1560.0}) {
    for (int unlocked = 1; unlocked <= kLevels; ++unlocked) {
      SCOPED_TRACE("height " + std::to_string(int(vh)) + ", unlocked level " + std::to_string(unlocked));
      const double y = profile().getTollgateConfigByLevel(unlocked, false).pos.y * vh / 1280;
      const int tiles = std::min(unlocked / 10 + 2, 40);
      const double m = std::trunc(std::min(y, (tiles - 1) * vh + 0.4 * vh));
      const double e = std::max(0.0, std::trunc(m - 0.4 * vh));
      const double band = unlocked < kLevels ? vh * 0.6 + m : vh * tiles;  // content y where clouds begin
      const double onScreen = y - e;
      EXPECT_GE(onScreen, kNodeHalf) << "under the bottom edge";
      EXPECT_LE(onScreen, vh - kTopBar) << "under the top bar";
      EXPECT_LE(y + kNodeHalf, band) << "under the cloud band";
    }
  }
}

TEST_F(MapPositionsTest, PathSegmentsShowDotsAndNodesStayOnTheMap) {
  profile().fillTollgatePos();
  ASSERT_EQ(profile().getTollgateCount(), size_t(kLevels));
  for (int level = 1; level <= kLevels; ++level) {
    const hx::Vec2 p = profile().getTollgateConfigByLevel(level, false).pos;
    EXPECT_GE(p.x, 100) << "level " << level;
    EXPECT_LE(p.x, 620) << "level " << level;
    if (level == 1) continue;
    const hx::Vec2 q = profile().getTollgateConfigByLevel(level - 1, false).pos;
    EXPECT_GT(p.y, q.y) << "level " << level << " should stand above the one before";
    EXPECT_GE(p.distance(q), 130) << "levels " << level - 1 << " and " << level;
  }
}

}  // namespace
}  // namespace hexpop::testing
