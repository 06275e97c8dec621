#pragma once
// One level's configuration, from the position file and the level's own file.
#include <cstdint>
#include <map>

#include "engine/core/geometry.h"

namespace hexpop {

struct STollgateConfig {
  int32_t level = 0;
  int32_t star2Score = 0;   // kept with the entry; stars come from the shots left
  int32_t star3Score = 0;
  int32_t iCount = 0;       // pets to free
  int32_t fireBubble = 0;   // shots given
  hx::Vec2 pos;             // node position on the map
  // row → column → colour code (kind + 100 × marker), rows and columns 0-based.
  std::map<int, std::map<int, int>> targetBubble;
};

// Colour-code markers applied at level set-up.
enum class BubbleMarker { None, Pet, ColorChanger, Pirate, AddShots };
inline int colourCodeKind(int code) { return code < 100 ? code : code % 100; }
inline BubbleMarker colourCodeMarker(int code) {
  if (code < 100) return BubbleMarker::None;
  if (code < 200) return BubbleMarker::Pet;
  if (code < 300) return BubbleMarker::ColorChanger;
  if (code < 400) return BubbleMarker::Pirate;
  return BubbleMarker::AddShots;
}

}  // namespace hexpop
