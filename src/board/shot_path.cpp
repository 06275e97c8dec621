#include "board/shot_path.h"

#include <cmath>

#include "board/grid.h"

namespace hexpop::board {

double aimAngle(hx::Vec2 d) {
  if (d.x == 0 && d.y == 0) return 0;
  return std::atan2(double(d.x), double(d.y)) * 57.29578;
}

hx::Vec2 unitTowards(hx::Vec2 from, hx::Vec2 to) { return (to - from).normalized(); }

AimLine layAimLine(hx::Vec2 origin, hx::Vec2 axis, bool longLine, bool rocket,
                   const std::function<bool(hx::Vec2)>& hits) {
  AimLine line;
  // Only the slope matters for where a straight line met the wall; a vertical aim never gets there.
  const double slope = axis.x != 0 ? std::abs(double(axis.y) / double(axis.x)) : 0;
  enum class Wall { None, Left, Right } wall = Wall::None;
  int budget = kAimStopBudget;
  size_t bouncesRecorded = 0;  // each wall crossing is a corner of the path once, not once per dot

  for (int i = 0; i < kAimDots && !line.stopped; ++i) {
    if (wall != Wall::None && rocket) break;  // a rocket does not bounce: its line ends at the wall
    hx::Vec2 at = origin + axis * (kAimDotSpacing * float(i) + kAimDotStart);
    double x = at.x, y = at.y;
    size_t bounces = 0;
    for (;;) {
      if (x < kLeftWall) {
        if (rocket) {
          wall = Wall::Left;
          break;
        }
        if (bounces++ >= bouncesRecorded) {
          line.path.push_back({kLeftWall, float(y - std::abs((kLeftWall - x) * slope))});
          ++bouncesRecorded;
        }
        x = 2.0 * kLeftWall - x;
        wall = Wall::Left;
      }
      if (x > kRightWall) {
        if (rocket) {
          wall = Wall::Right;
          break;
        }
        if (bounces++ >= bouncesRecorded) {
          line.path.push_back({kRightWall, float(y - std::abs((kRightWall - x) * slope))});
          ++bouncesRecorded;
        }
        x = 2.0 * kRightWall - x;
        wall = Wall::Right;
      }
      if (!longLine && wall != Wall::None) {
        if (budget == 1) {
          line.path.push_back({float(x), float(y)});
          line.stopped = true;
          budget = 0;
          break;
        }
        --budget;
      }
      if (x >= kLeftWall && x <= kRightWall) {
        if (hits({float(x), float(y)})) {
          line.path.push_back({float(x), float(y)});
          line.stopped = true;
        }
        break;
      }
    }
    line.dots.push_back({float(x), float(y)});
  }
  return line;
}

hx::Vec2 flightStep(hx::Vec2 p, hx::Vec2& dir) {
  if (p.x < kLeftWall || p.x > kRightWall) dir.x = -dir.x;
  return p + dir * kFlightStep;
}

}  // namespace hexpop::board
