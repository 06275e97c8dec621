#include "shapes.h"

#include <cmath>

#include "cell_map.h"

namespace levelgen {

bool shapeCovers(int shape, int rows, int row, int column) {
  if (row < 0 || row >= rows || column < 0 || column >= columnsInRow(row)) return false;
  const double u = std::fabs(across(row, column));                 // 0 middle .. 1 wall
  const double v = rows > 1 ? double(row) / double(rows - 1) : 0;  // 0 ceiling .. 1 bottom row
  if (row == 0) return shape != 2 || u < 0.75;                      // every outline hangs from a full top
  switch (shape) {
    case 0: return true;                                            // wall
    case 1: return u <= 1.02 - 0.72 * v;                            // funnel
    case 2: return u <= 1.0 - 0.85 * std::fabs(2 * v - 1) + 0.1;    // diamond
    case 3: {                                                        // heart
      if (v < 0.38) return std::hypot((u - 0.46) / 0.56, (v - 0.16) / 0.36) <= 1.15;
      return u <= 1.05 * (1.0 - v) / 0.62;
    }
    case 4: return v < 0.5 || u >= 0.42;                            // arch
    case 5: return u <= 0.3 + 0.75 * std::fabs(2 * v - 1);          // hourglass
    case 6: return v < 0.3 || (u > 0.16 && u < 0.5) || u > 0.8;     // pillars
    case 7: return v <= 0.72 + 0.28 * std::cos(3.14159 * 2.5 * u);  // wave
    case 8: return v <= 0.45 + 0.6 * u;                             // valley (deep at the walls)
    case 9: return std::hypot(u / 0.42, (v - 0.58) / 0.24) > 1.0;   // window
    case 10: return v < 0.35 || u >= 0.55 || v > 0.82;              // cup
    case 11: return u < 0.3 || (v > 0.3 && v < 0.62);               // cross
    case 12: {                                                        // crown: three points hang down
      const double c = std::cos(1.5 * 3.14159 * u);
      return v <= 0.58 + 0.42 * c * c;
    }
    case 13: return v <= 1.0 - 0.2 * std::floor(u * 3.2);             // steps, deepest in the middle
    case 14: return u < 0.2 || v <= 0.4 + 0.6 * u;                    // butterfly: a body between wings
    case 15: return v < 0.25 || std::hypot(u / 0.85, (v - 0.45) / 0.56) <= 1.0;  // lantern
  }
  return true;
}

std::string shapeName(int shape) {
  static const char* names[kShapeCount] = {"wall",  "funnel", "diamond", "heart", "arch",  "hourglass",
                                           "pillars", "wave", "valley", "window", "cup", "cross",
                                           "crown", "steps", "butterfly", "lantern"};
  return shape >= 0 && shape < kShapeCount ? names[shape] : "?";
}

}  // namespace levelgen
