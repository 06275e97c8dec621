#include "positions.h"

#include <cstdio>

namespace levelgen {

namespace {
constexpr int kFirstY = 200;
constexpr int kRise = 125;  // about ten levels per 1280 units, the 400th still below the last tile's band
// One swing of the path across the meadow, repeated every ten levels.
constexpr int kSwing[10] = {360, 470, 560, 480, 360, 250, 160, 240, 360, 470};
}  // namespace

NodePos nodePosition(int level) {
  const int i = level - 1;
  // Every other swing runs the other way, so the path winds instead of repeating one curve.
  const int x = (i / 10) % 2 == 0 ? kSwing[i % 10] : 720 - kSwing[i % 10];
  return {x, kFirstY + kRise * i};
}

std::string positionFile(int levels) {
  std::string text = "{\n  \"tollgatePos\": [\n";
  for (int level = 1; level <= levels; ++level) {
    const NodePos p = nodePosition(level);
    char line[160];
    std::snprintf(line, sizeof line, "    {\"level\": %d, \"star2Score\": %d, \"star3Score\": %d, \"pos\": \"%d,%d\"}%s\n",
                  level, 2000 + 20 * level, 4000 + 40 * level, p.x, p.y, level < levels ? "," : "");
    text += line;
  }
  return text + "  ]\n}\n";
}

}  // namespace levelgen
