/*
 * Checks that the corners, edge middles and centre of the visible area are worked out from the
 * current view at each query, by changing the view between queries and comparing against a
 * rectangle 720 wide.
 */
#include "frame/visible_rect.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/director.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

class VisibleRectTest : public testing::ProfileTest {
 protected:
  void TearDown() override {
    hx::Director::getInstance()->setView(nullptr);
    // The director is shared by the tests of this process, so the usual design size is put back.
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    ProfileTest::TearDown();
  }
};

TEST_F(VisibleRectTest, AnchorsFollowTheViewAtEveryQuery) {
  struct Case {
    hx::Size frame;
    // Frame height divided by the scale, which is frame width / 720: for 1080 x 2340 the scale is
    // 1.5 and 2340 / 1.5 = 1560.
    float height;  // visible design height at the fixed width of 720
  };
  // Asked one after another without a lazyInit between: a stale rectangle would show here.
  const Case cases[] = {{{1080, 2340}, 1560}, {{1080, 1920}, 1280}, {{720, 1280}, 1280}};
  for (const auto& c : cases) {
    auto* director = hx::Director::getInstance();
    director->setView(std::make_unique<hx::PlainView>("t", c.frame));
    director->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    const float h = c.height;
    SCOPED_TRACE(h);
    EXPECT_EQ(VisibleRect::getVisibleRect(), hx::Rect(0, 0, 720, h));
    EXPECT_EQ(VisibleRect::top(), hx::Vec2(360, h));
    EXPECT_EQ(VisibleRect::bottom(), hx::Vec2(360, 0));
    EXPECT_EQ(VisibleRect::left(), hx::Vec2(0, h / 2));
    EXPECT_EQ(VisibleRect::right(), hx::Vec2(720, h / 2));
    EXPECT_EQ(VisibleRect::center(), hx::Vec2(360, h / 2));
    EXPECT_EQ(VisibleRect::leftTop(), hx::Vec2(0, h));
    EXPECT_EQ(VisibleRect::rightTop(), hx::Vec2(720, h));
    EXPECT_EQ(VisibleRect::leftBottom(), hx::Vec2(0, 0));
    EXPECT_EQ(VisibleRect::rightBottom(), hx::Vec2(720, 0));
  }
}

}  // namespace
}  // namespace hexpop
