/*
 * Exercises the shared file utility against real files in temporary folders: finding the data
 * root, resolving names through the search paths, remembering lookups, and reading and writing raw
 * and property list files. Tests point the root at their own temporary folder first, then set
 * search paths relative to it, then look names up. The root, the paths and the remembered lookups
 * are state of one singleton, so the fixture saves the root and paths before each test and
 * restores them after it.
 */
#include "engine/io/file_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/io/log.h"
#include "io_temp_dir.h"

namespace hx {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The singleton is shared by every test of the program: put it back as it was.
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = fu->getDefaultRoot();
    savedPaths_ = fu->getSearchPaths();
  }
  void TearDown() override {
    // The root goes first because changing it also moves relative search paths. Setting the saved
    // list afterwards replaces whatever that produced.
    fu->setDefaultRoot(savedRoot_);
    fu->setSearchPaths(savedPaths_);
  }

  FileUtils* fu = FileUtils::getInstance();
  TempDir tmp;

 private:
  std::string savedRoot_;
  std::vector<std::string> savedPaths_;
};

TEST_F(FileUtilsTest, DefaultRootIsTheProgramFolderNeverTheWorkingFolder) {
  fu->setDefaultRoot("");
  // On Linux this link names the running program, which gives the expected folder without asking
  // the code under test.
  const std::string exeDir = fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(fu->getDefaultRoot(), exeDir);
  EXPECT_EQ(FileUtils::executableDirectory(), exeDir);

  fu->setSearchPaths({""});
  fu->addSearchPath("res");
  EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{exeDir, exeDir + "res/"}));

  // A file in the working folder is not found by a relative name.
  tmp.write("only_in_cwd.txt", "x");
  const fs::path oldCwd = fs::current_path();
  ASSERT_EQ(chdir(tmp.path().c_str()), 0);
  // Both answers are collected while the working folder is changed, and it is put back before they
  // are compared, so later code runs from the usual folder.
  std::string found = fu->fullPathForFilename("only_in_cwd.txt");
  bool exists = fu->isFileExist("only_in_cwd.txt");
  fs::current_path(oldCwd);
  EXPECT_EQ(found, "");
  EXPECT_FALSE(exists);
}

// Built, the assets sit beside the program; installed as <prefix>/bin/hexpop, in
// <prefix>/share/hexpop/, whatever prefix the install chose.
TEST_F(FileUtilsTest, InstalledProgramFindsItsDataUnderShare) {
  // The folders must exist before the calls, because the answer depends on where a res folder is
  // found. The program folders under usr, opt and lib have none of their own.
  for (const char* d : {"build/res", "usr/bin", "usr/share/hexpop/res", "opt/x/bin", "lib/share/hexpop/res", "lib/tool"})
    fs::create_directories(tmp / d);
  struct Case {
    const char* exeDir;
    const char* root;
  };
  // A res folder beside the program wins, as in build. From usr/bin the data is found under
  // usr/share/hexpop, with or without a closing slash. With no data under share, opt/x/bin stays
  // as it is, and so does lib/tool: lib/share/hexpop/res exists, but the program folder is not
  // named bin.
  for (const Case c : {Case{"build/", "build/"}, Case{"usr/bin/", "usr/share/hexpop/"}, Case{"usr/bin", "usr/share/hexpop/"},
                       Case{"opt/x/bin/", "opt/x/bin/"}, Case{"lib/tool/", "lib/tool/"}}) {
    SCOPED_TRACE(c.exeDir);
    EXPECT_EQ(FileUtils::rootForExecutableDirectory(tmp / c.exeDir), tmp / c.root);
  }
}

TEST_F(FileUtilsTest, SearchOrderAndNameResolution) {
  tmp.write("a/x.txt", "a-x");
  tmp.write("b/x.txt", "b-x");
  tmp.write("b/y.txt", "b-y");
  tmp.write("b/sub/z.txt", "b-z");
  tmp.write("c/x.txt", "c-x");
  fs::create_directories(tmp / "a/y.txt");  // a folder with a file's name is not a match
  fu->setDefaultRoot(tmp.path());
  fu->setSearchPaths({"a", "b/"});
  fu->addSearchPath("a");                   // already present: not added twice
  fu->addSearchPath(tmp / "c", true);       // absolute, at the front
  fu->addSearchPath(tmp.path() + "/./b");   // the same folder spelled differently

  // Paths come back absolute, normalized and with a closing slash. That form is what lets "a" and
  // "/./b" be recognized as already present.
  EXPECT_EQ(fu->getSearchPaths(),
            (std::vector<std::string>{tmp / "c/", tmp / "a/", tmp / "b/"}));
  struct Case {
    const char* name;
    std::string full;
  };
  // All three folders hold x.txt and the first in the order, c, wins. For y.txt the folder of that
  // name in a is passed over and b supplies the file. An absolute name is returned as given,
  // without a look at the disk.
  const Case cases[] = {
      {"x.txt", tmp / "c/x.txt"},
      {"y.txt", tmp / "b/y.txt"},
      {"sub/z.txt", tmp / "b/sub/z.txt"},
      {"missing.txt", ""},
      {"", ""},
      {"/abs/not/checked.png", "/abs/not/checked.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fu->fullPathForFilename(c.name), c.full);
  }
  EXPECT_TRUE(fu->isFileExist("sub/z.txt"));
  EXPECT_TRUE(fu->isFileExist(tmp / "a/x.txt"));
  // The existence test does look at the disk, unlike the lookup that returned this same name
  // above.
  EXPECT_FALSE(fu->isFileExist("/abs/not/checked.png"));
  EXPECT_FALSE(fu->isFileExist("sub"));
}

TEST_F(FileUtilsTest, ChangingTheRootMovesRelativeSearchPaths) {
  TempDir other;
  tmp.write("res/f.txt", "first");
  other.write("res/f.txt", "second");
  fu->setDefaultRoot(tmp.path());
  fu->setSearchPaths({""});
  fu->addSearchPath("res");
  // This read also makes the lookup remembered, so the second read would return the old text if
  // the change of root kept it.
  EXPECT_EQ(fu->getStringFromFile("f.txt"), "first");
  fu->setDefaultRoot(other.path());  // also forgets the remembered lookup
  EXPECT_EQ(fu->getStringFromFile("f.txt"), "second");
  EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{other.path() + "/", other / "res/"}));
}

TEST_F(FileUtilsTest, LookupsAreRememberedUntilPurgedButMissesAreNot) {
  fu->setDefaultRoot(tmp.path());
  fu->setSearchPaths({""});
  EXPECT_EQ(fu->fullPathForFilename("late.txt"), "");
  tmp.write("late.txt", "1");
  // The earlier miss was for the same name, so remembering misses would hide the file that has
  // since been written.
  EXPECT_EQ(fu->fullPathForFilename("late.txt"), tmp / "late.txt");

  fs::remove(tmp / "late.txt");
  EXPECT_EQ(fu->fullPathForFilename("late.txt"), tmp / "late.txt");  // remembered
  EXPECT_FALSE(fu->isFileExist("late.txt"));                          // but not claimed to exist
  fu->purgeCache();
  EXPECT_EQ(fu->fullPathForFilename("late.txt"), "");
}

TEST_F(FileUtilsTest, ReadsAndWritesWholeFiles) {
  fu->setDefaultRoot(tmp.path());
  fu->setSearchPaths({"out"});
  // The explicit length keeps the bytes after the inner zero. Ten covers the nine characters
  // written out and the literal's closing zero.
  const std::string bytes("bin\0ary\xff\n", 10);
  LogCapture log;
  ASSERT_TRUE(fu->writeStringToFile(bytes, "out/deep/er/f.bin"));  // relative: under the root
  EXPECT_EQ(test::readWholeFile(tmp / "out/deep/er/f.bin"), bytes);
  EXPECT_EQ(fu->getStringFromFile("deep/er/f.bin"), bytes);
  EXPECT_EQ(fu->getDataFromFile("deep/er/f.bin"), std::vector<unsigned char>(bytes.begin(), bytes.end()));
  ASSERT_TRUE(fu->writeStringToFile("", tmp / "out/empty.txt"));
  EXPECT_EQ(fu->getStringFromFile("empty.txt"), "");
  EXPECT_TRUE(fu->isFileExist("empty.txt"));
  // No temporary file is left beside the written ones.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "out"), fs::directory_iterator()), 2);

  // Missing files read as nothing, without a log line: the caller reports them.
  EXPECT_EQ(fu->getStringFromFile("nope.txt"), "");
  EXPECT_TRUE(fu->getDataFromFile("nope.txt").empty());
  EXPECT_TRUE(log.lines().empty());

  // Starts with old content to show that a failed read clears the output instead of leaving it.
  std::string out = "stale", error;
  EXPECT_FALSE(fu->readFile("nope.txt", out, &error));
  EXPECT_EQ(out, "");
  EXPECT_NE(error.find("nope.txt: not found in the search paths " + (tmp / "out/")), std::string::npos) << error;

  // A folder in the way of the written file: false and a line, nothing thrown.
  EXPECT_FALSE(fu->writeStringToFile("x", tmp / "out/deep"));
  // The capture has run since before the first write, so this one line comes from the failed write
  // alone.
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(FileUtilsTest, PropertyListFiles) {
  fu->setDefaultRoot(tmp.path());
  fu->setSearchPaths({"res"});
  // Holds a nested array with a whole and a fractional number, so the comparison after reading
  // back covers nesting and both kinds of number.
  const ValueMap table{{"title", Value("Hexpop")}, {"lines", Value(ValueVector{Value(1), Value(2.5)})}};
  ASSERT_TRUE(fu->writeValueMapToFile(table, "res/strings/t.plist"));
  ASSERT_TRUE(fu->writeValueVectorToFile({Value("a")}, "res/list.plist"));
  tmp.write("res/broken.plist", "<plist><dict><key>a</key></dict></plist>");

  // Starts after the files are written, so it covers only what reading logs.
  LogCapture log;
  EXPECT_EQ(fu->getValueMapFromFile("strings/t.plist"), table);
  EXPECT_EQ(fu->getValueVectorFromFile("list.plist"), ValueVector{Value("a")});
  EXPECT_TRUE(log.lines().empty());

  struct Case {
    const char* name;
    bool asMap;
    std::string fragment;
  };
  const Case cases[] = {
      {"missing.plist", true, "missing.plist: not found in the search paths"},
      {"broken.plist", true, tmp / "res/broken.plist: line 1: key 'a' has no value"},
      {"list.plist", true, "the root is an array, not a dictionary"},
      {"strings/t.plist", false, "the root is a dictionary, not an array"},
      {"missing.plist", false, "using an empty array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the lines of the case before, since each failed read must add exactly one.
    log.clear();
    // A failed read hands back an empty container of the kind asked for, and the log line alone
    // tells the reason.
    bool empty = c.asMap ? fu->getValueMapFromFile(c.name).empty() : fu->getValueVectorFromFile(c.name).empty();
    EXPECT_TRUE(empty);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].message.find(c.fragment), std::string::npos) << log.lines()[0].message;
  }
}

}  // namespace
}  // namespace hx
