#include "board/clear_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace hexpop {
namespace {

// A board written as rows of characters: '.' empty, digits and letters are kinds (a = 10, b = 11 ...).
struct TextBoard {
  std::vector<std::string> rows;
  int operator()(int r, int c) const {
    if (r < 0 || r >= int(rows.size()) || c < 0 || c >= int(rows[r].size())) return board::kEmpty;
    char ch = rows[r][c];
    if (ch == '.') return board::kEmpty;
    return ch >= 'a' ? 10 + (ch - 'a') : ch - '0';
  }
};

TEST(ClearShots, PiratesNeverBelowZeroAndAddShotsReloadAnEmptyCannon) {
  EXPECT_EQ(board::shotsAfterPirate(10), 7);
  EXPECT_EQ(board::shotsAfterPirate(4), 1);
  EXPECT_EQ(board::shotsAfterPirate(3), 0);
  EXPECT_EQ(board::shotsAfterPirate(2), 0);
  EXPECT_EQ(board::shotsAfterPirate(0), 0);
  auto empty = board::shotsAfterAddBall(0);
  EXPECT_TRUE(empty.reloadCannon);
  EXPECT_EQ(empty.shots, 3);
  auto some = board::shotsAfterAddBall(5);
  EXPECT_FALSE(some.reloadCannon);
  EXPECT_EQ(some.shots, 8);
}

TEST(ClearPoints, FallingBallsDoubleOnceWon) {
  EXPECT_EQ(board::fallPointsPerBall(1, false), 10);
  EXPECT_EQ(board::fallPointsPerBall(1, true), 20);
  EXPECT_EQ(board::fallPointsPerBall(0, true), 16);
}

TEST(Ice, OnlyAPlainBallClearedByALandingThaws) {
  // (1,1) in an odd row touches (0,1), (0,2), (1,0), (1,2), (2,1), (2,2).
  TextBoard b{{".ff.......", "f3f", ".f1"}};
  auto ice = board::iceToThaw(b, 1, 1, 3, true);
  EXPECT_EQ(ice, (std::vector<RowCol>{{1, 0, 1}, {1, 2, 1}, {0, 1, 1}, {2, 1, 1}, {0, 2, 1}}));
  EXPECT_TRUE(board::iceToThaw(b, 1, 1, 3, false).empty());   // rocket burn, pass-through hit
  EXPECT_TRUE(board::iceToThaw(b, 1, 1, 10, true).empty());   // a bomb thaws nothing
  EXPECT_TRUE(board::iceToThaw(b, 1, 1, 15, true).empty());   // nor does ice itself
}

TEST(Praise, SoundsAndPictureByClearedAndFallen) {
  struct Case {
    int cleared, fallen;
    std::vector<std::string> sounds;
    std::string picture;
  } cases[] = {
      {6, 6, {}, ""},
      {7, 0, {"sound/cool.ogg"}, "ui/cool.png"},
      {9, 0, {"sound/cool.ogg"}, "ui/cool.png"},
      {10, 0, {"sound/good.ogg"}, "ui/good.png"},
      {12, 0, {"sound/good.ogg"}, "ui/good.png"},
      {14, 0, {"sound/good.ogg"}, "ui/good.png"},
      {15, 0, {"sound/verygood.ogg"}, "ui/veryGood.png"},
      {0, 7, {"sound/perfect.ogg"}, "ui/perfect.png"},
      {7, 7, {"sound/cool.ogg", "sound/perfect.ogg"}, "ui/perfect.png"},
  };
  for (const auto& c : cases) {
    auto p = board::praiseFor(c.cleared, c.fallen);
    EXPECT_EQ(p.sounds, c.sounds) << c.cleared << "/" << c.fallen;
    EXPECT_EQ(p.picture, c.picture) << c.cleared << "/" << c.fallen;
  }
}

TEST(Shake, ThreeStepsThroughBallsPushedAwayFromTheShot) {
  // The shot lands at (2, 4). A chain runs right along row 2 to (2, 8); (2, 7) is three steps away
  // and shakes, (2, 8) is four and stays. The lone ball at (5, 4) is reached only through empty
  // cells and stays too.
  TextBoard b{{"..........", "...11....", "....31111.", "..........", "..........", "....1....."}};
  auto steps = board::shakeAround(b, 2, 4);
  std::map<std::pair<int, int>, std::pair<int, int>> got;
  for (const auto& s : steps) {
    EXPECT_TRUE(got.emplace(std::pair{s.row, s.column}, std::pair{s.dx, s.dy}).second) << "twice";
  }
  EXPECT_FALSE(got.count({2, 4}));  // the shot shakes on its own
  EXPECT_EQ(got.at({2, 5}), (std::pair{10, 0}));
  EXPECT_EQ(got.at({2, 7}), (std::pair{10, 0}));
  EXPECT_FALSE(got.count({2, 8}));
  EXPECT_FALSE(got.count({5, 4}));
  EXPECT_EQ(got.at({1, 3}), (std::pair{-10, 10}));  // above and left
  EXPECT_EQ(got.at({1, 4}), (std::pair{0, 10}));
  EXPECT_EQ(got.size(), 5u);
  EXPECT_EQ(board::shotShakeDx(6), -10);
  EXPECT_EQ(board::shotShakeDx(7), 10);
}

}  // namespace
}  // namespace hexpop
