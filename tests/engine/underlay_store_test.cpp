// The software frame's kept underlays: which one a region is redrawn from, and which go.
#include "engine/backend/compositor/underlay_store.h"

#include <gtest/gtest.h>

#include <map>

namespace hx {
namespace {

constexpr long long kFrameArea = 1000 * 1000;

// Hashes as the frame would give them now: by box and item count, changed where a test says so.
struct Hashes {
  std::map<std::pair<int, uint32_t>, uint64_t> changed;  // (box's x0, items) -> the hash now
  uint64_t operator()(const PixelBox& box, uint32_t items) const {
    const auto it = changed.find({box.x0, items});
    return it != changed.end() ? it->second : uint64_t(box.x0) * 1000 + items;
  }
};

PixelBox boxAt(int x, int size = 100) { return {x, 0, x + size, size}; }

TEST(UnderlayStore, FindsAnUnderlayThatHoldsTheRegionAndStillHolds) {
  UnderlayStore store(8);
  Hashes now;
  const UnderlayStore::Hash hash = [&now](const PixelBox& b, uint32_t items) { return now(b, items); };
  Underlay& u = store.add(boxAt(0), 5, now(boxAt(0), 5), 1, 1, kFrameArea);
  EXPECT_EQ(u.pixels.size(), size_t(100 * 100));

  struct Case {
    const char* what;
    PixelBox region;
    uint32_t items;
    bool found;
  };
  const Case cases[] = {
      {"inside", {10, 10, 50, 50}, 9, true},
      {"the whole box", boxAt(0), 5, true},
      {"reaching past the box", {50, 50, 150, 90}, 9, false},
      {"fewer items in the frame than it was drawn from", {10, 10, 50, 50}, 4, false},
  };
  for (const Case& c : cases) {
    Underlay* f = store.find(c.region, c.items, hash, 7, 3);
    EXPECT_EQ(f != nullptr, c.found) << c.what;
    if (f) {
      EXPECT_EQ(f, &u) << c.what;
    }
  }
  EXPECT_EQ(u.lastUse, 7u);
  EXPECT_EQ(u.lastFrame, 3u);

  // One of the items below it changed: it no longer holds.
  now.changed[{0, 5}] = 42;
  EXPECT_EQ(store.find({10, 10, 50, 50}, 9, hash, 8, 4), nullptr);
}

TEST(UnderlayStore, TheLeastRecentlyUsedGoFirstForCountAndForArea) {
  Hashes now;
  const UnderlayStore::Hash hash = [&now](const PixelBox& b, uint32_t items) { return now(b, items); };
  UnderlayStore store(3);
  for (int i = 0; i < 3; ++i) store.add(boxAt(i * 100), 1, now(boxAt(i * 100), 1), unsigned(i + 1), 1, kFrameArea);
  // The first is used again: the second is now the oldest, and goes for a fourth.
  ASSERT_NE(store.find(boxAt(0), 1, hash, 10, 2), nullptr);
  store.add(boxAt(300), 1, now(boxAt(300), 1), 11, 2, kFrameArea);
  EXPECT_EQ(store.size(), 3u);
  EXPECT_NE(store.find(boxAt(0), 1, hash, 12, 2), nullptr);
  EXPECT_EQ(store.find(boxAt(100), 1, hash, 12, 2), nullptr);
  EXPECT_NE(store.find(boxAt(200), 1, hash, 12, 2), nullptr);

  // Together they may hold half the frame: a large one pushes out as many as it needs.
  UnderlayStore wide(8);
  for (int i = 0; i < 4; ++i) wide.add(boxAt(i * 300, 300), 1, 0, unsigned(i + 1), 1, kFrameArea);  // 360,000
  wide.add(boxAt(2000, 400), 1, 0, 9, 1, kFrameArea);  // 160,000 more: 520,000 > 500,000
  EXPECT_EQ(wide.size(), 4u);
  wide.add(boxAt(3000, 700), 1, 0, 10, 1, kFrameArea);  // 490,000: room for nothing else
  EXPECT_EQ(wide.size(), 1u);
}

TEST(UnderlayStore, UnderlaysNoFrameDrewFromGo) {
  UnderlayStore store(8);
  store.add(boxAt(0), 1, 0, 1, 10, kFrameArea);
  store.add(boxAt(100), 1, 0, 2, 100, kFrameArea);
  store.dropUnused(130, 120);  // the first was last drawn from 120 frames ago: it stays
  EXPECT_EQ(store.size(), 2u);
  store.dropUnused(131, 120);
  EXPECT_EQ(store.size(), 1u);
  store.dropUnused(300, 120);
  EXPECT_EQ(store.size(), 0u);
}

}  // namespace
}  // namespace hx
