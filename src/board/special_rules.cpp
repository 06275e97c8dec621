/*
 * Works out which cells special balls clear, which groups a colour bubble takes, which row gets
 * recoloured and what a rocket burns. collideArea picks an area method, and that method calls
 * chain on the balls it reaches, which leads back to collideArea when such a ball has an area too.
 * Cells already named in the shared list are skipped, which ends this recursion. Waves, raises and
 * gone-off balls build up in the SpecialAreas object across calls.
 */
#include "board/special_rules.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace hexpop::board {

SpecialAreas::SpecialAreas(KindAt kindAt, RemoveIndexAt removeIndexAt)
    : kindAt_(std::move(kindAt)), removeIndexAt_(std::move(removeIndexAt)) {}

int SpecialAreas::kind(int row, int column) const {
  // The dragon's column can step past the end of an odd row; such a cell never holds a ball.
  if (!isValidCell(row, column) || !kindAt_) return kEmpty;
  return kindAt_(row, column);
}

// A wave raised by this object wins over the one from removeIndexAt_, so a chained ball starts
// from the wave it was just given. Without either the wave is 0.
int SpecialAreas::removeIndex(int row, int column) const {
  auto it = waves_.find({row, column});
  if (it != waves_.end()) return it->second;
  return removeIndexAt_ ? removeIndexAt_(row, column) : 0;
}

// raises_ logs each request in order, while waves_ keeps the highest: a ball at wave 4 raised to 2
// stays at 4, yet the 2 is logged.
void SpecialAreas::raise(int row, int column, int level) {
  raises_.push_back({row, column, level});
  int now = removeIndex(row, column);
  waves_[{row, column}] = std::max(now, level);
  maxLevel_ = std::max(maxLevel_, level);
}

// Call raise first, since the wave read here becomes the starting level of the next area. On false
// nothing was listed, and the caller must add the ball itself.
bool SpecialAreas::chain(int row, int column, std::vector<RowCol>& list) {
  int k = kind(row, column);
  return hasArea(k) && collideArea(k, row, column, removeIndex(row, column), list);
}

bool SpecialAreas::collideArea(int kind, int row, int column, int level, std::vector<RowCol>& list) {
  switch (kind) {
    case BC_BOMB:
      bombArea(row, column, level, list);
      break;
    case BC_SKASA:
      dragonArea(row, column, level, list);
      break;
    case BC_LIGHTING:
      lightningArea(row, column, level, list);
      break;
    default:
      return false;
  }
  // Recorded after the area has run, so a ball set off within it comes earlier in goneOff_ than
  // the ball that triggered it.
  goneOff_.push_back({kind, row, column});
  return true;
}

void SpecialAreas::bombArea(int row, int column, int level, std::vector<RowCol>& list) {
  if (!isValidCell(row, column)) return;
  list.push_back({row, column, 0});
  // Ring 2 is every neighbour of every ring-1 cell, so it repeats cells and holds the bomb again;
  // the first sighting of a cell decides its wave.
  std::vector<RowCol> cells;
  // GetAround adds one per ring: a bomb at level 3 gives its first ring 4 and its second 5.
  GetAround(row, column, cells, level);
  const size_t ring1 = cells.size();
  // The bound is the size before the loop, because cells grows inside it; testing the live size
  // would spread on ring after ring.
  for (size_t i = 0; i < ring1; ++i) GetAround(cells[i].row, cells[i].column, cells, cells[i].level);
  for (const RowCol& e : cells) {
    // Looked up in list on each pass, since a chained area may have added cells meanwhile.
    if (namesCell(list, e.row, e.column) || kind(e.row, e.column) == kEmpty) continue;
    raise(e.row, e.column, e.level);
    if (!chain(e.row, e.column, list)) list.push_back(e);
  }
}

// Climbs up to six rows, stopping at row 0, one wave later per row. From (5, 3) it takes (4, 4),
// (3, 3), (2, 4), (1, 3) and (0, 4), a zigzag around one vertical line.
void SpecialAreas::dragonArea(int row, int column, int level, std::vector<RowCol>& list) {
  if (!isValidCell(row, column)) return;
  list.push_back({row, column, level});
  const bool oddStart = row % 2 != 0;
  for (int k = 1; k <= 6 && row - k >= 0; ++k) {
    // From an odd row every other cell up is the right-hand one of the two above.
    const bool right = oddStart && (row - k + 1) % 2 != 0;
    RowCol cell{row - k, right ? column + 1 : column, level + k};
    if (namesCell(list, cell.row, cell.column)) continue;
    // Listed before the test for a ball, so empty cells are named too, and a ball without an area
    // is named twice. appendNewCells drops such repeats.
    list.push_back(cell);
    if (kind(cell.row, cell.column) == kEmpty) continue;
    raise(cell.row, cell.column, cell.level);
    if (!chain(cell.row, cell.column, list)) list.push_back(cell);
  }
}

// The wave runs from the ball to the left: at column 4 and level 2, columns 4 down to 0 get 2, 3,
// 4, 5 and 6, and the columns to the right get 1.
void SpecialAreas::lightningArea(int row, int column, int level, std::vector<RowCol>& list) {
  if (!isValidCell(row, column)) return;
  for (int i = 0; i < columnsInRow(row); ++i) {
    if (namesCell(list, row, i)) continue;
    // The part right of the ball goes at once: wave level − 1 never lowers a ball's wave.
    RowCol cell{row, i, i <= column ? level + (column - i) : level - 1};
    list.push_back(cell);
    if (kind(row, i) == kEmpty) continue;
    raise(row, i, cell.level);
    // Its own ball is in its row too; it has gone off already and must not go off again.
    if (i == column) continue;
    if (!chain(row, i, list)) list.push_back(cell);
  }
}

// --- colour bubble -------------------------------------------------------------------------------

std::vector<int> touchingKinds(const KindAt& kindAt, int row, int column) {
  std::vector<RowCol> around;
  GetAround(row, column, around, 0);
  std::vector<int> kinds;
  for (const RowCol& n : around) {
    int k = kindAt(n.row, n.column);
    // Listing a kind once keeps colourBubbleClearList from collecting the same group twice.
    if (k != kEmpty && std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
  }
  return kinds;
}

// Ball heads each group, so it appears once per touching kind. Groups of any size count here, as
// clearedGroup is not applied, and with no neighbours the list is empty.
std::vector<RowCol> colourBubbleClearList(const KindAt& kindAt, RowCol ball) {
  std::vector<RowCol> list;
  for (int k : touchingKinds(kindAt, ball.row, ball.column)) {
    std::vector<RowCol> group = findSameGroup(kindAt, ball, k);
    list.insert(list.end(), group.begin(), group.end());
  }
  return list;
}

// --- neighbour tests -----------------------------------------------------------------------------

bool touchesKind(const KindAt& kindAt, int row, int column, int kind) {
  return firstTouchingInRange(kindAt, row, column, kind, kind).has_value();
}

std::optional<RowCol> firstTouchingInRange(const KindAt& kindAt, int row, int column, int low, int high) {
  std::vector<RowCol> around;
  GetAround(row, column, around, 0);
  for (const RowCol& n : around) {
    int k = kindAt(n.row, n.column);
    if (k != kEmpty && k >= low && k <= high) return RowCol{n.row, n.column, 0};
  }
  return std::nullopt;
}

// With several row changers around, the first in GetAround's order decides, the left neighbour
// before the right. The changer's own cell is among the cells returned.
std::optional<RowChange> rowChangeAround(const KindAt& kindAt, int row, int column) {
  std::optional<RowCol> found = firstTouchingInRange(kindAt, row, column, BC_ROW_0, BC_ROW_5);
  if (!found) return std::nullopt;
  RowChange change{*found, rowChangerColour(kindAt(found->row, found->column)), {}};
  for (int c = 0; c < columnsInRow(found->row); ++c)
    if (kindAt(found->row, c) != kEmpty) change.cells.push_back({found->row, c, 0});
  return change;
}

// --- rocket --------------------------------------------------------------------------------------

RocketFrame rocketFrame(RocketState& state, hx::Vec2 p, int boardTop, SpecialAreas& areas) {
  RocketFrame frame;
  if (p.y > ceilingY(boardTop) || p.x < kLeftWall || p.x > kRightWall) {
    frame.finish = true;
    return frame;
  }
  // The same rounding as nearestCell: with boardTop 1000 and y 844, 121 / 60.6 + 0.5 is about 2.5,
  // just under it, so row 2.
  const int r = int((boardTop - std::trunc(double(p.y)) - 35) / kRowPitch + 0.5);
  if (r == state.row) return frame;  // each row is looked at once, on entering it
  state.row = r;
  if (!isValidCell(r, 0)) return frame;
  for (int c = 0; c < columnsInRow(r); ++c) {
    const int k = areas.kind(r, c);
    if (k == kEmpty || !withinRadius(p, cellPosition(r, c, boardTop), kRocketReach)) continue;
    // A negative stopRow means no ball has been hit yet. The first hit fixes it kRocketRows rows
    // higher, at least 0; balls down to that row number burn, and the first one reached beyond it
    // ends the flight.
    if (state.stopRow < 0) state.stopRow = std::max(r - kRocketRows, 0);
    if (r < state.stopRow) {
      frame.finish = true;
      break;
    }
    if (!areas.collideArea(k, r, c, areas.removeIndex(r, c), frame.burn)) frame.burn.push_back({r, c, 0});
    // Counts balls the rocket reaches itself, not those its areas add to burn.
    ++state.burnNum;
  }
  return frame;
}

RocketFlight flyRocket(hx::Vec2 from, hx::Vec2 dir, int boardTop, const KindAt& kindAt) {
  RocketFlight flight;
  std::set<std::pair<int, int>> gone;
  // Hides balls burnt in earlier frames, so they neither burn again nor stop the rocket.
  KindAt left = [&](int r, int c) { return gone.count({r, c}) ? kEmpty : kindAt(r, c); };
  RocketState state;
  hx::Vec2 p = from;
  // Aims point upwards, so a flight always ends; the cap only keeps a bad direction from looping.
  for (int frameNo = 0; frameNo < 100000; ++frameNo) {
    p += dir * 30.0f;
    // Made anew each frame, so waves do not carry over; only state and gone last through the
    // flight.
    SpecialAreas areas(left);
    RocketFrame frame = rocketFrame(state, p, boardTop, areas);
    for (const RowCol& e : frame.burn) {
      flight.burnt.push_back(e);
      gone.insert({e.row, e.column});
    }
    if (frame.finish) {
      // A frame finishes at the border or at a ball, so repeating the border test tells which it
      // was.
      flight.stoppedByBall = !(p.y > ceilingY(boardTop) || p.x < kLeftWall || p.x > kRightWall);
      break;
    }
  }
  flight.last = state;
  flight.end = p;
  return flight;
}

}  // namespace hexpop::board
