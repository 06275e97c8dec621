#pragma once
// The outlines a board can take, all mirror-symmetric and hanging from the ceiling: a full wall, a
// funnel, a diamond, a heart, an arch, an hourglass, pillars, a wave, a valley, a window, a cup and a
// cross. Loose parts are dropped after the fill.
#include <string>

namespace levelgen {

constexpr int kShapeCount = 12;

// Whether the outline `shape` of a board of `rows` rows covers cell (row, column).
bool shapeCovers(int shape, int rows, int row, int column);
// Its name, for the validation report.
std::string shapeName(int shape);

}  // namespace levelgen
