#pragma once
// The outlines a board can take, all mirror-symmetric and hanging from the ceiling: a full wall, a
// funnel, a diamond, a heart, an arch, an hourglass, pillars, a wave, a valley, a window, a cup, a
// cross, a crown, steps, a butterfly and a lantern. Loose parts are dropped after the fill.
#include <string>

namespace levelgen {

constexpr int kShapeCount = 16;

// Whether the outline `shape` of a board of `rows` rows covers cell (row, column).
bool shapeCovers(int shape, int rows, int row, int column);
// Its name, for the validation report.
std::string shapeName(int shape);

}  // namespace levelgen
