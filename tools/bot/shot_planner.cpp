#include "shot_planner.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "board/match_rules.h"
#include "board/shot_path.h"
#include "board/special_rules.h"
#include "frame/bubble_color.h"

namespace hexpop::bot {

namespace {

constexpr int kPassKind = BC_PASS, kGoldKind = BC_GOLD;
// Far longer than any path up the board, walls included.
constexpr int kMaxSteps = 600;

int lowestOf(const BoardView& b) { return b.lowestRow(); }

}  // namespace

std::optional<RowCol> traceShot(const BoardView& board, hx::Vec2 from, hx::Vec2 dir) {
  return traceShotPath(board, from, dir).cell;
}

bool landingHidden(const TracedShot& shot, bool longLine) {
  return shot.bank && !longLine && shot.pastFirstTurn > board::kAimStopBudget * double(board::kAimDotSpacing);
}

TracedShot traceShotPath(const BoardView& board, hx::Vec2 from, hx::Vec2 dir) {
  TracedShot out;
  if (dir.y <= 0) return out;
  hx::Vec2 p = from, d = dir;
  const double ceiling = board::ceilingY(board.boardTop);
  // Rows a ball within the flight radius can sit in, as the hit test narrows them.
  for (int step = 0; step < kMaxSteps; ++step) {
    const float towards = d.x;
    p = board::flightStep(p, d);
    if (!out.bank && towards != 0 && (towards > 0) != (d.x > 0)) out.bank = true;
    if (out.bank) out.pastFirstTurn += board::kFlightStep;
    bool hit = p.y > ceiling;
    if (!hit) {
      const double depth = ceiling - p.y;
      const int lastRow = int(std::floor((depth + board::kFlightRadius) / board::kRowPitch));
      const int firstRow = int(std::ceil((depth - board::kFlightRadius) / board::kRowPitch));
      for (int r = std::max(firstRow, 0); r <= std::min(lastRow, board.rows() - 1) && !hit; ++r)
        for (int c = 0; c < board::columnsInRow(r) && !hit; ++c) {
          const int kind = board.kindAt(r, c);
          if (kind == board::kEmpty || kind == kPassKind || kind == kGoldKind) continue;
          hit = board::withinRadius(p, board::cellPosition(r, c, board.boardTop), board::kFlightRadius);
        }
    }
    if (hit) {
      out.cell = board::snapCell(p.x, p.y, board.boardTop, [&](int r, int c) { return board.occupied(r, c); });
      return out;
    }
  }
  return out;
}

int petCover(const BoardView& board) {
  if (board.empty()) return 0;
  const int lastRow = board.lowestRow() + 1;
  // Cheapest paths from the open row under the lowest ball: entering an empty cell costs nothing,
  // entering a ball one (a 0-1 breadth-first search over the grid).
  const int cells = (lastRow + 1) * 10;
  std::vector<int> cost(size_t(cells), 1 << 20);
  std::deque<int> queue;
  for (int c = 0; c < board::columnsInRow(lastRow); ++c) {
    cost[size_t(lastRow * 10 + c)] = 0;
    queue.push_back(lastRow * 10 + c);
  }
  std::vector<RowCol> around;
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    around.clear();
    GetAround(at / 10, at % 10, around, 0);
    for (const RowCol& n : around) {
      if (n.row > lastRow) continue;
      const int step = board.occupied(n.row, n.column) ? 1 : 0;
      const int idx = n.row * 10 + n.column;
      if (cost[size_t(at)] + step >= cost[size_t(idx)]) continue;
      cost[size_t(idx)] = cost[size_t(at)] + step;
      if (step) queue.push_back(idx);
      else queue.push_front(idx);
    }
  }
  int total = 0;
  for (int r = 0; r < lastRow; ++r)
    for (int c = 0; c < 10; ++c)
      if (const CellInfo* info = board.find(r, c); info && info->pet) total += cost[size_t(r * 10 + c)] - 1;
  return total;
}

LandingOutcome evaluateLanding(const BoardView& board, RowCol cell, int kind, int coverBefore) {
  LandingOutcome o;
  BoardView after = board;
  auto kindAt = [&after](int r, int c) { return after.kindAt(r, c); };
  if (board::touchesGameOver(kindAt, cell.row, cell.column)) {
    o.losesLevel = true;
    return o;
  }
  after.put(cell.row, cell.column, CellInfo{kind});

  // The landing's clear list, assembled as the landing does: the shot's own list, then the areas of
  // the specials it touches.
  board::SpecialAreas areas(kindAt);
  std::vector<RowCol> list;
  if (kind == BC_BOMB) areas.collideArea(kind, cell.row, cell.column, 0, list);
  else if (kind == BC_MORE_COLOR) list = board::colourBubbleClearList(kindAt, {cell.row, cell.column, 0});
  else if (kind != BC_NONE) list = board::clearedGroup(board::findSameGroup(kindAt, {cell.row, cell.column, 0}, kind));
  std::vector<RowCol> around;
  GetAround(cell.row, cell.column, around, 0);
  for (const RowCol& n : around) {
    std::vector<RowCol> area;
    if (areas.collideArea(kindAt(n.row, n.column), n.row, n.column, 0, area)) board::appendNewCells(list, area);
  }

  // Distance to the nearest pet, for weighing what leaves the board.
  std::vector<std::pair<int, int>> pets;
  for (const RowCol& c : board.occupiedCells())
    if (board.find(c.row, c.column)->pet) pets.push_back({c.row, c.column});
  auto closeness = [&](int r, int c) {
    int best = 99;
    for (const auto& [pr, pc] : pets) best = std::min(best, std::abs(pr - r) + std::abs(pc - c));
    return 4.0 / (1.0 + best);
  };

  std::set<std::pair<int, int>> gone;
  for (const RowCol& e : list) {
    const CellInfo* ball = after.find(e.row, e.column);
    if (!ball || !gone.insert({e.row, e.column}).second) continue;
    const CellInfo info = *ball;
    ++o.cleared;
    if (info.kind == BC_OVER) o.losesLevel = true;  // a cleared game-over ball ends the level too
    if (info.pet) ++o.petsFreed;
    if (info.pirate) o.shotsChange -= 3;
    if (info.addShots) o.shotsChange += 3;
    if (info.original) o.nearPets += closeness(e.row, e.column);
    o.progress += info.original ? 1.0 : 0.15;
    // A plain ball thaws the ice around it into its colour.
    for (const RowCol& ice : board::iceToThaw(kindAt, e.row, e.column, info.kind, true))
      if (!gone.count({ice.row, ice.column})) after.find(ice.row, ice.column)->kind = info.kind;
  }
  for (const auto& c : gone) after.erase(c.first, c.second);

  if (o.cleared == 0) {
    for (const RowCol& n : around)
      if (kindAt(n.row, n.column) == kind) o.sameNeighbours += 1.0 + closeness(n.row, n.column);
    if (board::stabbedByHedgehog(kindAt, cell.row, cell.column, false)) {
      o.stabbed = true;
      after.erase(cell.row, cell.column);
    }
  }
  if (o.cleared > 0) {
    for (const RowCol& f : board::findFalling(kindAt, after.occupiedCells())) {
      const CellInfo info = *after.find(f.row, f.column);
      ++o.fallen;
      if (info.pet) ++o.petsFreed;
      if (info.original) o.nearPets += closeness(f.row, f.column);
      o.progress += info.original ? 2.5 : 0.4;
      after.erase(f.row, f.column);
    }
  }
  o.lowestRowAfter = lowestOf(after);
  o.coverBefore = coverBefore >= 0 ? coverBefore : petCover(board);
  o.coverAfter = petCover(after);
  o.ballsAfter = after.size();
  return o;
}

double scoreOutcome(const LandingOutcome& o, const BoardView& board) {
  if (o.losesLevel) return -1e9;
  double s = 1000.0 * o.petsFreed + 3.0 * o.progress + 6.0 * o.nearPets + 8.0 * o.shotsChange +
             30.0 * (o.coverBefore - o.coverAfter) - 1.5 * (o.ballsAfter - board.size());
  if (o.cleared == 0) {
    // A stabbed shot is gone and changes nothing: worse than a ball left anywhere (and taken again
    // and again, it would never end).
    s += o.stabbed ? -30.0 : 3.5 * o.sameNeighbours;
    s -= 5.0 * std::max(0, o.lowestRowAfter - lowestOf(board));
  }
  return s;
}

namespace {

// The perfect player: the best landing to the degree.
std::optional<ShotChoice> planExact(const BoardView& board, hx::Vec2 from, int readyKind, int waitKind) {
  std::optional<ShotChoice> best;
  std::map<std::pair<int, std::pair<int, int>>, double> scored;  // (kind, cell) → score
  const int cover = petCover(board);
  // Aims that land in the same cell land the same way: each cell is traced once per kind.
  std::map<int, std::optional<RowCol>> traced;
  for (int pass = 0; pass < 2; ++pass) {
    const int kind = pass == 0 ? readyKind : waitKind;
    if (kind < 0 || (pass == 1 && waitKind == readyKind)) continue;
    for (int a = -int(board::kMaxAimAngle); a <= int(board::kMaxAimAngle); ++a) {
      const double rad = a * M_PI / 180.0;
      const hx::Vec2 dir(float(std::sin(rad)), float(std::cos(rad)));
      auto t = traced.find(a);
      if (t == traced.end()) t = traced.emplace(a, traceShot(board, from, dir)).first;
      const std::optional<RowCol>& cell = t->second;
      if (!cell) continue;
      const auto key = std::make_pair(kind, std::make_pair(cell->row, cell->column));
      auto it = scored.find(key);
      if (it == scored.end())
        it = scored.emplace(key, scoreOutcome(evaluateLanding(board, *cell, kind, cover), board)).first;
      // Among equal landings the straighter aim wins (shorter flight, less to go wrong); the swap
      // costs a little so it is taken only for a better landing.
      const double s = it->second - 0.001 * std::abs(a) - (pass == 1 ? 0.5 : 0.0);
      if (!best || s > best->score) best = ShotChoice{pass == 1, double(a), dir, *cell, s};
    }
  }
  return best;
}

constexpr double kGridStep = 0.5;  // degrees between the aims a player who misses weighs
// An aim that meets nothing (it cannot happen under a ceiling, but a miss must score something).
constexpr double kNoLanding = -50;

hx::Vec2 aimDir(double degrees) {
  const double rad = degrees * M_PI / 180.0;
  return {float(std::sin(rad)), float(std::cos(rad))};
}

// A player who misses: every aim on the half-degree grid is traced once; per ball, each aim's
// landing is scored, then the aim is chosen by the model.
std::optional<ShotChoice> planWithMisses(const BoardView& board, hx::Vec2 from, int readyKind, int waitKind,
                                         const PlanOptions& options) {
  const PlayerModel& player = options.player;
  const int n = int(std::lround(2 * board::kMaxAimAngle / kGridStep)) + 1;
  auto angleOf = [](int i) { return -board::kMaxAimAngle + i * kGridStep; };
  std::vector<TracedShot> traced(static_cast<size_t>(n));
  std::vector<char> hidden(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    traced[size_t(i)] = traceShotPath(board, from, aimDir(angleOf(i)));
    hidden[size_t(i)] = landingHidden(traced[size_t(i)], options.longLine);
  }
  const int cover = petCover(board);
  std::optional<ShotChoice> best;
  std::vector<double> scores(static_cast<size_t>(n));
  for (int pass = 0; pass < 2; ++pass) {
    const int kind = pass == 0 ? readyKind : waitKind;
    if (kind < 0 || (pass == 1 && waitKind == readyKind)) continue;
    std::map<std::pair<int, int>, double> scored;
    for (int i = 0; i < n; ++i) {
      const std::optional<RowCol>& cell = traced[size_t(i)].cell;
      if (!cell) {
        scores[size_t(i)] = kNoLanding;
        continue;
      }
      auto it = scored.find({cell->row, cell->column});
      if (it == scored.end())
        it = scored.emplace(std::make_pair(cell->row, cell->column),
                            scoreOutcome(evaluateLanding(board, *cell, kind, cover), board)).first;
      scores[size_t(i)] = it->second;
    }
    const double swapCost = pass == 1 ? 0.5 : 0.0;
    auto consider = [&](double angle, int at, double s) {
      if (!traced[size_t(at)].cell) return;
      if (!best || s > best->score)
        best = ShotChoice{pass == 1, angle, aimDir(angle), *traced[size_t(at)].cell, s, bool(hidden[size_t(at)])};
    };
    if (player.choice == PlayerModel::Choice::MiddleOfWindow) {
      // The best landing as it looks, then the middle of the run of aims that reach it.
      int top = -1;
      for (int i = 0; i < n; ++i) {
        if (hidden[size_t(i)] && !player.blindBanks) continue;
        const double s = scores[size_t(i)] - 0.001 * std::abs(angleOf(i));
        if (top < 0 || s > scores[size_t(top)] - 0.001 * std::abs(angleOf(top))) top = i;
      }
      if (top < 0) continue;
      auto same = [&](int i) {
        return i >= 0 && i < n && traced[size_t(i)].cell && traced[size_t(top)].cell &&
               traced[size_t(i)].cell->row == traced[size_t(top)].cell->row &&
               traced[size_t(i)].cell->column == traced[size_t(top)].cell->column;
      };
      int lo = top, hi = top;
      while (same(lo - 1)) --lo;
      while (same(hi + 1)) ++hi;
      const int mid = (lo + hi) / 2;
      consider(0.5 * (angleOf(lo) + angleOf(hi)), mid, scores[size_t(top)] - swapCost);
      continue;
    }
    // The safest good shot: each aim scored by the landings its misses reach, weighed as likely.
    for (int i = 0; i < n; ++i) {
      if (hidden[size_t(i)] && !player.blindBanks) continue;
      const double sd = player.errorFor(hidden[size_t(i)]);
      double s = scores[size_t(i)];
      if (sd > 0) {
        const int reach = int(std::ceil(kMissCut * sd / kGridStep));
        double sum = 0, weights = 0;
        for (int j = i - reach; j <= i + reach; ++j) {
          const double miss = (j - i) * kGridStep / sd;
          const double w = std::exp(-0.5 * miss * miss);
          // A miss past the cannon's limit is fired at the limit.
          sum += w * scores[size_t(std::clamp(j, 0, n - 1))];
          weights += w;
        }
        s = sum / weights;
      }
      consider(angleOf(i), i, s - 0.001 * std::abs(angleOf(i)) - swapCost);
    }
  }
  return best;
}

}  // namespace

std::optional<ShotChoice> planShot(const BoardView& board, hx::Vec2 from, int readyKind, int waitKind,
                                   const PlanOptions& options) {
  if (!options.player.hasError() && options.player.blindBanks) return planExact(board, from, readyKind, waitKind);
  return planWithMisses(board, from, readyKind, waitKind, options);
}

}  // namespace hexpop::bot
