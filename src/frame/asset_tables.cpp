#include "frame/asset_tables.h"

namespace hexpop {
namespace {
// Built when the library loads, as the screens expect them to exist before any scene.
const std::array<std::string, 40> kMapTiles = [] {
  std::array<std::string, 40> t;
  for (int i = 0; i < 40; ++i) t[size_t(i)] = "map/m0" + std::to_string(i % 6 + 1) + ".png";
  return t;
}();

const std::array<std::string, 4> kDecorations = {"map/s0.png", "map/s1.png", "map/s2.png", "map/s3.png"};

const std::array<std::string, 26> kBubbles = [] {
  std::array<std::string, 26> t;
  for (int k = 0; k <= 9; ++k) t[size_t(k)] = "bubble/bubble_" + std::to_string(k) + ".png";
  // Kinds 10..17 skip picture 10, which is the aiming-line booster's icon.
  for (int k = 10; k <= 17; ++k) t[size_t(k)] = "bubble/bubble_" + std::to_string(k + 1) + ".png";
  for (int k = 20; k <= 25; ++k) t[size_t(k)] = "bubble/bubble_" + std::to_string(k) + ".png";
  return t;
}();
}  // namespace

const std::array<std::string, 40>& mapTileImages() { return kMapTiles; }
const std::array<std::string, 4>& mapDecorationImages() { return kDecorations; }
const std::array<std::string, 26>& bubbleImages() { return kBubbles; }

}  // namespace hexpop
