#pragma once
// Turns a level's plan into its starting balls: the shape filled with a mirror-symmetric colour
// pattern in the level's colour theme, the pets in the lower half, the featured special kinds in
// mirrored pairs, and on a teaching level the taught ball in the cell under the guide's point.
#include <cstdint>
#include <string>

#include "cell_map.h"
#include "level_plan.h"

namespace levelgen {

constexpr int kPatternCount = 6;
constexpr int kThemeCount = 5;

std::string patternName(int pattern);
std::string themeName(int theme);

// The cells within reach of a guide's design-screen point once the opening has scrolled a board
// whose lowest row is `lowest`: every cell whose centre is within a ball's radius (both cells when
// the point lies between two), or else the nearest one.
std::vector<Cell> cellsAtPoint(double x, double y, int lowest);
// Whether some cell's centre is within a ball's radius of that point (an odd row ends half a ball
// short of the right wall, so a guide there needs an even row under it).
bool pointOnCell(double x, double y, int lowest);

CellMap paintLevel(const LevelPlan& plan, std::uint64_t seed);

}  // namespace levelgen
