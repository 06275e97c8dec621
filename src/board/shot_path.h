#pragma once
// The path of a shot before and after it is fired: the aim's angle and its limits, the fixed-pace
// flight step, the flight traced ahead, and the dotted aiming line laid along it. Plain functions
// over points; the cannon and the play layer turn them into dots and moves.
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

// The aiming line as laid out for one aim.
struct AimLine {
  std::vector<hx::Vec2> dots;  // the shown dots, from the cannon outward; the rest are hidden
  std::vector<hx::Vec2> path;  // corner points: each wall turn in order, then the stop point
  bool stopped = false;        // the line ended where the shot stops, or at its dot budget
};

// Where a shot goes, flown as the play loop flies it: flightStep after flightStep from start along
// the unit dir until stops(p) answers true for a step's point, at most maxSteps steps.
struct ShotTrace {
  std::vector<hx::Vec2> turns;  // the points where the ball turned at a side wall, in order
  hx::Vec2 end;                 // the point it stopped at (the last step's when it never did)
  bool stopped = false;
};
constexpr int kMaxFlightSteps = 400;  // far more than the longest bouncing way up the screen
ShotTrace traceFlight(hx::Vec2 start, hx::Vec2 dir, const std::function<bool(hx::Vec2)>& stops,
                      int maxSteps = kMaxFlightSteps);

// Lays out the dots of the aiming line for a shot fired from start along the unit dir. All points are
// in the space the flight runs in (the board's). The dots lie 35 units apart along the traced flight
// (traceFlight), the first firstDot from start, so the line turns where the ball turns.
// - Where the shot stops, the line ends: its last dot is landingSpot(stop point), the centre of the
//   cell the ball will take (the stop point itself without landingSpot); a spaced dot closer to it
//   than half the spacing is left out.
// - Without longLine the line ends on the third dot counted from the first one past the first wall
//   turn, unless the shot stops earlier.
// - A rocket neither turns nor lands: its dots run straight and end at the first one past a wall
//   (unreflected, no corner) or the first one stops(p) answers for.
// - The 80 dots (2800 units of line) may run out first: the line ends at its last dot, not stopped.
AimLine layAimLine(hx::Vec2 start, hx::Vec2 dir, bool longLine, bool rocket,
                   const std::function<bool(hx::Vec2)>& stops,
                   const std::function<hx::Vec2(hx::Vec2)>& landingSpot = nullptr, float firstDot = kAimDotStart);

// One frame of a flight: off a side wall (x < 45 or x > 675) the horizontal direction turns
// before the 30-unit move. `dir` is updated in place; the new position is returned.
hx::Vec2 flightStep(hx::Vec2 p, hx::Vec2& dir);

}  // namespace hexpop::board
