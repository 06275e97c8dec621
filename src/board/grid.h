#pragma once
// Geometry of the hexagonal board: where cells lie, which cells touch, where a ball snaps to, how
// far the board scrolls. Plain functions over board data; GameManager turns the results into nodes.
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/geometry.h"
#include "frame/grid_rules.h"

namespace hexpop {

// One board cell and, in a ring-by-ring search, its ring number (a ball's removal wave).
struct RowCol {
  int row = 0;
  int column = 0;
  int level = 0;
  bool operator==(const RowCol&) const = default;
};

// Appends the valid neighbours of (row, column), each with level + 1; nothing for an invalid cell.
// The vector is not cleared, so calls accumulate.
void GetAround(int row, int column, std::vector<RowCol>& cells, int level);

namespace board {

// sin 60° as the board has always computed it (π taken as 3.14); positions, snap and scroll use it.
constexpr double kSin60 = 0.8657598394923444;
constexpr double kRowPitch = 70 * kSin60;  // 60.60318876446411
constexpr float kLeftWall = 45;
constexpr float kRightWall = 675;
constexpr double kFlightRadius = 64.75;
constexpr double kAimRadiusInFlight = 70;  // while a shot flies (gameState 1)
constexpr double kAimRadius = 66.5;

// Centre of cell (row, column) in the board's space, under a ceiling reference of boardTop.
hx::Vec2 cellPosition(int row, int column, int boardTop);
// y above which a point touches the ceiling.
inline double ceilingY(int boardTop) { return boardTop - 35.0; }
inline bool isCollisionWithBorder(hx::Vec2 p) { return p.x > kRightWall || p.x < kLeftWall; }
inline bool isCollisionWithBubble(hx::Vec2 p1, double r1, hx::Vec2 p2, double r2) {
  double dx = double(p1.x) - double(p2.x), dy = double(p1.y) - double(p2.y);
  return dx * dx + dy * dy < (r1 + r2) * (r1 + r2);
}
// Whether p is strictly closer than radius to centre (squared, in double precision).
inline bool withinRadius(hx::Vec2 p, hx::Vec2 centre, double radius) {
  double dx = double(p.x) - double(centre.x), dy = double(p.y) - double(centre.y);
  return dx * dx + dy * dy < radius * radius;
}
// The hit radius of the hit test.
inline double hitRadius(bool inFlight, int gameState) {
  return inFlight ? kFlightRadius : (gameState == 1 ? kAimRadiusInFlight : kAimRadius);
}

// The cell the point (x, y) rounds to, column clamped to the row.
RowCol nearestCell(double x, double y, int boardTop);

// The snap of a landed ball at (x, y): its nearest cell, or when that is taken, the lower neighbour on
// the shot's side of the ball there. When that cell is taken as well, the other lower neighbour, and
// then the free cell of that row nearest to the shot; a stored ball is never overwritten. `occupied`
// answers whether a cell holds a ball.
RowCol snapCell(double x, double y, int boardTop, const std::function<bool(int, int)>& occupied);

// The board's scroll after a change: the scroll row that keeps the lowest occupied row in view, or
// the current one when the board need not move (lowest row below 9 and not scrolled).
struct ScrollStep {
  int newScrollRow;
  int delta;        // rows to move up (negative: down)
  double seconds;   // |delta| × 0.12
  bool moves;       // false: the board stays put and settles at once
};
ScrollStep scrollFor(int lowestRow, int scrollRow);

}  // namespace board
}  // namespace hexpop
