// The software compositor's frame diff: which items keep their pixels and which regions are redrawn.
#include "engine/backend/compositor/frame_diff.h"

#include <gtest/gtest.h>

#include <vector>

namespace hx {
namespace {

// Every run() diffs a frame of this size, so test boxes must lie inside it. Its 2,000,000 pixels
// are also what a changed area is measured against in the whole-frame test.
constexpr int kW = 1000, kH = 2000;

FrameItem item(uint64_t hash, PixelBox box, bool uncut = false) {
  FrameItem it;
  it.hash = hash;
  it.box = box;
  it.uncut = uncut;
  return it;
}

// Adds areas without removing overlaps, so the sum is the area really covered only when the
// regions are disjoint.
long long covered(const std::vector<PixelBox>& regions) {
  long long total = 0;
  for (const PixelBox& r : regions) total += r.area();
  return total;
}

// The box must lie within a single region: one that is fully covered but split between two regions
// gives false.
bool contains(const std::vector<PixelBox>& regions, const PixelBox& box) {
  for (const PixelBox& r : regions)
    if (r.intersect(box) == box) return true;
  return false;
}

struct Diff {
  std::vector<PixelBox> regions;
  std::vector<char> kept;
  bool partial = false;
};

// The current frame comes first and the previous one second. The caller owns the FrameDiff, so a
// test can reuse its scratch by passing the same one again.
Diff run(FrameDiff& diff, const std::vector<FrameItem>& now, const std::vector<FrameItem>& last) {
  Diff d;
  d.partial = diff.changedRegions(now, last, kW, kH, d.regions, d.kept);
  return d;
}

const PixelBox kA{10, 10, 60, 60}, kB{500, 900, 560, 960}, kC{800, 1800, 900, 1900};

TEST(FrameDiff, SameFrameRedrawsNothingAndKeepsEveryItem) {
  FrameDiff diff;
  // Two items share hash 2 at different places, so each must find its own partner for all three to
  // be kept.
  const std::vector<FrameItem> frame{item(1, kA), item(2, kB), item(2, kC)};
  Diff d = run(diff, frame, frame);
  EXPECT_TRUE(d.partial);
  EXPECT_TRUE(d.regions.empty());
  EXPECT_EQ(d.kept, (std::vector<char>{1, 1, 1}));
  // Again with the scratch of the first call reused.
  d = run(diff, frame, frame);
  EXPECT_TRUE(d.regions.empty());
}

// What changed, and what must then be redrawn: the changed items' new and old places, and nothing
// else. Equal hashes match one for one.
TEST(FrameDiff, RedrawsWhereItemsAppearVanishMoveOrChangeOrder) {
  struct Case {
    const char* what;
    std::vector<FrameItem> last, now;
    std::vector<char> kept;
    std::vector<PixelBox> redrawn, untouched;
  };
  const PixelBox aMoved{700, 10, 750, 60};
  // Each row gives last before now, the reverse of run(), and kept has one entry per item of now:
  // "vanishes" expects one entry although last held two items. The moved item carries a new hash,
  // 3 instead of 1.
  const std::vector<Case> cases{
      {"appears", {item(1, kA)}, {item(1, kA), item(2, kB)}, {1, 0}, {kB}, {kA}},
      {"vanishes", {item(1, kA), item(2, kB)}, {item(1, kA)}, {1}, {kB}, {kA}},
      {"moves", {item(1, kA), item(2, kB)}, {item(3, aMoved), item(2, kB)}, {0, 1}, {kA, aMoved}, {kB}},
      {"changes order", {item(1, kA), item(2, kB), item(3, kC)}, {item(2, kB), item(3, kC), item(1, kA)},
       {1, 1, 0}, {kA}, {kB, kC}},
      {"a twin appears", {item(7, kA)}, {item(7, kA), item(7, kC)}, {1, 0}, {kC}, {kA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameDiff diff;
    const Diff d = run(diff, c.now, c.last);
    EXPECT_TRUE(d.partial);
    EXPECT_EQ(d.kept, c.kept);
    for (const PixelBox& b : c.redrawn) EXPECT_TRUE(contains(d.regions, b));
    // Without this check, redrawing the whole frame would pass too.
    for (const PixelBox& b : c.untouched)
      for (const PixelBox& r : d.regions) EXPECT_TRUE(r.intersect(b).empty());
  }
}

TEST(FrameDiff, NearbyRegionsJoinFarOnesStayApart) {
  FrameDiff diff;
  const PixelBox left{100, 100, 140, 140}, right{150, 100, 190, 140};  // 10 pixels between them
  // With an empty last frame every item counts as new. Joining the near pair gives 90 x 40 = 3600
  // pixels against 3200 apart, a waste of only 400.
  Diff d = run(diff, {item(1, left), item(2, right), item(3, kC)}, {});
  ASSERT_EQ(d.regions.size(), 2u);
  EXPECT_TRUE(contains(d.regions, {100, 100, 190, 140}));
  EXPECT_TRUE(contains(d.regions, kC));
}

TEST(FrameDiff, OverlappingRegionsThatWouldWasteMuchAreCutApart) {
  // Two long bars crossing: their joint box would take in most of a 600 x 800 rectangle.
  FrameDiff diff;
  const PixelBox across{0, 300, 600, 500}, down{300, 0, 320, 800};
  const Diff d = run(diff, {item(1, across), item(2, down)}, {});
  EXPECT_TRUE(contains(d.regions, across));
  // 120,000 + 16,000 - 4,000 = 132,000 pixels, against 480,000 for the joint box. The crossing is
  // counted once.
  EXPECT_EQ(covered(d.regions), across.area() + down.area() - 20 * 200);
  for (size_t a = 0; a < d.regions.size(); ++a)
    for (size_t b = a + 1; b < d.regions.size(); ++b) EXPECT_TRUE(d.regions[a].intersect(d.regions[b]).empty());
}

TEST(FrameDiff, ARegionTakesInATurnedCopyWhole) {
  FrameDiff diff;
  // The two boxes share only the 20 x 20 corner at (380, 380). The turned item itself is
  // unchanged, yet the redraw must cover all of it.
  const PixelBox turned{200, 200, 400, 400}, moving{380, 380, 420, 420};
  const std::vector<FrameItem> last{item(1, turned, true), item(2, {600, 600, 640, 640})};
  const Diff d = run(diff, {item(1, turned, true), item(3, moving)}, last);
  EXPECT_TRUE(contains(d.regions, turned));
  EXPECT_TRUE(contains(d.regions, moving));
}

TEST(FrameDiff, ManyRegionsAreJoinedDownToTheLimit) {
  FrameDiff diff;
  std::vector<FrameItem> now;
  // Six columns by ten rows of 8 x 8 boxes, with gaps of 152 and 182 pixels; the last one ends at
  // (808, 1718).
  for (int i = 0; i < 60; ++i) now.push_back(item(uint64_t(100 + i), {(i % 6) * 160, (i / 6) * 190, (i % 6) * 160 + 8, (i / 6) * 190 + 8}));
  const Diff d = run(diff, now, {});
  EXPECT_TRUE(d.partial);
  EXPECT_LE(d.regions.size(), FrameDiff::kMaxRegions);
  // Joining may enlarge regions but must not lose a box.
  for (const FrameItem& it : now) EXPECT_TRUE(contains(d.regions, it.box));
}

TEST(FrameDiff, AFrameMostlyChangedIsDrawnWhole) {
  FrameDiff diff;
  // The new item covers 1000 x 1400 pixels, 70% of the frame.
  const Diff d = run(diff, {item(1, {0, 0, kW, kH * 7 / 10})}, {item(2, {0, 0, 10, 10})});
  EXPECT_FALSE(d.partial);
  // Empty boxes (a draw wholly outside the frame) redraw nothing.
  const Diff none = run(diff, {item(5, {})}, {});
  // A partial result with no regions means nothing to redraw, unlike false, which means draw
  // everything.
  EXPECT_TRUE(none.partial);
  EXPECT_TRUE(none.regions.empty());
}

}  // namespace
}  // namespace hx
