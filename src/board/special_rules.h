#pragma once
// The special kinds: what the bomb, the water dragon and the lightning ball clear (and how they set
// each other off), the colour bubble's groups, the rocket's burn frame by frame, and the neighbour
// tests of a landed shot (game-over ball, hedgehog, row changers). Plain functions over the board's
// kinds: `kindAt(row, column)` answers the kind of the ball in a cell, or kEmpty. GameManager applies
// the results to its balls and plays the effects.
//
// Clear lists here are drawn exactly as the areas reach: an area may name a cell twice and may name
// empty cells. Every entry counts for the score; clearing an empty or already cleared cell does
// nothing.
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "board/clear_rules.h"
#include "board/grid.h"
#include "board/match_rules.h"
#include "engine/core/geometry.h"

namespace hexpop::board {

// The kinds whose ball clears an area of its own when it goes off.
constexpr bool hasArea(int kind) {
  return kind == BC_BOMB || kind == BC_SKASA || kind == BC_LIGHTING;
}
constexpr bool isRowChanger(int kind) { return kind >= BC_ROW_0 && kind <= BC_ROW_5; }
// The colour a row changer turns its row to.
constexpr int rowChangerColour(int kind) { return kind - BC_ROW_0; }

using KindAt = std::function<int(int row, int column)>;
// A board ball's current removal wave (`removeIndex`).
using RemoveIndexAt = std::function<int(int row, int column)>;

// One special ball going off: its sound and animation play at its ball.
struct SpecialGoOff {
  int kind;
  int row;
  int column;
  bool operator==(const SpecialGoOff&) const = default;
};

// The areas of the specials that go off together (one landing's or one rocket frame's). Besides
// the lists it builds, it keeps what the areas do to the balls: the removal waves they raise (a
// ball's wave only grows; a chained special clears its area from its raised wave), the highest
// wave reached, and the specials that went off, in the order their effects play (a special after
// the ones its area set off, since each area is worked out before its own effect starts).
class SpecialAreas {
 public:
  // Without removeIndexAt every ball starts at wave 0, as a freshly placed board is.
  explicit SpecialAreas(KindAt kindAt, RemoveIndexAt removeIndexAt = nullptr);

  // A ball of `kind` at (row, column) with removal wave `level` going off: for kinds 10, 13 and 14
  // appends its area to list, records it as gone off and returns true; otherwise does nothing.
  bool collideArea(int kind, int row, int column, int level, std::vector<RowCol>& list);

  // The bomb: its own cell at level 0, then every ball within two rings, ring 1 and ring 2 in that
  // order (level + 1, level + 2), each once; empty cells are left out.
  void bombArea(int row, int column, int level, std::vector<RowCol>& list);
  // The water dragon: its own cell, then the zig-zag column of up to six cells above it up to row 0
  // (level + k in the k-th row up); a cell holding a plain ball is named twice, an empty one once.
  void dragonArea(int row, int column, int level, std::vector<RowCol>& list);
  // The lightning: its whole row; left of it in waves moving away (level + distance), right of it
  // with level − 1 (at once); a cell holding a plain ball is named twice, an empty one once, its own
  // cell once. Meeting itself in its row does not set it off again.
  void lightningArea(int row, int column, int level, std::vector<RowCol>& list);

  // The kind in a cell; kEmpty also for a cell outside the grid.
  int kind(int row, int column) const;
  // A ball's removal wave as the areas have left it.
  int removeIndex(int row, int column) const;
  // Every wave raise in the order made, as (row, column, wave): setRemoveIndex(wave) on each ball.
  const std::vector<RowCol>& raises() const { return raises_; }
  // The highest wave raised to, −1 when none: clearBubbleMaxIndex := max(clearBubbleMaxIndex, this).
  int maxLevel() const { return maxLevel_; }
  const std::vector<SpecialGoOff>& goneOff() const { return goneOff_; }

 private:
  void raise(int row, int column, int level);
  // A ball the area reached: when it is a special with an area, that area goes off (true).
  bool chain(int row, int column, std::vector<RowCol>& list);

  KindAt kindAt_;
  RemoveIndexAt removeIndexAt_;
  std::vector<RowCol> raises_;
  std::map<std::pair<int, int>, int> waves_;  // (row, column) → wave after the raises
  std::vector<SpecialGoOff> goneOff_;
  int maxLevel_ = -1;
};

// --- colour bubble -------------------------------------------------------------------------------

// The kinds of the balls around (row, column), each once, in neighbour order.
std::vector<int> touchingKinds(const KindAt& kindAt, int row, int column);
// The colour bubble's clear list: for each touching kind in that order, the whole group of that kind
// around the colour bubble, whatever its size, the colour bubble's cell heading every group. `ball`
// carries the colour bubble's removal wave as its level.
std::vector<RowCol> colourBubbleClearList(const KindAt& kindAt, RowCol ball);

// --- neighbour tests of a landed shot --------------------------------------------------------------

// Whether a neighbour of (row, column) holds a ball of kind.
bool touchesKind(const KindAt& kindAt, int row, int column, int kind);
// The first neighbour, in neighbour order, holding a ball whose kind is within low..high.
std::optional<RowCol> firstTouchingInRange(const KindAt& kindAt, int row, int column, int low, int high);
// A shot next to a game-over ball loses the level before anything else of its landing happens.
inline bool touchesGameOver(const KindAt& kindAt, int row, int column) {
  return touchesKind(kindAt, row, column, BC_OVER);
}
// A shot that cleared nothing next to a hedgehog is destroyed and leaves no ball.
inline bool stabbedByHedgehog(const KindAt& kindAt, int row, int column, bool cleared) {
  return !cleared && touchesKind(kindAt, row, column, BC_HEDGEHOG);
}

// A row changer touched by a landed shot: the changer and every ball of its row take its colour.
struct RowChange {
  RowCol changer;             // level 0
  int kind;                   // the colour they all become
  std::vector<RowCol> cells;  // every ball of the changer's row, columns ascending, level 0
};
std::optional<RowChange> rowChangeAround(const KindAt& kindAt, int row, int column);

// --- rocket ------------------------------------------------------------------------------------------

constexpr double kRocketReach = 70;  // a ball whose centre is nearer than this is met
constexpr int kRocketRows = 9;       // rows it burns above the first row it meets

// A rocket's flight so far; at rest (−1, −1, 0) between flights.
struct RocketState {
  int stopRow = -1;  // rows above this one stop it; −1 until it meets its first ball
  int row = -1;      // the last row examined
  int burnNum = 0;   // balls met and burnt
};

// What one frame of the rocket does.
struct RocketFrame {
  std::vector<RowCol> burn;  // to clear in order with a shared pirate counter, thawing no ice
  bool finish = false;       // the flight ends after this frame's burn
};

// One frame of a rocket that has just moved to the board point p: it leaves at the ceiling or a
// side wall; entering a new row, it meets that row's balls in column order (ball centres at their
// cells), the first ball of the flight fixing the stop row nine rows above; a met ball above the
// stop row ends the flight, any other burns (a special going off with its area) and counts. Areas
// go through `areas`, which also answers the kinds.
RocketFrame rocketFrame(RocketState& state, hx::Vec2 p, int boardTop, SpecialAreas& areas);

// A whole rocket flight from `from` along the unit direction `dir`, 30 units a frame, each frame's
// burn taken off the board before the next.
struct RocketFlight {
  std::vector<RowCol> burnt;  // every frame's burn list, in order
  RocketState last;           // the state when the flight ended (before it goes back to rest)
  bool stoppedByBall = false; // false: it left at the ceiling or a side wall
  hx::Vec2 end;               // where it finished
};
RocketFlight flyRocket(hx::Vec2 from, hx::Vec2 dir, int boardTop, const KindAt& kindAt);

}  // namespace hexpop::board
