#pragma once
// The map's position file: one node per level climbing the map, about ten levels per 1280 units, so
// the newest node stays below the map's cloud band (which sits ten levels' worth above every ten
// levels unlocked). The path winds across the open middle of the tiles, at least 130 units between
// neighbours so every segment shows dots.
#include <string>

namespace levelgen {

struct NodePos {
  int x, y;  // map units (y is scaled by the screen's height ÷ 1280 on the map)
};
NodePos nodePosition(int level);
std::string positionFile(int levels);

}  // namespace levelgen
