/*
 * Traces a shot step by step and lays the dotted aiming line along the result. traceFlight repeats
 * flightStep and records the wall turns; layAimLine joins start, turns and end into a polyline and
 * places dots by distance along it. Rockets skip the trace and get a straight line. Nothing is
 * kept between calls.
 */
#include "board/shot_path.h"

#include <algorithm>
#include <cmath>

#include "board/grid.h"

namespace hexpop::board {

double aimAngle(hx::Vec2 d) {
  if (d.x == 0 && d.y == 0) return 0;
  // Passing x before y measures the angle from straight up: (0, 1) gives 0 and (1, 0) gives about
  // 90.
  return std::atan2(double(d.x), double(d.y)) * 57.29578;
}

hx::Vec2 unitTowards(hx::Vec2 from, hx::Vec2 to) { return (to - from).normalized(); }

ShotTrace traceFlight(hx::Vec2 start, hx::Vec2 dir, const std::function<bool(hx::Vec2)>& stops, int maxSteps) {
  ShotTrace trace;
  hx::Vec2 p = start;
  for (int step = 0; step < maxSteps; ++step) {
    // flightStep flips dir in place, so a changed x is the only sign of a turn.
    const float dx = dir.x;
    const hx::Vec2 next = flightStep(p, dir);
    if (dir.x != dx) trace.turns.push_back(p);
    p = next;
    if (stops(p)) {
      trace.stopped = true;
      break;
    }
  }
  trace.end = p;
  return trace;
}

namespace {

// The rocket's line: straight on, ending at the first dot past a wall or the first that stops.
AimLine layRocketLine(hx::Vec2 start, hx::Vec2 dir, const std::function<bool(hx::Vec2)>& stops, float firstDot) {
  AimLine line;
  for (int i = 0; i < kAimDots; ++i) {
    const hx::Vec2 at = start + dir * (kAimDotSpacing * float(i) + firstDot);
    // Stored before the wall test, so the first dot past the wall is still part of the line.
    line.dots.push_back(at);
    if (at.x < kLeftWall || at.x > kRightWall) break;
    if (stops(at)) {
      line.path.push_back(at);
      line.stopped = true;
      break;
    }
  }
  return line;
}

}  // namespace

AimLine layAimLine(hx::Vec2 start, hx::Vec2 dir, bool longLine, bool rocket, const std::function<bool(hx::Vec2)>& stops,
                   const std::function<hx::Vec2(hx::Vec2)>& landingSpot, float firstDot) {
  if (rocket) return layRocketLine(start, dir, stops, firstDot);
  AimLine line;
  const ShotTrace trace = traceFlight(start, dir, stops);

  // The flight as a polyline, with the distance along it at each corner.
  std::vector<hx::Vec2> corners{start};
  corners.insert(corners.end(), trace.turns.begin(), trace.turns.end());
  corners.push_back(trace.end);
  std::vector<double> at{0};
  for (size_t k = 1; k < corners.size(); ++k) at.push_back(at.back() + double(corners[k - 1].distance(corners[k])));
  const double total = at.back();
  // Without a turn this lies beyond the flight's end, so no dot is ever counted as past a wall.
  const double firstTurn = corners.size() > 2 ? at[1] : total + 1;
  const hx::Vec2 end = trace.stopped && landingSpot ? landingSpot(trace.end) : trace.end;

  int pastWall = 0;  // dots counted from the first one past the first turn
  size_t segment = 0;
  double reached = 0;       // the distance along the flight of the last spaced dot
  bool reachedEnd = false;  // the spaced dots got to where the flight ends
  for (int i = 0; i < kAimDots; ++i) {
    const double s = double(kAimDotSpacing) * i + firstDot;
    if (s >= total) {
      reachedEnd = true;
      break;
    }
    while (segment + 2 < corners.size() && s > at[segment + 1]) ++segment;
    // The floor avoids dividing by zero on a segment of no length.
    const double t = (s - at[segment]) / std::max(at[segment + 1] - at[segment], 1e-9);
    const hx::Vec2 dot = corners[segment] + (corners[segment + 1] - corners[segment]) * float(t);
    if (trace.stopped && s > total - kAimDotSpacing && double(dot.distance(end)) < kAimDotSpacing / 2) {
      reachedEnd = true;
      break;
    }
    line.dots.push_back(dot);
    reached = s;
    // With a turn at 300 units, the dots at 325, 360 and 395 are counted and the one at 395 ends
    // the line.
    if (!longLine && s > firstTurn && ++pastWall == kAimStopBudget) {
      line.stopped = true;
      break;
    }
  }
  const bool toLanding = reachedEnd && trace.stopped && !line.stopped;
  // A corner the dots never got past stays out of the path, unless the line runs on to the
  // landing.
  for (size_t k = 1; k + 1 < corners.size(); ++k)
    if (toLanding || at[k] < reached) line.path.push_back(corners[k]);
  if (toLanding) {
    if (int(line.dots.size()) == kAimDots) line.dots.pop_back();
    line.dots.push_back(end);
    line.stopped = true;
  }
  if (line.stopped) line.path.push_back(line.dots.back());
  return line;
}

hx::Vec2 flightStep(hx::Vec2 p, hx::Vec2& dir) {
  // The test uses the position before the move, so a ball shows past the wall for one step: from x
  // 665 with dir.x 0.5 it goes to 680, then back to 665.
  if (p.x < kLeftWall || p.x > kRightWall) dir.x = -dir.x;
  return p + dir * kFlightStep;
}

}  // namespace hexpop::board
