// Texture pages: every picture gets a place of its own inside the page.
#include "engine/backend/atlas_packer.h"

#include <gtest/gtest.h>

#include <vector>

namespace hx {
namespace {

struct Placed {
  int x, y, w, h;
};

bool overlap(const Placed& a, const Placed& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(AtlasPacker, PlacesDoNotOverlapAndStayOnThePage) {
  AtlasPacker page(256, 256);
  std::vector<Placed> placed;
  // Mixed sizes in no order, as pictures load: balls, buttons, thin bars, until the page is full.
  const int sizes[][2] = {{40, 40}, {90, 30}, {40, 38}, {200, 12}, {64, 64}, {30, 30}, {100, 50}, {12, 90}};
  for (int round = 0; round < 40; ++round) {
    const int w = sizes[round % 8][0], h = sizes[round % 8][1];
    int x = -1, y = -1;
    if (!page.place(w, h, x, y)) continue;
    const Placed p{x, y, w, h};
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + w, 256);
    EXPECT_LE(y + h, 256);
    for (const Placed& q : placed) EXPECT_FALSE(overlap(p, q)) << x << "," << y << " " << w << "x" << h;
    placed.push_back(p);
  }
  EXPECT_GT(placed.size(), 12u);
}

TEST(AtlasPacker, RefusesWhatCannotFitAndStartsOverWhenCleared) {
  AtlasPacker page(100, 100);
  int x = 0, y = 0;
  EXPECT_FALSE(page.place(101, 10, x, y));
  EXPECT_FALSE(page.place(10, 0, x, y));
  EXPECT_TRUE(page.place(100, 60, x, y));
  EXPECT_FALSE(page.place(50, 50, x, y));  // 40 rows left
  EXPECT_TRUE(page.place(50, 40, x, y));
  EXPECT_EQ(y, 60);
  page.clear();
  EXPECT_TRUE(page.place(100, 100, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

}  // namespace
}  // namespace hx
