#include "shot_planner.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "board/match_rules.h"
#include "board/shot_path.h"
#include "board/special_rules.h"

namespace hexpop::bot {

namespace {

constexpr int kPassKind = 8, kGoldKind = 9;
// Far longer than any path up the board, walls included.
constexpr int kMaxSteps = 600;

int lowestOf(const BoardView& b) { return b.cells.empty() ? 0 : b.cells.rbegin()->first.first; }

}  // namespace

std::optional<RowCol> traceShot(const BoardView& board, hx::Vec2 from, hx::Vec2 dir) {
  if (dir.y <= 0) return std::nullopt;
  hx::Vec2 p = from, d = dir;
  const double ceiling = board::ceilingY(board.boardTop);
  // Rows a ball within the flight radius can sit in, as the hit test narrows them.
  for (int step = 0; step < kMaxSteps; ++step) {
    p = board::flightStep(p, d);
    bool hit = p.y > ceiling;
    if (!hit) {
      const double depth = ceiling - p.y;
      const int lastRow = int(std::floor((depth + board::kFlightRadius) / board::kRowPitch));
      const int firstRow = int(std::ceil((depth - board::kFlightRadius) / board::kRowPitch));
      for (auto it = board.cells.lower_bound({std::max(firstRow, 0), 0});
           it != board.cells.end() && it->first.first <= lastRow && !hit; ++it) {
        const int kind = it->second.kind;
        if (kind == kPassKind || kind == kGoldKind) continue;
        hit = board::withinRadius(p, board::cellPosition(it->first.first, it->first.second, board.boardTop),
                                  board::kFlightRadius);
      }
    }
    if (hit)
      return board::snapCell(p.x, p.y, board.boardTop, [&](int r, int c) { return board.occupied(r, c); });
  }
  return std::nullopt;
}

int petCover(const BoardView& board) {
  if (board.cells.empty()) return 0;
  const int lastRow = board.cells.rbegin()->first.first + 1;
  // Breadth-first by cost: entering an empty cell costs nothing, entering a ball one. The open space
  // is the row under the lowest ball.
  std::map<std::pair<int, int>, int> cost;
  std::vector<std::vector<std::pair<int, int>>> buckets(1);
  for (int c = 0; c < board::columnsInRow(lastRow); ++c) {
    cost[{lastRow, c}] = 0;
    buckets[0].push_back({lastRow, c});
  }
  std::vector<RowCol> around;
  for (size_t k = 0; k < buckets.size(); ++k)
    for (size_t i = 0; i < buckets[k].size(); ++i) {
      const auto cell = buckets[k][i];
      if (cost[cell] != int(k)) continue;
      around.clear();
      GetAround(cell.first, cell.second, around, 0);
      for (const RowCol& n : around) {
        if (n.row > lastRow) continue;
        const std::pair<int, int> key{n.row, n.column};
        const int next = int(k) + (board.occupied(n.row, n.column) ? 1 : 0);
        auto it = cost.find(key);
        if (it != cost.end() && it->second <= next) continue;
        cost[key] = next;
        if (buckets.size() <= size_t(next)) buckets.resize(size_t(next) + 1);
        buckets[size_t(next)].push_back(key);
      }
    }
  int total = 0;
  for (const auto& [cell, info] : board.cells)
    if (info.pet) {
      auto it = cost.find(cell);
      total += it == cost.end() ? 20 : it->second - 1;
    }
  return total;
}

LandingOutcome evaluateLanding(const BoardView& board, RowCol cell, int kind) {
  LandingOutcome o;
  BoardView after = board;
  auto kindAt = [&after](int r, int c) { return after.kindAt(r, c); };
  if (board::touchesGameOver(kindAt, cell.row, cell.column)) {
    o.losesLevel = true;
    return o;
  }
  after.cells[{cell.row, cell.column}] = CellInfo{kind};

  // The landing's clear list, assembled as the landing does: the shot's own list, then the areas of
  // the specials it touches.
  board::SpecialAreas areas(kindAt);
  std::vector<RowCol> list;
  if (kind == board::kBombKind) areas.collideArea(kind, cell.row, cell.column, 0, list);
  else if (kind == board::kMoreColorKind) list = board::colourBubbleClearList(kindAt, {cell.row, cell.column, 0});
  else if (kind != board::kNoKind) list = board::clearedGroup(board::findSameGroup(kindAt, {cell.row, cell.column, 0}, kind));
  std::vector<RowCol> around;
  GetAround(cell.row, cell.column, around, 0);
  for (const RowCol& n : around) {
    std::vector<RowCol> area;
    if (areas.collideArea(kindAt(n.row, n.column), n.row, n.column, 0, area)) board::appendNewCells(list, area);
  }

  // Distance to the nearest pet, for weighing what leaves the board.
  std::vector<std::pair<int, int>> pets;
  for (const auto& [c, info] : board.cells)
    if (info.pet) pets.push_back(c);
  auto closeness = [&](int r, int c) {
    int best = 99;
    for (const auto& [pr, pc] : pets) best = std::min(best, std::abs(pr - r) + std::abs(pc - c));
    return 4.0 / (1.0 + best);
  };

  std::set<std::pair<int, int>> gone;
  for (const RowCol& e : list) {
    auto it = after.cells.find({e.row, e.column});
    if (it == after.cells.end() || !gone.insert({e.row, e.column}).second) continue;
    ++o.cleared;
    if (it->second.kind == board::kOverKind) o.losesLevel = true;  // a cleared game-over ball ends the level too
    if (it->second.pet) ++o.petsFreed;
    if (it->second.pirate) o.shotsChange -= 3;
    if (it->second.addShots) o.shotsChange += 3;
    if (it->second.original) o.nearPets += closeness(e.row, e.column);
    o.progress += it->second.original ? 1.0 : 0.15;
    // A plain ball thaws the ice around it into its colour.
    for (const RowCol& ice : board::iceToThaw(kindAt, e.row, e.column, it->second.kind, true))
      if (!gone.count({ice.row, ice.column})) after.cells[{ice.row, ice.column}].kind = it->second.kind;
  }
  for (const auto& c : gone) after.cells.erase(c);

  if (o.cleared == 0) {
    for (const RowCol& n : around)
      if (kindAt(n.row, n.column) == kind) o.sameNeighbours += 1.0 + closeness(n.row, n.column);
    if (board::stabbedByHedgehog(kindAt, cell.row, cell.column, false)) {
      o.stabbed = true;
      after.cells.erase({cell.row, cell.column});
    }
  }
  if (o.cleared > 0) {
    for (const RowCol& f : board::findFalling(kindAt, after.occupiedCells())) {
      const CellInfo& info = after.cells[{f.row, f.column}];
      ++o.fallen;
      if (info.pet) ++o.petsFreed;
      if (info.original) o.nearPets += closeness(f.row, f.column);
      o.progress += info.original ? 2.5 : 0.4;
      after.cells.erase({f.row, f.column});
    }
  }
  o.lowestRowAfter = lowestOf(after);
  o.coverBefore = petCover(board);
  o.coverAfter = petCover(after);
  o.ballsAfter = int(after.cells.size());
  return o;
}

double scoreOutcome(const LandingOutcome& o, const BoardView& board) {
  if (o.losesLevel) return -1e9;
  double s = 1000.0 * o.petsFreed + 3.0 * o.progress + 6.0 * o.nearPets + 25.0 * o.shotsChange +
             30.0 * (o.coverBefore - o.coverAfter) - 1.5 * (o.ballsAfter - int(board.cells.size()));
  if (o.cleared == 0) {
    s += o.stabbed ? -6.0 : 3.5 * o.sameNeighbours;
    s -= 5.0 * std::max(0, o.lowestRowAfter - lowestOf(board));
  }
  return s;
}

std::optional<ShotChoice> planShot(const BoardView& board, hx::Vec2 from, int readyKind, int waitKind) {
  std::optional<ShotChoice> best;
  std::map<std::pair<int, std::pair<int, int>>, double> scored;  // (kind, cell) → score
  for (int pass = 0; pass < 2; ++pass) {
    const int kind = pass == 0 ? readyKind : waitKind;
    if (kind < 0 || (pass == 1 && waitKind == readyKind)) continue;
    for (int a = -int(board::kMaxAimAngle); a <= int(board::kMaxAimAngle); ++a) {
      const double rad = a * M_PI / 180.0;
      const hx::Vec2 dir(float(std::sin(rad)), float(std::cos(rad)));
      const std::optional<RowCol> cell = traceShot(board, from, dir);
      if (!cell) continue;
      const auto key = std::make_pair(kind, std::make_pair(cell->row, cell->column));
      auto it = scored.find(key);
      if (it == scored.end()) it = scored.emplace(key, scoreOutcome(evaluateLanding(board, *cell, kind), board)).first;
      // Among equal landings the straighter aim wins (shorter flight, less to go wrong); the swap
      // costs a little so it is taken only for a better landing.
      const double s = it->second - 0.001 * std::abs(a) - (pass == 1 ? 0.5 : 0.0);
      if (!best || s > best->score) best = ShotChoice{pass == 1, double(a), dir, *cell, s};
    }
  }
  return best;
}

}  // namespace hexpop::bot
