#pragma once
// The level map's geometry as plain numbers: which levels get nodes, where stars, tiles, decorations,
// path dots and the cloud band go, how far the map scrolls. The map scene turns these into nodes;
// the level generator lays the node positions out to fit the same numbers.
//
// Units are design units with the visible height VH: node positions come from the position file in
// map units (y scaled by VH / 1280), tiles repeat every 1440 units.
#include <vector>

#include "engine/core/geometry.h"

namespace hexpop::MapLayout {

inline constexpr int kMaxLevel = 400;
inline constexpr int kLevelsAhead = 10;     // locked levels shown above the newest one
inline constexpr float kTileStep = 1440;    // height of one background tile
inline constexpr int kTileCount = 40;
inline constexpr float kNodeScale = 1.2f;
inline constexpr float kArrowRise = 100;    // the marker stands this far above its node
inline constexpr float kParallax = 0.3f;    // the background lags the nodes by this share
inline constexpr float kPathEndGap = 40;    // free space at each end of a path segment
inline constexpr float kDotSpacing = 50;
inline constexpr int kSegmentsPerFrame = 10;

// Levels 1..nodeCount(unlocked) get a node.
int nodeCount(int unlocked);

// A position from the position file, in the scroll content.
hx::Vec2 nodePosition(hx::Vec2 filePos, float visibleHeight);

// The three stars of a played level with `stars` stars, left to right: true for a lit star. Empty
// when the level has no stars (then it shows none).
std::vector<bool> starPattern(int stars);
// Where star k (1..3) stands on a node nodeWidth wide: the middle one 5 units lower.
hx::Vec2 starPosition(int k, float nodeWidth);

// The background: tile `index` at `pos`, and the decorations beside it.
struct Piece {
  int index;  // into the tile table or the decoration table
  hx::Vec2 pos;
};
struct Backdrop {
  std::vector<Piece> tiles;
  std::vector<Piece> decorations;
};
int tileCount(int unlocked);
// Tiles from the bottom up to at most one tile above the last node (lastNodeY).
Backdrop backdrop(int unlocked, float visibleWidth, float visibleHeight, float lastNodeY);

// How far the map scrolls. currentY is the height of the newest level's node.
struct Extent {
  float top;        // M: the height the band starts at (less 0.6 VH)
  float scroll;     // E: the content is moved down by this when scrolled to its top
  hx::Size content; // the scroll content's size
  hx::Vec2 band;    // the cloud band's position in the content
};
Extent extent(int unlocked, float visibleWidth, float visibleHeight, float currentY);

// The cloud band: 8 x 15 clouds of size cloud, relative to the band's position.
std::vector<hx::Vec2> cloudBand(hx::Size cloud, float visibleWidth);

// The dots of the path segment from a to b: evenly spaced, kPathEndGap free at both ends, none when
// the segment is too short for one.
std::vector<hx::Vec2> pathDots(hx::Vec2 a, hx::Vec2 b);

// Whether building the map at this unlocked level asks the host for the rating dialog.
bool asksForRating(int unlocked);

}  // namespace hexpop::MapLayout
