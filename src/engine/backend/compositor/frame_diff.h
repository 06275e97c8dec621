#pragma once
// What changed between two frames of recorded draws, and where.
//
// A frame is a list of items in drawing order (a draw, or a clipping node with all it holds), each
// with a hash of everything that decides its pixels and the pixels it may touch. Items of this
// frame are matched with the last frame's by hash; the matched ones that keep their drawing order
// (the longest run in order) keep their pixels. The rest, and the last frame's items that vanished,
// are the regions to redraw. Outside those every pixel is covered by the same items in the same
// order as before, so it already holds what a whole redraw would give.
//
// Pure: no renderer, no pictures; the frame's size comes in as a value.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/backend/compositor/pixel_box.h"

namespace hx {

struct FrameItem {
  uint64_t hash = 0;
  PixelBox box;                  // the pixels it may touch (already cut by its scissor and the frame)
  uint32_t begin = 0, end = 0;   // the recorded commands it spans, for whoever replays it
  // Drawn by a copy whose pixels depend on where a clip cuts it (a turned copy): a region takes it
  // in whole or not at all.
  bool uncut = false;
};

class FrameDiff {
 public:
  // Two regions become one when that takes in at most this many pixels more; more than
  // kMaxRegions are joined where it wastes least.
  static constexpr long long kJoinWaste = 48 * 48;
  static constexpr size_t kMaxRegions = 24;
  // Rounds of joining and cutting regions apart (each usually settles in one or two).
  static constexpr int kJoinPasses = 6;
  // Regions covering more of the frame than this: the frame is drawn whole.
  static constexpr double kWholeShare = 0.6;

  // The regions of a width x height frame whose items differ from last's, into out; false when the
  // whole frame should be drawn instead. kept[i]: item i has the same pixels and place in the
  // order as last frame (filled either way).
  bool changedRegions(const std::vector<FrameItem>& items, const std::vector<FrameItem>& last, int width,
                      int height, std::vector<PixelBox>& out, std::vector<char>& kept);

 private:
  // Kept between frames: an idle frame allocates nothing.
  std::vector<std::pair<uint64_t, uint32_t>> last_;
  std::vector<char> taken_, lastMatched_;
  std::vector<int> match_, tails_, tailAt_, prev_;
  std::vector<size_t> order_;
  std::vector<PixelBox> pieces_;
};

}  // namespace hx
