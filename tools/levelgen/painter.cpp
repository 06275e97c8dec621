#include "painter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "rng.h"
#include "shapes.h"
#include "teaching.h"

namespace levelgen {

namespace {

constexpr int kBlock = 7, kPass = 8, kGold = 9, kBomb = 10, kColourBubble = 11, kDragon = 13, kLightning = 14,
              kIce = 15, kHedgehog = 16, kGameOver = 17, kRowChanger = 20;
constexpr int kPetMarker = 100, kChangerMarker = 200, kPirateMarker = 300, kAddMarker = 400;

// Themes list the plain colours (0 yellow, 1 cyan, 2 purple, 3 red, 4 green, 5 magenta, 6 orange)
// so that the first few of each belong together.
constexpr int kThemes[kThemeCount][7] = {
    {3, 6, 0, 5, 2, 4, 1},  // sunset
    {1, 4, 2, 0, 5, 3, 6},  // ocean
    {5, 2, 3, 1, 0, 6, 4},  // berry
    {4, 0, 1, 6, 3, 2, 5},  // meadow
    {5, 1, 0, 2, 4, 6, 3},  // candy
};

// Screen geometry after the opening: row 0's centre line, the row pitch, the rows kept in view.
constexpr double kRowZeroY = 1103;
constexpr double kRowPitch = 70 * 0.8657598394923444;
constexpr int kRowsInView = 9;

bool isPlain(int code) { return code >= 0 && code <= 6; }
int petCountOf(const CellMap& cells) {
  int n = 0;
  for (const auto& [cell, code] : cells) n += code / 100 == 1;
  return n;
}
// Row changers come in colours 0..5 only; an orange cell's changer takes the theme's next colour.
int rowChangerColour(const int* theme, int colours, int colour) {
  if (colour <= 5) return colour;
  for (int i = 0; i < colours; ++i)
    if (theme[i] <= 5) return theme[i];
  return 0;
}

// The pattern's colour slot (0 .. colours − 1) of a cell; columns are folded so both halves match.
int patternSlot(int pattern, int row, int column, int colours, int rows, const std::vector<int>& clusters) {
  const int fold = std::min(column, mirrorColumn(row, column));  // 0 at the walls .. 4 in the middle
  const double u = std::fabs(across(row, column));
  switch (pattern) {
    case 0: return (row / 2 + (fold + row / 2) / 3) % colours;                              // bands
    case 1: return int(std::lround(std::hypot(u * 4.5, (row - rows * 0.45) * 0.9))) % colours;  // rings
    case 2: return ((row + int(std::lround(u * 4.5))) / 2) % colours;                       // chevrons
    case 3: return (fold / 2 + row / 3) % colours;                                          // stripes
    case 4: return ((row / 2) + (fold / 2)) % colours;                                      // chequers
    default: return clusters[size_t(std::min(row / 2, 8) * 8 + fold / 2)] % colours;         // patches
  }
}

// Breaks every same-colour group larger than maxGroup by recolouring one of its balls (and its
// mirror) to a colour none of its neighbours has, so the pattern stays but no one shot clears a
// whole region of it.
void limitGroups(CellMap& cells, const int* theme, int colours, int maxGroup, Rng& rng) {
  for (int round = 0; round < 5000; ++round) {
    std::set<Cell> seen;
    bool changed = false;
    for (const auto& [start, code] : cells) {
      if (!isPlain(code) || seen.count(start)) continue;
      std::vector<Cell> group{start};
      seen.insert(start);
      for (size_t i = 0; i < group.size(); ++i)
        for (const Cell& n : neighbours(group[i])) {
          auto it = cells.find(n);
          if (it != cells.end() && it->second == code && seen.insert(n).second) group.push_back(n);
        }
      if (int(group.size()) <= maxGroup) continue;
      const Cell cut = group[size_t(maxGroup) / 2 + size_t(rng.below(int(group.size()) - maxGroup / 2))];
      std::vector<int> options;
      for (int i = 0; i < colours; ++i) {
        bool touching = false;
        for (const Cell& n : neighbours(cut)) touching = touching || (cells.count(n) && cells.at(n) == theme[i]);
        if (!touching) options.push_back(theme[i]);
      }
      if (options.empty())
        for (int i = 0; i < colours; ++i)
          if (theme[i] != code) options.push_back(theme[i]);
      const int colour = options[size_t(rng.below(int(options.size())))];
      cells[cut] = colour;
      cells[{cut.first, mirrorColumn(cut.first, cut.second)}] = colour;
      changed = true;
      break;
    }
    if (!changed) return;
  }
}

// A colour of the theme that no neighbour of cell has (the cell's own when there is none).
int loneColour(const CellMap& cells, Cell cell, const int* theme, int colours, Rng& rng) {
  std::vector<int> options;
  for (int i = 0; i < colours; ++i) {
    bool touching = false;
    for (const Cell& n : neighbours(cell)) {
      auto it = cells.find(n);
      touching = touching || (it != cells.end() && it->second % 100 == theme[i]);
    }
    if (!touching) options.push_back(theme[i]);
  }
  return options.empty() ? cells.at(cell) % 100 : options[size_t(rng.below(int(options.size())))];
}

// Whether clearing this group (as one shot that completes it would) frees at least `enough` pets,
// counting the pets it holds and the ones that fall with what hangs from it.
bool freesTooMany(const CellMap& cells, const std::vector<Cell>& group, int enough) {
  CellMap after = cells;
  int freed = 0;
  for (const Cell& c : group) {
    freed += after[c] / 100 == 1;
    after.erase(c);
  }
  const std::vector<Cell> held = attachedCells(after);
  const std::set<Cell> kept(held.begin(), held.end());
  for (const auto& [cell, code] : after)
    if (!kept.count(cell)) freed += code / 100 == 1;
  return freed >= enough;
}

// No single shot may free most of the pets at once: a group whose clear (with the shot that
// completes it) frees too many pets loses a ball to a lone colour, until none does.
void breakOneShotDrops(CellMap& cells, const int* theme, int colours, int pets, Rng& rng) {
  const int enough = std::max(2, (pets + 1) / 2);
  for (int round = 0; round < 400; ++round) {
    std::set<Cell> seen;
    bool changed = false;
    for (const auto& [start, code] : cells) {
      if (code > 6 && code / 100 != 1) continue;
      if (seen.count(start)) continue;
      const int colour = code % 100;
      std::vector<Cell> group{start};
      seen.insert(start);
      for (size_t i = 0; i < group.size(); ++i)
        for (const Cell& n : neighbours(group[i])) {
          auto it = cells.find(n);
          if (it != cells.end() && (it->second == colour || (it->second / 100 == 1 && it->second % 100 == colour)) &&
              seen.insert(n).second)
            group.push_back(n);
        }
      if (group.size() < 2 || !freesTooMany(cells, group, enough)) continue;
      // Recolour a plain ball of the group, the one found last (deepest into it), and its mirror.
      for (auto it = group.rbegin(); it != group.rend(); ++it) {
        if (cells[*it] / 100 == 1) continue;
        const int lone = loneColour(cells, *it, theme, colours, rng);
        cells[*it] = lone;
        const Cell mirror{it->first, mirrorColumn(it->first, it->second)};
        if (cells.count(mirror) && cells[mirror] <= 6) cells[mirror] = lone;
        changed = true;
        break;
      }
      if (changed) break;
    }
    if (!changed) return;
  }
}

struct Placer {
  CellMap& cells;
  std::set<Cell> reserved;  // guide cells and pets: never overwritten
  Rng& rng;

  // Free plain cells in rows lo..hi (clamped), left half and axis only, shuffled; with inside, the
  // cells with most neighbours first.
  std::vector<Cell> candidates(int lo, int hi, bool inside = false) {
    std::vector<Cell> out;
    for (const auto& [cell, code] : cells) {
      const auto [r, c] = cell;
      if (r < lo || r > hi || r == 0 || !isPlain(code) || reserved.count(cell)) continue;
      if (c > mirrorColumn(r, c)) continue;
      out.push_back(cell);
    }
    for (size_t i = out.size(); i > 1; --i) std::swap(out[i - 1], out[rng.below(int(i))]);
    if (inside) {
      auto held = [&](Cell c) {
        int n = 0;
        for (const Cell& x : neighbours(c)) n += cells.count(x) ? 1 : 0;
        return n;
      };
      std::stable_sort(out.begin(), out.end(), [&](Cell a, Cell b) { return held(a) > held(b); });
    }
    return out;
  }
  // Puts code (or, with keepColour, marker + the cell's colour) into a cell and its mirror.
  int placePair(Cell cell, int code, bool keepColour) {
    const Cell mirror{cell.first, mirrorColumn(cell.first, cell.second)};
    int placed = 0;
    for (const Cell& at : {cell, mirror}) {
      if (reserved.count(at) || !cells.count(at)) continue;
      cells[at] = keepColour ? code + cells[at] : code;
      reserved.insert(at);
      ++placed;
      if (mirror == cell) break;
    }
    return placed;
  }
  void place(int count, int lo, int hi, int code, bool keepColour) {
    for (const Cell& cell : candidates(lo, hi)) {
      if (count <= 0) break;
      count -= placePair(cell, code, keepColour);
    }
  }
  // Down a column and its mirror (fold: 0 at the walls .. 4 in the middle), from row lo on.
  void placeColumn(int count, int lo, int hi, int fold, int code, bool keepColour) {
    for (int r = std::max(lo, 1); r <= hi && count > 0; ++r) {
      const Cell at{r, std::min(fold, columnsInRow(r) - 1 - fold)};
      if (cells.count(at) && isPlain(cells[at]) && !reserved.count(at)) count -= placePair(at, code, keepColour);
    }
  }
  // Along rows from hi upwards, every other cell of each, mirrored.
  void placeRow(int count, int lo, int hi, int code, bool keepColour) {
    for (int r = hi; r >= std::max(lo, 1) && count > 0; --r)
      for (int c = 1; c <= (columnsInRow(r) - 1) / 2 && count > 0; c += 2) {
        const Cell at{r, c};
        if (cells.count(at) && isPlain(cells[at]) && !reserved.count(at)) count -= placePair(at, code, keepColour);
      }
  }
  // Buried (every neighbour a ball) and at least `gap` cells from every pet: nothing reaches it
  // before the cover around it is cleared, and no shot at a pet brushes it.
  void placeAway(int count, int lo, int hi, int code, int gap) {
    std::vector<Cell> pets;
    for (const auto& [cell, c] : cells)
      if (c / 100 == 1) pets.push_back(cell);
    for (const Cell& cell : candidates(lo, hi, true)) {
      if (count <= 0) break;
      int held = 0;
      for (const Cell& n : neighbours(cell)) held += cells.count(n) ? 1 : 0;
      if (held < int(neighbours(cell).size())) continue;
      bool near = false;
      for (const Cell& pet : pets) {
        const Cell mirror{cell.first, mirrorColumn(cell.first, cell.second)};
        for (const Cell& at : {cell, mirror})
          near = near || std::abs(pet.first - at.first) + std::abs(pet.second - at.second) < gap;
      }
      if (!near) count -= placePair(cell, code, false);
    }
  }
  // Next to the pets, the cell below each first, mirrored.
  void placeGuard(int count, int code, bool keepColour) {
    std::vector<Cell> pets;
    for (const auto& [cell, c] : cells)
      if (c / 100 == 1 && cell.second <= mirrorColumn(cell.first, cell.second)) pets.push_back(cell);
    for (int round = 0; round < 2 && count > 0; ++round)
      for (const Cell& pet : pets) {
        if (count <= 0) break;
        std::vector<Cell> around = neighbours(pet);
        std::stable_sort(around.begin(), around.end(), [](Cell a, Cell b) { return a.first > b.first; });
        for (const Cell& at : around) {
          if (at.first == 0 || !cells.count(at) || !isPlain(cells[at]) || reserved.count(at)) continue;
          count -= placePair(at, code, keepColour);
          break;
        }
      }
  }
  // Two or three cells from a pet, level with it or above (where shots at it land), not touching it.
  void placeNear(int count, int code) {
    std::vector<Cell> pets;
    for (const auto& [cell, c] : cells)
      if (c / 100 == 1) pets.push_back(cell);
    for (const Cell& at : candidates(1, lowestRow(cells), true)) {
      if (count <= 0) break;
      bool near = false, touching = false;
      for (const Cell& pet : pets) {
        const Cell mirror{at.first, mirrorColumn(at.first, at.second)};
        for (const Cell& x : {at, mirror}) {
          const int d = std::abs(pet.first - x.first) + std::abs(pet.second - x.second);
          touching = touching || d < 2;
          near = near || (d <= 3 && x.first <= pet.first);
        }
      }
      if (near && !touching) count -= placePair(at, code, false);
    }
  }
  void lay(const FeatureCount& f, int lo, int hi, int code, bool keepColour) {
    switch (f.arrangement) {
      case Arrangement::Scattered: place(f.count, lo, hi, code, keepColour); break;
      case Arrangement::Column: placeColumn(f.count, lo, hi, 4, code, keepColour); break;
      case Arrangement::Walls: placeColumn(f.count, lo, hi, 2, code, keepColour); break;
      case Arrangement::Row: placeRow(f.count, lo, hi, code, keepColour); break;
      // Hedgehogs stand next to the pets; game-over balls keep a cell or two away.
      case Arrangement::Guard:
        if (code == kGameOver) placeNear(f.count, code);
        else placeGuard(f.count, code, keepColour);
        break;
    }
  }
};

int taughtCode(Taught t, int colour) {
  switch (t) {
    case Taught::Block: return kBlock;
    case Taught::Lightning: return kLightning;
    case Taught::Ice: return kIce;
    case Taught::Hedgehog: return kHedgehog;
    case Taught::ColourChanger: return kChangerMarker + colour;
    case Taught::Pirate: return kPirateMarker + colour;
    case Taught::AddShots: return kAddMarker + colour;
    case Taught::GameOver: return kGameOver;
    case Taught::RowChanger: return kRowChanger + std::min(colour, 5);
  }
  return colour;
}

}  // namespace

std::string patternName(int pattern) {
  static const char* names[kPatternCount] = {"bands", "rings", "chevrons", "stripes", "chequers", "patches"};
  return pattern >= 0 && pattern < kPatternCount ? names[pattern] : "?";
}

std::string themeName(int theme) {
  static const char* names[kThemeCount] = {"sunset", "ocean", "berry", "meadow", "candy"};
  return theme >= 0 && theme < kThemeCount ? names[theme] : "?";
}

std::vector<Cell> cellsAtPoint(double x, double y, int lowest) {
  const int scroll = lowest >= kRowsInView ? lowest - (kRowsInView - 1) : 0;
  std::vector<Cell> near;
  Cell best{0, 0};
  double bestD = 1e9;
  const int rowGuess = int(std::lround((kRowZeroY - y) / kRowPitch)) + scroll;
  for (int r = std::max(0, rowGuess - 1); r <= rowGuess + 1; ++r)
    for (int c = 0; c < columnsInRow(r); ++c) {
      const double cy = kRowZeroY - (r - scroll) * kRowPitch;
      const double d = std::hypot(cellX(r, c) - x, cy - y);
      if (d <= 35.5) near.push_back({r, c});
      if (d < bestD) bestD = d, best = {r, c};
    }
  if (near.empty()) near.push_back(best);
  return near;
}

bool pointOnCell(double x, double y, int lowest) {
  const int scroll = lowest >= kRowsInView ? lowest - (kRowsInView - 1) : 0;
  for (const Cell& c : cellsAtPoint(x, y, lowest))
    if (std::hypot(cellX(c.first, c.second) - x, kRowZeroY - (c.first - scroll) * kRowPitch - y) <= 35.5) return true;
  return false;
}

CellMap paintLevel(const LevelPlan& plan, std::uint64_t seed) {
  Rng rng(seed * 2654435761ull + std::uint64_t(plan.level) * 40503ull + std::uint64_t(plan.variant) * 7777ull + 17);
  const int* theme = kThemes[plan.theme % kThemeCount];
  // The patches pattern: a colour per patch of two rows by two folded columns, nine patch rows.
  // The last patch row comes from a source of its own so the main draws stay where they were.
  std::vector<int> clusters(72);
  for (int i = 0; i < 64; ++i) clusters[size_t(i)] = rng.below(plan.colours);
  Rng lastRows(seed * 31ull + std::uint64_t(plan.level) * 977ull + std::uint64_t(plan.variant));
  for (int i = 64; i < 72; ++i) clusters[size_t(i)] = lastRows.below(plan.colours);

  CellMap cells;
  for (int r = 0; r < plan.rows; ++r)
    for (int c = 0; c < columnsInRow(r); ++c)
      if (shapeCovers(plan.shape, plan.rows, r, c))
        cells[{r, c}] = theme[patternSlot(plan.pattern, r, c, plan.colours, plan.rows, clusters)];
  // Stray colours break the pattern's big groups a little, the same on both halves.
  for (auto& [cell, code] : cells) {
    const auto [r, c] = cell;
    if (c > mirrorColumn(r, c) || !rng.chance(plan.mix)) continue;
    code = theme[rng.below(plan.colours)];
    cells[{r, mirrorColumn(r, c)}] = code;
  }
  // Gentle levels keep bigger groups; the hardest ones break them into sixes.
  limitGroups(cells, theme, plan.colours, plan.maxGroup, rng);
  dropLoose(cells);

  Placer placer{cells, {}, rng};
  const int lowest = lowestRow(cells);

  // The taught ball under the guide's point, held up by a column of balls above it.
  if (const auto teaching = teachingOf(plan.level)) {
    for (Cell at : cellsAtPoint(teaching->x, teaching->y, lowest)) {
      for (Cell up = at; up.first >= 0 && !cells.count(up); up = {up.first - 1, std::min(up.second, columnsInRow(up.first - 1) - 1)})
        cells[up] = theme[rng.below(plan.colours)];
      int colour = isPlain(cells[at]) ? cells[at] : theme[0];
      if (teaching->kind == Taught::RowChanger) colour = rowChangerColour(theme, plan.colours, colour);
      cells[at] = taughtCode(teaching->kind, colour);
      placer.reserved.insert(at);
    }
  }

  // Pets in the lower part of the board, spread out, mirrored in pairs (an odd one on the axis).
  {
    int left = plan.pets;
    // Harder levels hide their pets higher up, inside the board rather than on its edge.
    const double h = plan.hardness;
    // Only the lowest nine rows are on screen after the opening, the first of them under the top bar.
    const int lo = std::max(1, lowest - (kRowsInView - 2));
    int hi = std::max(lo, lo + int(std::lround((lowest - lo) * (0.55 - 0.25 * h))));
    // A pet in a narrow part of the outline drops with one clear above it: pets go only into rows
    // that, like every row above them on screen, are at least six balls wide.
    std::map<int, int> width;
    for (const auto& [cell, code] : cells) ++width[cell.first];
    int wideTo = lo - 1;
    while (wideTo + 1 <= lowest && width[wideTo + 1] >= 6) ++wideTo;
    if (wideTo >= lo) hi = std::min(hi, wideTo);
    std::vector<Cell> placed;
    int minSpacing = 4;
    auto farEnough = [&](Cell c) {
      for (const Cell& p : placed)
        if (std::abs(p.first - c.first) + std::abs(p.second - c.second) < minSpacing) return false;
      return true;
    };
    if (left % 2 == 1) {
      // An odd pet sits on the axis (the middle cell of an odd row), or alone when the shape has none.
      std::vector<Cell> spots = placer.candidates(lo, hi, true);
      auto axis = std::find_if(spots.begin(), spots.end(), [](Cell c) { return c.second == mirrorColumn(c.first, c.second); });
      if (axis != spots.end() || !spots.empty()) {
        const Cell at = axis != spots.end() ? *axis : spots.front();
        cells[at] += kPetMarker;
        placer.reserved.insert(at);
        placed.push_back(at);
        --left;
      }
    }
    for (int spacing = 4; spacing >= 2 && left > 0; --spacing) {
      minSpacing = spacing;
      for (const Cell& c : placer.candidates(lo, hi, true)) {
        if (left <= 0) break;
        if (c.second == mirrorColumn(c.first, c.second) || !farEnough(c)) continue;
        left -= placer.placePair(c, kPetMarker, true);
        placed.push_back(c);
      }
    }
    // A pet stands out in a colour none of its neighbours has: it takes a match of its own or a drop.
    for (const Cell& c : placed) {
      const int colour = loneColour(cells, c, theme, plan.colours, rng);
      cells[c] = kPetMarker + colour;
      const Cell mirror{c.first, mirrorColumn(c.first, c.second)};
      if (cells.count(mirror) && cells[mirror] / 100 == 1) cells[mirror] = kPetMarker + colour;
    }
  }

  int lowestPet = 0;
  for (const auto& [cell, code] : cells)
    if (code / 100 == 1) lowestPet = std::max(lowestPet, cell.first);
  // The featured kinds, mirrored.
  for (const FeatureCount& f : plan.features) {
    const int mid = std::max(1, lowest / 2);
    switch (f.feature) {
      case Feature::Block: placer.lay(f, 1, lowest, kBlock, false); break;
      // A lightning ball clears its whole row, and what hangs below falls: only under the pets.
      case Feature::Lightning: placer.lay(f, std::max(mid, lowestPet + 1), lowest, kLightning, false); break;
      case Feature::Ice: placer.lay(f, mid, lowest, kIce, false); break;
      case Feature::Hedgehog: placer.lay(f, mid, lowest, kHedgehog, false); break;
      case Feature::ColourChanger: placer.lay(f, mid, lowest, kChangerMarker, true); break;
      case Feature::Pirate: placer.lay(f, mid, lowest, kPirateMarker, true); break;
      case Feature::AddShots: placer.lay(f, mid, lowest, kAddMarker, true); break;
      // Away from the pets and buried, so the obvious first shot at a pet is never the losing one;
      // where no such cell is, as before.
      case Feature::GameOver: {
        if (f.arrangement == Arrangement::Guard) {
          placer.lay(f, 1, lowest, kGameOver, false);
          break;
        }
        const int before = int(placer.reserved.size());
        placer.placeAway(f.count, 1, std::max(1, lowest - 3), kGameOver, 4);
        const int placed = int(placer.reserved.size()) - before;
        if (placed < f.count) placer.placeAway(f.count - placed, 1, std::max(1, lowest - 2), kGameOver, 3);
        break;
      }
      case Feature::Bomb: placer.lay(f, mid, lowest, kBomb, false); break;
      case Feature::Dragon: placer.lay(f, f.arrangement == Arrangement::Column ? 1 : mid, lowest, kDragon, false); break;
      case Feature::ColourBubble: placer.lay(f, mid, lowest, kColourBubble, false); break;
      case Feature::PassThrough: placer.lay(f, mid, lowest, kPass, false); break;
      case Feature::Gold: placer.lay(f, mid, lowest, kGold, false); break;
      case Feature::RowChanger: {
        // At the end of a lower row, in the row's own colour so the row keeps its look.
        int left = f.count;
        for (int r = lowest; r >= mid && left > 0; r -= 2) {
          const Cell end{r, 0};
          if (!cells.count(end) || placer.reserved.count(end) || !isPlain(cells[end])) continue;
          cells[end] = kRowChanger + rowChangerColour(theme, plan.colours, cells[end]);
          placer.reserved.insert(end);
          --left;
        }
        break;
      }
    }
  }
  breakOneShotDrops(cells, theme, plan.colours, petCountOf(cells), rng);
  return cells;
}

}  // namespace levelgen
