#pragma once
// How many shots a designed level gives (the number in its file; the game adds five above level 19).
#include "cell_map.h"
#include "level_plan.h"

namespace levelgen {

// The calibrated count when the level has one (scripts/levels measures the bot's need and writes
// shots_table.inc), otherwise an estimate from the board.
int shotsFor(const LevelPlan& plan, const CellMap& cells);

}  // namespace levelgen
