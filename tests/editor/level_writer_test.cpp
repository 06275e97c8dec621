#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/edit_history.h"
#include "editor/level_writer.h"
#include "engine/io_temp_dir.h"
#include "frame/level_files.h"

namespace hexpop::editor {
namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every built-in level, read as the editor reads it and written again, is the same file byte for
// byte, and the game reads the written one to the same shots, goal and cells.
TEST(LevelRoundTrip, EveryBuiltInLevelComesBackTheSame) {
  for (int n = 1; n <= 400; ++n) {
    const std::string file = std::string(HEXPOP_RES_DIR) + "/config/level" + std::to_string(n) + ".json";
    const std::string text = slurp(file);
    ASSERT_FALSE(text.empty()) << file;
    const LoadedLevel loaded = readLevelForEdit(text, n);
    EXPECT_TRUE(loaded.dropped.empty()) << file << ": " << droppedNotice(file, loaded.dropped);
    const std::string written = levelFileText(loaded.level);
    EXPECT_EQ(written, text) << file;
    STollgateConfig original, again;
    ASSERT_TRUE(readLevelFile(text, file, original));
    ASSERT_TRUE(readLevelFile(written, file, again));
    EXPECT_EQ(again.iCount, original.iCount) << file;
    EXPECT_EQ(again.fireBubble, original.fireBubble) << file;
    EXPECT_EQ(again.targetBubble, original.targetBubble) << file;
  }
}

// A damaged file opens with what it still holds; each thing dropped is named.
TEST(LevelRead, DamagedFilesKeepWhatCanBeRead) {
  struct Case {
    const char* name;
    std::string text;
    size_t cells;
    int shots;
    std::vector<std::string> dropped;  // pieces of the lines, in order
  };
  const std::string good = R"({"iCount": 1, "fireBubble": 17, "targetBubble": [{"row": 1, "cololumn": 1, "color": 3}, )"
                           R"({"row": 1, "cololumn": 2, "color": 103}, {"row": 2, "cololumn": 1, "color": 4}]})";
  const Case cases[] = {
      {"whole", good, 3, 17, {}},
      {"cut in the third cell", good.substr(0, good.find("\"color\": 4")), 2, 17, {"breaks off at offset 155 (Missing a name for object member.); targetBubble[2] was cut short"}},
      {"cut before the cells", good.substr(0, 30), 0, 17, {"breaks off", "\"iCount\" 1 is not the 0 pets"}},
      {"not JSON at all", "level one", 0, 20, {"breaks off at offset 0"}},
      {"root is a list", "[1, 2]", 0, 20, {"root is not an object"}},
      {"bad members",
       R"({"fireBubble": "many", "targetBubble": [{"row": 1, "cololumn": 12, "color": 3}, 7, )"
       R"({"row": 2, "cololumn": 1, "color": 19}, {"row": 1.5, "cololumn": 1, "color": 2}, {"row": 3, "cololumn": 3, "color": 406}]})",
       1, 20,
       {"\"fireBubble\" is not a number", "targetBubble[0] cell (1, 12) lies outside the board", "targetBubble[1] is not an object",
        "targetBubble[2] colour 19 is not a ball kind", "targetBubble[3] \"row\" is not an integer"}},
      {"goal that disagrees", R"({"iCount": 4, "fireBubble": 9, "targetBubble": [{"row": 1, "cololumn": 1, "color": 101}]})", 1, 9,
       {"\"iCount\" 4 is not the 1 pets"}},
  };
  for (const Case& c : cases) {
    const LoadedLevel l = readLevelForEdit(c.text, 9);
    EXPECT_EQ(l.level.number, 9) << c.name;
    EXPECT_EQ(l.level.cells.size(), c.cells) << c.name;
    EXPECT_EQ(l.level.shots, c.shots) << c.name;
    ASSERT_EQ(l.dropped.size(), c.dropped.size()) << c.name << ": " << droppedNotice("f", l.dropped);
    for (size_t i = 0; i < c.dropped.size(); ++i)
      EXPECT_NE(l.dropped[i].find(c.dropped[i]), std::string::npos) << c.name << ": " << l.dropped[i];
    EXPECT_EQ(droppedNotice("config/level9.json", l.dropped).empty(), c.dropped.empty()) << c.name;
  }
  // A cell the file sets twice keeps the later colour, as the game does.
  const LoadedLevel twice = readLevelForEdit(
      R"({"targetBubble": [{"row": 1, "cololumn": 1, "color": 3}, {"row": 1, "cololumn": 1, "color": 5}]})", 1);
  EXPECT_EQ(twice.level.cells.at({0, 0}), 5);
}

TEST(LevelSave, WritesAtomicallyIntoTheChosenFolderAndNeverIntoTheAssets) {
  hx::test::TempDir tmp;
  EditLevel level;
  level.number = 12;
  level.shots = 15;
  level.cells = {{{0, 0}, 103}, {{0, 9}, 103}, {{1, 4}, 7}};
  const std::string assets = tmp / "res";
  fs::create_directories(assets + "/config");
  std::ofstream(assets + "/config/allTollgatePosition.json") << "{}";

  const SaveResult ok = saveLevel(level, tmp / "designs", {assets});
  ASSERT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(ok.path, tmp / "designs/config/level12.json");
  EXPECT_EQ(slurp(ok.path), levelFileText(level));
  struct stat st {};
  ASSERT_EQ(stat(ok.path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  // Saving again replaces the file whole and leaves no temporary file beside it.
  level.shots = 16;
  ASSERT_TRUE(saveLevel(level, tmp / "designs", {assets}).ok);
  EXPECT_EQ(slurp(ok.path), levelFileText(level));
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "designs/config"), fs::directory_iterator()), 1);

  // The asset root, a folder inside it, or a link to it: refused, nothing written, the map untouched.
  fs::create_symlink(assets, tmp / "link");
  for (const std::string& out : {assets, assets + "/config/..", tmp / "link"}) {
    const SaveResult no = saveLevel(level, out, {assets});
    EXPECT_FALSE(no.ok) << out;
    EXPECT_NE(no.error.find("built-in assets"), std::string::npos) << no.error;
  }
  EXPECT_FALSE(fs::exists(assets + "/config/level12.json"));
  EXPECT_EQ(slurp(assets + "/config/allTollgatePosition.json"), "{}");
  // A folder that cannot be made says so.
  std::ofstream(tmp / "file") << "x";
  const SaveResult blocked = saveLevel(level, tmp / "file", {assets});
  EXPECT_FALSE(blocked.ok);
  EXPECT_NE(blocked.error.find("cannot create"), std::string::npos) << blocked.error;
}

TEST(EditLevel, MirrorAndGoal) {
  EXPECT_EQ(mirrorCell({0, 0}), Cell(0, 9));
  EXPECT_EQ(mirrorCell({1, 0}), Cell(1, 8));
  EXPECT_EQ(mirrorCell({1, 4}), Cell(1, 4));  // the middle of an odd row is its own mirror
  EditLevel lv;
  lv.cells = {{{0, 0}, 101}, {{0, 1}, 201}, {{2, 3}, 106}, {{3, 3}, 9}};
  EXPECT_EQ(lv.petCount(), 2);
  EXPECT_EQ(toTollgateConfig(lv).iCount, 2);
  EXPECT_EQ(fromTollgateConfig(lv.number, toTollgateConfig(lv)).cells, lv.cells);
}

TEST(EditHistory, UndoAndRedoWholeEdits) {
  EditHistory h;
  EditLevel a, b = a, c = a;
  b.cells[{0, 0}] = 1;
  c = b;
  c.shots = 30;
  h.record(a, a);  // no change, no step
  EXPECT_FALSE(h.canUndo());
  h.record(a, b);
  h.record(b, c);
  EditLevel now = c;
  ASSERT_TRUE(h.undo(now));
  EXPECT_EQ(now, b);
  ASSERT_TRUE(h.undo(now));
  EXPECT_EQ(now, a);
  EXPECT_FALSE(h.undo(now));
  ASSERT_TRUE(h.redo(now));
  EXPECT_EQ(now, b);
  // A new edit after an undo drops what could have been redone.
  EditLevel d = b;
  d.rows = 12;
  h.record(b, d);
  EXPECT_FALSE(h.canRedo());
}

}  // namespace
}  // namespace hexpop::editor
