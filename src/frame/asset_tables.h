#pragma once
// Asset tables shared by every screen, built once when the library loads.
#include <array>
#include <string>

namespace hexpop {

// Map background tiles: "map/m01.png" … "map/m06.png" repeated, 40 entries.
const std::array<std::string, 40>& mapTileImages();
// Map decorations "map/s0.png" … "map/s3.png".
const std::array<std::string, 4>& mapDecorationImages();
// Ball pictures by kind 0..25; kinds 18 and 19 have none (empty text).
const std::array<std::string, 26>& bubbleImages();

}  // namespace hexpop
