/*
 * Checks how level text becomes data, from a single map position, through the position list and
 * one level's board, up to the profile's catalogue that joins them. The readers get literal text,
 * and a log capture opened before the call counts the lines they write about bad input. The
 * catalogue test writes asset files first, fills the catalogue and then asks for levels. Its steps
 * build on each other: files are rewritten between requests to tell answers held in memory from
 * fresh reads.
 */
#include <gtest/gtest.h>

#include "engine/io/log.h"
#include "frame/global_parameter.h"
#include "frame/level_files.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

using ProfileTest = testing::ProfileTest;

TEST(MapPosition, PiecesAtCommas) {
  struct Case {
    const char* text;
    bool ok;
    float x, y;
  };
  // Empty pieces are dropped before counting, and exactly two must remain: "120,,80" passes, ",,"
  // has none. A number ends at its first non-digit, so "12x" gives 12, and one too large for an
  // int is held at the int maximum.
  const Case cases[] = {{"120,80", true, 120, 80}, {"120", false, 0, 0},   {"1,2,3", false, 0, 0},
                        {"120,,80", true, 120, 80}, {" 12x,  7", true, 12, 7}, {",,", false, 0, 0},
                        {"99999999999,-5", true, 2147483647.0f, -5}};
  for (const auto& c : cases) {
    hx::Vec2 p;
    EXPECT_EQ(parseMapPosition(c.text, p), c.ok) << c.text;
    EXPECT_EQ(p, hx::Vec2(c.x, c.y)) << c.text;
  }
}

TEST(PositionFile, ReadsEveryEntryInOrderAndSurvivesBadMembers) {
  hx::LogCapture log;
  auto list = readTollgatePositions(
      R"({"tollgatePos":[{"level":1,"star2Score":100,"star3Score":200,"pos":"120,80"},
                          {"level":"two","pos":5}, 7, {"level":3}]})",
      "pos.json");
  // An element that is no object still takes its place: the bare 7 is entry 2, which puts level 3
  // at index 3.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].level, 1);
  EXPECT_EQ(list[0].star3Score, 200);
  EXPECT_EQ(list[0].pos, hx::Vec2(120, 80));
  EXPECT_EQ(list[1].level, 0);
  EXPECT_EQ(list[3].level, 3);
  // Several bad members in one file still make a single line.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("pos.json"));
}

TEST(PositionFile, UnusableFilesGiveNothingAndOneLine) {
  for (const char* text : {"", "not json", "[1,2]", R"({"tollgatePos":{}})", R"({"other":[]})"}) {
    hx::LogCapture log;
    EXPECT_TRUE(readTollgatePositions(text, "p.json").empty()) << text;
    EXPECT_EQ(log.lines().size(), 1u) << text;
  }
}

TEST(LevelFile, CellsColoursAndFallbacks) {
  STollgateConfig c;
  c.iCount = 9;
  hx::LogCapture log;
  // Rows and columns count from 1 in the file and from 0 in the board, so row 2, cololumn 9 lands
  // in [1][8].
  ASSERT_TRUE(readLevelFile(R"({"fireBubble":30,"targetBubble":[
      {"row":1,"cololumn":1,"color":3},{"row":1,"cololumn":1,"color":104},
      {"row":2,"cololumn":9,"color":2},
      {"row":2,"cololumn":10,"color":2},
      {"row":0,"cololumn":1,"color":2},
      {"cololumn":3,"color":5},
      {"row":3,"cololumn":2,"color":-4},
      {"row":4,"cololumn":1,"color":"red"}]})",
                            "level7.json", c));
  EXPECT_EQ(c.iCount, 9);  // absent: kept
  EXPECT_EQ(c.fireBubble, 30);
  EXPECT_EQ(c.targetBubble[0][0], 104);  // the later element for a cell wins
  EXPECT_EQ(c.targetBubble[1][8], 2);    // column 9 of an odd row is its last cell
  EXPECT_FALSE(c.targetBubble[1].count(9));
  EXPECT_EQ(c.targetBubble[0][2], 5);    // a missing row means index 0
  // The only element for row 3 has a negative colour, so not even an empty row may appear.
  EXPECT_FALSE(c.targetBubble.count(2));
  EXPECT_EQ(c.targetBubble[3][0], 0);    // a colour of the wrong type reads as 0
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("level7.json"));
}

TEST(LevelFile, HostileInputNeitherCrashesNorChangesTheEntry) {
  // Nesting this deep would exhaust the stack of a reader that recursed without a limit.
  std::string deep(100000, '[');
  const std::string cases[] = {deep, "{", "[]", "null", R"({"targetBubble":{}})",
                               R"({"fireBubble":1e300,"iCount":99999999999})",
                               R"({"targetBubble":[{"row":2147483647,"cololumn":-2147483648,"color":1}]})"};
  for (const auto& text : cases) {
    STollgateConfig c;
    // A value set beforehand shows that 1e300, which no int can hold, leaves the field as it was.
    c.fireBubble = 12;
    readLevelFile(text, "bad.json", c);
    EXPECT_EQ(c.fireBubble, 12) << text.substr(0, 40);
    EXPECT_TRUE(c.targetBubble.empty()) << text.substr(0, 40);
  }
}

TEST_F(ProfileTest, CatalogueIsFilledOnceAndBoardsLoadLazily) {
  writeAsset("config/allTollgatePosition.json",
             R"({"tollgatePos":[{"level":1,"pos":"10,20"},{"level":2,"pos":"30,40"}]})");
  writeAsset("config/level1.json", R"({"iCount":1,"fireBubble":25,"targetBubble":[{"row":1,"cololumn":2,"color":101}]})");
  writeAsset("config/level2.json", R"({"iCount":1,"fireBubble":20,"targetBubble":[]})");
  auto& p = profile();
  p.fillTollgatePos();
  p.fillTollgatePos();
  ASSERT_EQ(p.getTollgateCount(), 2u);

  STollgateConfig shallow = p.getTollgateConfigByLevel(1, false);
  EXPECT_EQ(shallow.pos, hx::Vec2(10, 20));
  EXPECT_TRUE(shallow.targetBubble.empty());
  STollgateConfig full = p.getTollgateConfigByLevel(1, true);
  EXPECT_EQ(full.fireBubble, 25);
  EXPECT_EQ(full.targetBubble[0][1], 101);

  // Once loaded, the board is not read again: a changed file makes no difference.
  writeAsset("config/level1.json", R"({"fireBubble":99,"targetBubble":[{"row":1,"cololumn":1,"color":2}]})");
  EXPECT_EQ(p.getTollgateConfigByLevel(1, true).fireBubble, 25);
  // Filling again must not discard a board already loaded.
  p.fillTollgatePos();
  EXPECT_EQ(p.getTollgateConfigByLevel(1, true).targetBubble.size(), 1u);

  // A file that cannot be played counts as missing: the entry stays empty and is read again at the
  // next request.
  EXPECT_EQ(p.getTollgateConfigByLevel(2, true).fireBubble, 0);
  // The first file was refused for its empty targetBubble, so its fireBubble of 20 was not kept
  // either.
  writeAsset("config/level2.json", R"({"iCount":1,"fireBubble":21,"targetBubble":[{"row":1,"cololumn":1,"color":102}]})");
  EXPECT_EQ(p.getTollgateConfigByLevel(2, true).fireBubble, 21);

  // A copy: changing it leaves the catalogue alone.
  full.targetBubble.clear();
  // Asking with false loads nothing, so this shows what the catalogue itself holds.
  EXPECT_FALSE(p.getTollgateConfigByLevel(1, false).targetBubble.empty());

  hx::LogCapture log;
  EXPECT_EQ(p.getTollgateConfigByLevel(3, true).level, 0);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace hexpop
