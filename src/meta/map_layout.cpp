/*
 * Stateless arithmetic for the level map. tileCount feeds both backdrop and extent, so the
 * background and the scroll range grow together as levels unlock; the other functions stand alone
 * and depend on nothing but their arguments.
 */
#include "meta/map_layout.h"

#include <algorithm>
#include <cmath>

namespace hexpop::MapLayout {

int nodeCount(int unlocked) { return std::clamp(unlocked + kLevelsAhead, 0, kMaxLevel); }

hx::Vec2 nodePosition(hx::Vec2 filePos, float visibleHeight) {
  return {filePos.x, filePos.y * visibleHeight / 1280.0f};
}

std::vector<bool> starPattern(int stars) {
  if (stars < 1) return {};
  return {stars >= 1, stars >= 2, stars >= 3};
}

hx::Vec2 starPosition(int k, float nodeWidth) {
  return {nodeWidth * 0.5f + float(k - 2) * 30.0f, k == 2 ? 25.0f : 30.0f};
}

// Unlocked 25 gives 4 tiles; 400 would give 42 and is held at 40.
int tileCount(int unlocked) { return std::min(std::max(unlocked, 0) / 10 + 2, kTileCount); }

Backdrop backdrop(int unlocked, float visibleWidth, float visibleHeight, float lastNodeY) {
  Backdrop out;
  const int tiles = tileCount(unlocked);
  for (int i = 0; i < tiles; ++i) {
    const float y = visibleHeight * 0.5f + kTileStep * float(i);
    if (y > lastNodeY + kTileStep) break;
    out.tiles.push_back({i, {visibleWidth * 0.5f, y}});
    if (i >= 1) {
      // The left side draws from decorations 0 to 2, the right from 1 to 3, so the two sides of a
      // tile never match.
      out.decorations.push_back({i % 3, {visibleWidth * 0.15f, y - 600.0f}});
      out.decorations.push_back({i % 3 + 1, {visibleWidth * 0.85f, y - 850.0f}});
    }
  }
  return out;
}

Extent extent(int unlocked, float visibleWidth, float visibleHeight, float currentY) {
  const int tiles = tileCount(unlocked);
  Extent e;
  e.top = std::trunc(std::min(currentY, float(tiles - 1) * visibleHeight + 0.4f * visibleHeight));
  // With height 1280, 15 unlocked and currentY 2000, top is 2000, scroll 1488, and content height
  // and band both 2768: the band sits on the content's upper edge.
  e.scroll = std::max(0.0f, std::trunc(e.top - 0.4f * visibleHeight));
  e.content = {visibleWidth, visibleHeight + e.scroll};
  e.band = {visibleWidth * 0.5f, visibleHeight * 0.6f + e.top};
  if (unlocked >= kMaxLevel) {
    // The last level: the band closes the map above the final tile instead.
    e.content = {visibleWidth, visibleHeight * float(tiles) + 150.0f};
    e.band = {visibleWidth * 0.5f, visibleHeight * float(tiles)};
  }
  return e;
}

std::vector<hx::Vec2> cloudBand(hx::Size cloud, float visibleWidth) {
  std::vector<hx::Vec2> out;
  out.reserve(8 * 15);
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 15; ++b)
      out.push_back({cloud.width * float(a - b % 3) / 3.0f - visibleWidth * 0.5f,
                     cloud.height * float(b) * 0.5f + cloud.height * float(a % 2) * 0.25f});
  return out;
}

std::vector<hx::Vec2> pathDots(hx::Vec2 a, hx::Vec2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // A 300-unit segment has 220 free, so 4 dots, 44 apart. Coincident points give a negative n and
  // return before the division by d.
  const int n = int(std::floor((d - 2 * kPathEndGap) / kDotSpacing));
  std::vector<hx::Vec2> out;
  if (n < 1) return out;
  const float ux = dx / d, uy = dy / d, span = d - 2 * kPathEndGap;
  for (int j = 1; j <= n; ++j) {
    const float along = kPathEndGap + float(j) * span / float(n + 1);
    out.push_back({b.x + ux * along, b.y + uy * along});
  }
  return out;
}

// True at 6, then 15, 25, 35 and so on.
bool asksForRating(int unlocked) { return unlocked == 6 || (unlocked > 10 && (unlocked - 5) % 10 == 0); }

}  // namespace hexpop::MapLayout
