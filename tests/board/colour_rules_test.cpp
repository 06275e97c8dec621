#include "board/colour_rules.h"

#include <gtest/gtest.h>

namespace hexpop {
namespace {

using board::Draw;

// Answers every index of the range once per round, so a pick's odds can be counted exactly.
struct EveryIndex {
  int next = 0;
  int operator()(int lo, int hi) {
    int v = lo + next % (hi - lo + 1);
    ++next;
    return v;
  }
};

TEST(ColoursInPlay, PlainColoursOnceInOrderOfFirstSight) {
  EXPECT_EQ(board::coloursInPlay({3, 11, 3, 0, 7, 15, 6, 0, 26, 20}), (std::vector<int>{3, 0, 6}));
  std::vector<int> list{2};
  board::addColour(list, 5);
  board::addColour(list, 2);
  board::addColour(list, 9);
  board::addColour(list, -1);
  EXPECT_EQ(list, (std::vector<int>{2, 5}));
}

TEST(ColoursInPlay, WaitingBallOfAGoneColourTakesTheFirstListed) {
  EXPECT_EQ(board::colourStillInPlay({4, 1}, 3), 4);
  EXPECT_EQ(board::colourStillInPlay({4, 1}, 1), 1);
  EXPECT_EQ(board::colourStillInPlay({}, 3), 3);
}

TEST(OpeningColour, LevelFourAndTheLastLayoutRow) {
  auto row = [](std::initializer_list<int> values) {
    std::map<int, int> r;
    int c = 0;
    for (int v : values) r[c++] = v;
    return r;
  };
  std::map<int, std::map<int, int>> ten{{0, row({1, 1, 1, 1, 1, 1, 1, 1, 1, 1})},
                                        {5, row({103, 2, 2, 2, 2, 2, 2, 2, 2, 2})}};
  std::map<int, std::map<int, int>> eight{{5, row({103, 2, 2, 2, 2, 2, 2, 2})}};
  std::map<int, std::map<int, int>> specialsFirst{{3, row({7, 11, 217, 305, 1, 1, 1, 1, 1})}};
  std::map<int, std::map<int, int>> noPlain{{3, row({7, 7, 7, 7, 7, 7, 7, 7, 7})}};
  struct Case {
    int level;
    const std::map<int, std::map<int, int>>* layout;
    std::optional<int> want;
  } cases[] = {
      {4, &eight, 0},              // level 4 opens yellow whatever the board
      {7, &ten, 3},                // a pet of colour 3 heads the last row
      {7, &eight, std::nullopt},   // too short a row: the probes decide
      {7, &specialsFirst, 5},      // specials and marked specials are skipped; 305 is a pirate of 5
      {7, &noPlain, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(board::levelOpeningColour(c.level, *c.layout), c.want) << c.level;
  EXPECT_EQ(board::levelOpeningColour(7, {}), std::nullopt);
}

TEST(ProbeChoice, AColourComesAsOftenAsTheProbesReachIt) {
  std::vector<int> hits(15, 3);
  hits.insert(hits.end(), 5, 4);
  hits.insert(hits.begin() + 7, 12);  // a special hit counts for nothing
  EveryIndex every;
  Draw draw = std::ref(every);
  int red = 0;
  for (int i = 0; i < 20; ++i) red += board::chooseFromProbes(hits, {4, 3}, draw) == 3;
  EXPECT_EQ(red, 15);  // three times in four
}

TEST(ProbeChoice, WithoutPlainHitsTheColoursInPlayDecideThenYellow) {
  EveryIndex every;
  Draw draw = std::ref(every);
  std::vector<int> got;
  for (int i = 0; i < 3; ++i) got.push_back(board::chooseFromProbes({10, 17}, {5, 1, 2}, draw));
  EXPECT_EQ(got, (std::vector<int>{5, 1, 2}));
  EXPECT_EQ(board::chooseFromProbes({}, {}, draw), 0);
  // A draw out of range is held inside the list.
  EXPECT_EQ(board::drawColour({5, 1}, [](int, int) { return 9; }), 1);
}

TEST(ProbeChoice, TwentyTargetsAcrossTheMiddleLine) {
  hx::Size visible{720, 1280};
  EXPECT_EQ(board::colourProbeTarget(0, visible), hx::Vec2(0, 640));
  EXPECT_EQ(board::colourProbeTarget(19, visible), hx::Vec2(684, 640));
}

}  // namespace
}  // namespace hexpop
