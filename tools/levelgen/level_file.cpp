/*
 * Serialises a board to JSON text: pet count and shots first, then one entry per ball, in the
 * map's own order.
 */
#include "level_file.h"

#include <cstdio>

namespace levelgen {

int petCount(const CellMap& cells) {
  int pets = 0;
  // Integer division picks out codes 100 to 199: 103 counts as a pet, 203 does not.
  for (const auto& [cell, code] : cells) pets += code / 100 == 1;
  return pets;
}

std::string levelJson(const CellMap& cells, int shots) {
  std::string json = "{\n  \"iCount\": " + std::to_string(petCount(cells)) + ",\n  \"fireBubble\": " +
                     std::to_string(shots) + ",\n  \"targetBubble\": [";
  int row = -1;
  bool first = true;
  for (const auto& [cell, code] : cells) {
    char item[96];
    std::snprintf(item, sizeof item, "{\"row\": %d, \"cololumn\": %d, \"color\": %d}", cell.first + 1, cell.second + 1, code);
    // The first entry takes no comma; later ones break the line only when the row changes.
    json += first ? "\n    " : (cell.first != row ? ",\n    " : ", ");
    json += item;
    row = cell.first;
    first = false;
  }
  return json + "\n  ]\n}\n";
}

}  // namespace levelgen
