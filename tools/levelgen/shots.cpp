#include "shots.h"

#include <algorithm>
#include <cmath>

#include "level_file.h"

namespace levelgen {

namespace {
// level, shots: the bot's 90th-percentile need over 20 seeds plus a small margin, measured with
// unlimited shots against the boards this generator makes (scripts/levels --calibrate).
struct Calibrated {
  int level, shots;
};
constexpr Calibrated kCalibrated[] = {
#include "shots_table.inc"
    {0, 0}};
}  // namespace

int shotsFor(const LevelPlan& plan, const CellMap& cells) {
  for (const Calibrated& c : kCalibrated)
    if (c.level == plan.level) return c.shots;
  const double balls = double(cells.size());
  const double estimate = 6 + balls * (0.12 + 0.025 * plan.colours) + 2.0 * petCount(cells);
  const int bonus = plan.level > 19 ? 5 : 0;
  return std::clamp(int(std::lround(estimate)) - bonus, 12, 80);
}

}  // namespace levelgen
