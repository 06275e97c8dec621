#pragma once
// A designed level as the game reads it: pets to free, shots, starting balls.
#include <string>

#include "cell_map.h"

namespace levelgen {

// iCount is the number of pets on the board; rows and columns are written 1-based, row by row.
std::string levelJson(const CellMap& cells, int shots);
int petCount(const CellMap& cells);

}  // namespace levelgen
