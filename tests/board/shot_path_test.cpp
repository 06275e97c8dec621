#include "board/shot_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

// Nothing on the board; the ceiling is the only thing a shot can meet.
auto ceilingAt(float y) {
  return [y](hx::Vec2 p) { return p.y > y; };
}

TEST(TraceFlight, StepsAsTheFlightDoesAndNotesEachTurn) {
  const hx::Vec2 start(200, 261), dir = atAngle(-60);
  board::ShotTrace trace = board::traceFlight(start, dir, ceilingAt(1100));
  // The same flight, step by step.
  hx::Vec2 p = start, d = dir;
  std::vector<hx::Vec2> turns;
  do {
    const float dx = d.x;
    const hx::Vec2 next = board::flightStep(p, d);
    if (d.x != dx) turns.push_back(p);
    p = next;
  } while (p.y <= 1100);
  EXPECT_TRUE(trace.stopped);
  EXPECT_EQ(trace.end, p);
  ASSERT_EQ(trace.turns, turns);
  ASSERT_EQ(turns.size(), 2u);  // at the left wall, then the right one, on the way up
  EXPECT_LT(turns[0].x, 45);   // the ball turns once it is past the wall line, not on it
  EXPECT_GT(turns[1].x, 675);

  // A shot that never meets anything gives up after its steps.
  board::ShotTrace lost = board::traceFlight(start, {0, -1}, ceilingAt(1100), 50);
  EXPECT_FALSE(lost.stopped);
  EXPECT_FLOAT_EQ(lost.end.y, 261 - 50 * 30);
}

TEST(AimLine, StraightUpEndsOnTheLandingSpot) {
  const hx::Vec2 start(360, 261);
  // The stop is the first step above 700 (711); the landing spot stands in for the snapped cell.
  auto spot = [](hx::Vec2 p) { return hx::Vec2(p.x + 5, 705); };
  AimLine line = layAimLine(start, {0, 1}, false, false, ceilingAt(700), spot);
  // Dot i lies 35 i + 10 above the start; dot 12 (691) is closer to the spot than half the spacing
  // and gives way to it.
  ASSERT_EQ(line.dots.size(), 13u);
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(line.dots[size_t(i)].y, 261 + 35.0f * float(i) + 10) << i;
  EXPECT_EQ(line.dots.back(), hx::Vec2(365, 705));
  ASSERT_EQ(line.path.size(), 1u);
  EXPECT_EQ(line.path[0], line.dots.back());
  EXPECT_TRUE(line.stopped);

  // Without a landing spot the line ends on the stop point itself; firstDot moves every dot.
  AimLine bare = layAimLine(start, {0, 1}, false, false, ceilingAt(700), nullptr, 36);
  EXPECT_FLOAT_EQ(bare.dots[0].y, 261 + 36);
  EXPECT_FLOAT_EQ(bare.dots.back().y, 261 + 15 * 30);
}

TEST(AimLine, WithoutTheLongLineItEndsOnTheThirdDotPastTheTurn) {
  const hx::Vec2 start(200, 261), dir = atAngle(-60);
  const board::ShotTrace trace = board::traceFlight(start, dir, ceilingAt(1100));
  const double toTurn = start.distance(trace.turns[0]);
  int crossing = 0;
  while (35.0 * crossing + 10 <= toTurn) ++crossing;
  AimLine line = layAimLine(start, dir, false, false, ceilingAt(1100));
  ASSERT_EQ(line.dots.size(), size_t(crossing + 3));
  ASSERT_EQ(line.path.size(), 2u);
  EXPECT_EQ(line.path[0], trace.turns[0]);
  EXPECT_EQ(line.path[1], line.dots.back());
  EXPECT_TRUE(line.stopped);
  // Past the turn the dots run back along the turned direction.
  for (int i = crossing; i < crossing + 3; ++i) {
    const hx::Vec2 d = line.dots[size_t(i)];
    const float along = float(35.0 * i + 10 - toTurn);
    EXPECT_NEAR(d.x, trace.turns[0].x - dir.x * along, 1e-3) << i;
    EXPECT_NEAR(d.y, trace.turns[0].y + dir.y * along, 1e-3) << i;
  }

  // A shot that stops before the budget runs out ends the line there instead.
  auto low = [](hx::Vec2 p) { return p.x < 60 && p.y > 340; };
  AimLine early = layAimLine(start, dir, false, false, low);
  const board::ShotTrace stop = board::traceFlight(start, dir, low);
  EXPECT_EQ(early.dots.back(), stop.end);
  EXPECT_TRUE(early.stopped);
}

TEST(AimLine, TheLongLineTurnsAtEveryWallAndEndsWhereTheShotStops) {
  const hx::Vec2 start(200, 261), dir = atAngle(-60);
  const board::ShotTrace trace = board::traceFlight(start, dir, ceilingAt(1100));
  AimLine line = layAimLine(start, dir, true, false, ceilingAt(1100));
  ASSERT_EQ(line.path.size(), trace.turns.size() + 1);
  for (size_t i = 0; i < trace.turns.size(); ++i) EXPECT_EQ(line.path[i], trace.turns[i]) << i;
  EXPECT_EQ(line.dots.back(), trace.end);
  EXPECT_EQ(line.path.back(), trace.end);
  // The spaced dots keep 35 units along the flight.
  for (size_t i = 1; i + 1 < line.dots.size(); ++i)
    EXPECT_LE(line.dots[i].distance(line.dots[i - 1]), 35.001f) << i;

  // With nothing to meet the 80 dots run out.
  AimLine endless = layAimLine(start, dir, true, false, [](hx::Vec2) { return false; });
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
