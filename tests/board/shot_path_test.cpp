#include "board/shot_path.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hexpop {
namespace {

using board::AimLine;
using board::layAimLine;

constexpr double kDeg = 3.14159265358979323846 / 180;

hx::Vec2 atAngle(double degrees) { return {float(std::sin(degrees * kDeg)), float(std::cos(degrees * kDeg))}; }

TEST(AimAngle, LimitsAtSeventyFiveDegrees) {
  struct Case {
    double degrees;
    bool allowed;
  };
  const Case cases[] = {{0, true}, {75, true}, {-75, true}, {75.1, false}, {-75.1, false}, {120, false}, {180, false}};
  for (const Case& c : cases) {
    EXPECT_NEAR(board::aimAngle(atAngle(c.degrees)), c.degrees, 1e-3) << c.degrees;
    EXPECT_EQ(board::isAimAllowed(atAngle(c.degrees)), c.allowed) << c.degrees;
  }
  EXPECT_EQ(board::aimAngle({0, 0}), 0);  // no aim: the cannon stands straight
  EXPECT_GT(board::aimAngle({1, 1}), 0);  // right of straight up is positive
}

// Nothing on the board; the ceiling is the only thing a dot can touch.
auto ceilingAt(float y) {
  return [y](hx::Vec2 p) { return p.y > y; };
}

TEST(AimLine, StraightUpStopsAtTheFirstDotThatTouches) {
  AimLine line = layAimLine({360, 261}, {0, 1}, false, false, ceilingAt(700));
  // Dot i is 35 i + 10 above the origin: the first above 700 is dot 13 (726).
  ASSERT_EQ(line.dots.size(), 14u);
  EXPECT_FLOAT_EQ(line.dots.back().y, 261 + 35 * 13 + 10);
  ASSERT_EQ(line.path.size(), 1u);
  EXPECT_EQ(line.path[0], line.dots.back());
  EXPECT_TRUE(line.stopped);
}

TEST(AimLine, WithoutTheLongLineItEndsOnTheThirdDotFromTheWall) {
  // From x = 200 at 60° to the left, dot 4 is at x ≈ 70 and dot 5 the first past the wall.
  const hx::Vec2 origin(200, 261), axis = atAngle(-60);
  AimLine line = layAimLine(origin, axis, false, false, ceilingAt(1100));
  ASSERT_EQ(line.dots.size(), 8u);  // dots 0..7; dot 7 is the stop point
  ASSERT_EQ(line.path.size(), 2u);
  const hx::Vec2 d5 = origin + axis * (35 * 5 + 10);
  EXPECT_FLOAT_EQ(line.path[0].x, 45);
  EXPECT_NEAR(line.path[0].y, d5.y - (45 - d5.x) * std::abs(axis.y / axis.x), 1e-3);
  for (int i = 5; i < 8; ++i) {
    const hx::Vec2 straight = origin + axis * (35.0f * float(i) + 10);
    EXPECT_NEAR(line.dots[i].x, 90 - straight.x, 1e-3) << i;  // mirrored at x = 45
    EXPECT_FLOAT_EQ(line.dots[i].y, straight.y) << i;
  }
  EXPECT_EQ(line.path[1], line.dots[7]);
  EXPECT_TRUE(line.stopped);

  // A ball touched before the budget runs out ends the line there instead.
  AimLine early = layAimLine(origin, axis, false, false, [](hx::Vec2 p) { return p.x < 60 && p.y > 340; });
  EXPECT_EQ(early.dots.size(), 6u);  // dot 5, just off the wall
}

TEST(AimLine, TheLongLineBouncesFromWallToWallUntilItTouches) {
  const hx::Vec2 origin(200, 261), axis = atAngle(-60);
  AimLine line = layAimLine(origin, axis, true, false, ceilingAt(1100));
  // 48 dots reach y 1100; on the way the line crosses 155 + 630 + 630 units sideways: three walls.
  ASSERT_EQ(line.path.size(), 4u);
  EXPECT_FLOAT_EQ(line.path[0].x, 45);
  EXPECT_FLOAT_EQ(line.path[1].x, 675);
  EXPECT_FLOAT_EQ(line.path[2].x, 45);
  for (int i = 1; i < 4; ++i) EXPECT_GT(line.path[i].y, line.path[i - 1].y);  // in order, once each
  // Consecutive bounces on a 60° line are 630 wide and 630 ÷ tan 60° high.
  EXPECT_NEAR(line.path[1].y - line.path[0].y, 630 / std::tan(60 * kDeg), 0.05);
  for (const hx::Vec2& d : line.dots) {
    EXPECT_GE(d.x, 45);
    EXPECT_LE(d.x, 675);
  }
  EXPECT_EQ(line.path.back(), line.dots.back());
  EXPECT_GT(line.dots.back().y, 1100);

  // With nothing to touch the 80 dots run out.
  AimLine endless = layAimLine(origin, axis, true, false, [](hx::Vec2) { return false; });
  EXPECT_EQ(endless.dots.size(), 80u);
  EXPECT_FALSE(endless.stopped);
}

TEST(AimLine, ARocketsLineEndsAtTheFirstWallUnreflected) {
  const hx::Vec2 origin(360, 261);
  AimLine wall = layAimLine(origin, atAngle(60), false, true, ceilingAt(1100));
  // 35 i + 10 > 315 ÷ sin 60° first for i = 11: the first dot past x = 675.
  ASSERT_EQ(wall.dots.size(), 12u);
  EXPECT_GT(wall.dots.back().x, 675);
  EXPECT_LE(wall.dots[10].x, 675);
  EXPECT_TRUE(wall.path.empty());
  // The long line changes nothing for a rocket.
  EXPECT_EQ(layAimLine(origin, atAngle(60), true, true, ceilingAt(1100)).dots.size(), 12u);

  AimLine ceiling = layAimLine(origin, atAngle(20), false, true, ceilingAt(500));
  // 261 + cos 20° × (35 i + 10) > 500 first for i = 7, long before the wall.
  EXPECT_EQ(ceiling.dots.size(), 8u);
  EXPECT_TRUE(ceiling.stopped);
}

TEST(FlightStep, TurnsOnlyOutsideTheWalls) {
  struct Case {
    float x;
    float dx;
    float wantDx;
  };
  const Case cases[] = {{44, -0.6f, 0.6f}, {45, -0.6f, -0.6f}, {675, 0.6f, 0.6f}, {676, 0.6f, -0.6f}, {360, 0.6f, 0.6f}};
  for (const Case& c : cases) {
    hx::Vec2 dir(c.dx, 0.8f);
    hx::Vec2 next = board::flightStep({c.x, 500}, dir);
    EXPECT_FLOAT_EQ(dir.x, c.wantDx) << c.x;
    EXPECT_FLOAT_EQ(next.x, c.x + 30 * c.wantDx) << c.x;
    EXPECT_FLOAT_EQ(next.y, 524) << c.x;
  }
}

}  // namespace
}  // namespace hexpop
