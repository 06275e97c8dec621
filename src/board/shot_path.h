#pragma once
// The path of a shot before and after it is fired: the aim's angle and its limits, the dotted aiming
// line with its wall bounces and stop rules, and the fixed-pace flight step. Plain functions over
// screen points; the cannon and the play layer turn them into dots and moves.
#include <functional>
#include <vector>

#include "engine/core/geometry.h"

namespace hexpop::board {

constexpr double kMaxAimAngle = 75;     // degrees either side of straight up
constexpr int kAimDots = 80;
constexpr float kAimDotSpacing = 35;    // along the aim while the line is shown
constexpr float kAimDotStart = 10;      // the first dot's distance from the aiming node
constexpr float kFlightStep = 30;       // design units per frame, whatever the frame time
constexpr int kAimStopBudget = 3;       // without the long line: dots shown from the first wall on

// Signed angle in degrees from straight up to d, positive when d points right; 0 for (0, 0).
double aimAngle(hx::Vec2 d);
// Whether a shot may go along d: its angle within ±75°. The angle's degree factor and float
// directions put an aim of exactly 75° a hair above it; a thousandth of a degree keeps it valid.
inline bool isAimAllowed(hx::Vec2 d) {
  constexpr double kSlack = 1e-3;
  double a = aimAngle(d);
  return a <= kMaxAimAngle + kSlack && a >= -kMaxAimAngle - kSlack;
}
// The unit vector from `from` to `to`; (0, 0) when they coincide.
hx::Vec2 unitTowards(hx::Vec2 from, hx::Vec2 to);

// The aiming line as laid out for one aim, in screen space.
struct AimLine {
  std::vector<hx::Vec2> dots;  // the shown dots, from the cannon outward; the rest are hidden
  std::vector<hx::Vec2> path;  // corner points: each wall bounce in order, then the stop point
  bool stopped = false;        // the line ended at a ball, the ceiling or its dot budget
};

// Lays out the dots at origin + axis × (35 i + 10), i = 0..79, mirrored at the side walls x = 45
// and x = 675. `axis` is the aim's unit direction on screen. Without longLine the line ends on the
// third dot counted from the first one past a wall; a rocket's line ends at the first dot past a
// wall, unreflected. `hits(p)` answers whether the screen point p touches a ball or the ceiling;
// the first dot that does is the last one shown and becomes the stop point.
AimLine layAimLine(hx::Vec2 origin, hx::Vec2 axis, bool longLine, bool rocket,
                   const std::function<bool(hx::Vec2)>& hits);

// One frame of a flight: off a side wall (x < 45 or x > 675) the horizontal direction turns
// before the 30-unit move. `dir` is updated in place; the new position is returned.
hx::Vec2 flightStep(hx::Vec2 p, hx::Vec2& dir);

}  // namespace hexpop::board
