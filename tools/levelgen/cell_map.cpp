/*
 * Treats a level's ball map as a graph of touching cells. The neighbour rule turns one cell into
 * its grid neighbours, the walk from row 0 uses it to find each ball with a chain of touching
 * balls up to the ceiling, and the pruning step erases whatever that walk did not reach. Colour
 * codes play no part here; only occupied cells count. No state is kept between calls.
 */
#include "cell_map.h"

#include <cstddef>
#include <set>

namespace levelgen {

// Works out grid positions only, without asking whether a ball is there, so callers must look each
// result up in their own map. The order of the result is fixed: same row first, then the rows
// above and below.
std::vector<Cell> neighbours(Cell cell) {
  const auto [r, c] = cell;
  // Odd rows sit half a ball to the right, so besides its own column a cell touches column c - 1
  // in the adjoining rows when its row is even, and c + 1 when it is odd. For (2, 3) the centre x
  // is 255, and (1, 2) and (1, 3) lie at 220 and 290, 35 to either side. Swapping the two cases
  // would link balls that do not touch.
  const int side = r % 2 == 0 ? c - 1 : c + 1;
  const Cell candidates[] = {{r, c - 1}, {r, c + 1}, {r - 1, c}, {r + 1, c}, {r - 1, side}, {r + 1, side}};
  std::vector<Cell> out;
  // The column limit is that of the neighbour's own row, since rows alternate between 10 and 9
  // cells. From (1, 8) the candidate (1, 9) is dropped but (0, 9) and (2, 9) stay, which leaves
  // five; the corner (0, 0) keeps just (0, 1) and (1, 0). Rows have no lower limit, so a cell
  // below the last occupied row can be returned.
  for (const Cell& n : candidates)
    if (n.first >= 0 && n.second >= 0 && n.second < columnsInRow(n.first)) out.push_back(n);
  return out;
}

// A breadth-first walk that starts from all the balls in row 0 at once. The result holds each
// attached ball once, row 0 first in column order and then by growing distance from it, so it is
// not sorted by cell. A map with nothing in row 0 gives an empty result.
std::vector<Cell> attachedCells(const CellMap& cells) {
  std::set<Cell> seen;
  std::vector<Cell> walk;
  // The second value from insert is true just for a new cell, so one call both tests and marks it.
  // Marking a cell as it is queued, not as it is visited, keeps a ball reached from two sides from
  // being queued twice.
  for (const auto& [cell, code] : cells)
    if (cell.first == 0 && seen.insert(cell).second) walk.push_back(cell);
  // The vector is both queue and result, and it grows while it is being read. The loop therefore
  // goes by index and reads size() again each round; iterators into it could be invalidated by
  // push_back. The inner loop runs over a separate list returned by neighbours, so growth does not
  // disturb that one.
  for (size_t i = 0; i < walk.size(); ++i)
    for (const Cell& n : neighbours(walk[i]))
      if (cells.count(n) && seen.insert(n).second) walk.push_back(n);
  return walk;
}

// Edits the caller's map in place. With balls at (0, 0), (1, 0) and (1, 5), the first two stay and
// (1, 5) goes, because none of its neighbours is occupied. If row 0 is empty, the whole map is
// cleared.
void dropLoose(CellMap& cells) {
  // The full set of survivors is settled before the first erase, so removing one ball cannot
  // change the verdict on another.
  const std::vector<Cell> kept = attachedCells(cells);
  const std::set<Cell> keep(kept.begin(), kept.end());
  // Erasing from a map invalidates the iterator to that entry, so the loop goes on from the one
  // erase returns and steps forward itself only when the ball is kept.
  for (auto it = cells.begin(); it != cells.end();) it = keep.count(it->first) ? std::next(it) : cells.erase(it);
}

// The map is ordered by row and then column, so its last key has the largest row, which is the
// lowest on the board: with (0, 9) and (2, 0) the answer is 2. The empty check has to come first,
// because there is no last entry to read in an empty map.
int lowestRow(const CellMap& cells) { return cells.empty() ? -1 : cells.rbegin()->first.first; }

}  // namespace levelgen
