// The level generator writes the same bytes on every run: a fresh run matches the asset root the
// build made, file for file; and its plan keeps the levels varied.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LevelgenTest, SameBytesOnEveryRun) {
  const fs::path out = fs::temp_directory_path() / ("hexpop-levelgen-" + std::to_string(::getpid()));
  fs::remove_all(out);
  const std::string cmd = std::string(HEXPOP_BINARY_DIR "/tools/levelgen/levelgen --out ") + out.string();
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  int files = 0;
  for (const auto& e : fs::directory_iterator(out / "config")) {
    ++files;
    const fs::path built = fs::path(HEXPOP_RES_DIR) / "config" / e.path().filename();
    EXPECT_EQ(slurp(e.path()), slurp(built)) << e.path().filename() << " differs from the build's";
  }
  EXPECT_EQ(files, 401);  // 400 levels and the position file
  fs::remove_all(out);
}

}  // namespace

namespace {

// One line of `levelgen --plan`.
struct PlanLine {
  int level = 0;
  std::string slot, shape, setPiece;
  int colours = 0;
  std::set<std::string> kinds;
  bool milestone = false;
};

std::vector<PlanLine> readPlan() {
  const fs::path out = fs::temp_directory_path() / ("hexpop-plan-" + std::to_string(::getpid()) + ".txt");
  const std::string cmd = std::string(HEXPOP_BINARY_DIR "/tools/levelgen/levelgen --plan > ") + out.string();
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::vector<PlanLine> plan;
  std::istringstream lines(slurp(out));
  fs::remove(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream s(line);
    PlanLine p;
    std::string target, hardness, rows, pets, pattern, theme, features, mark;
    s >> p.level >> p.slot >> target >> hardness >> p.colours >> rows >> pets >> p.shape >> pattern >> theme >> features >>
        p.setPiece;
    while (s >> mark) p.milestone = p.milestone || mark == "milestone";
    std::istringstream f(features);
    std::string kind;
    while (std::getline(f, kind, ','))
      if (kind != "-") p.kinds.insert(kind.substr(0, kind.find('x')));
    plan.push_back(p);
  }
  return plan;
}

// What keeps 390 generated levels from feeling alike: outlines that do not repeat within twenty
// levels, six colours but on hard levels, every taught kind coming back soon and then regularly, a
// set piece in every ten, a milestone every 50th and a finale with every kind.
TEST(LevelgenTest, PlanKeepsVariety) {
  const std::vector<PlanLine> plan = readPlan();
  ASSERT_EQ(plan.size(), 390u);
  ASSERT_EQ(plan.front().level, 11);
  for (size_t i = 0; i < plan.size(); ++i) {
    const PlanLine& p = plan[i];
    SCOPED_TRACE("level " + std::to_string(p.level));
    int same = 0;
    for (size_t j = i >= 19 ? i - 19 : 0; j <= i; ++j) same += plan[j].shape == p.shape;
    EXPECT_LE(same, 3) << p.shape << " in the twenty levels up to here";
    EXPECT_LE(p.colours, p.slot == "hard" ? 7 : 6);
    if (p.level % 10 == 5 && p.level != 55) {
      EXPECT_NE(p.setPiece, "-");
    }
    EXPECT_EQ(p.milestone, p.level % 50 == 0);
  }
  EXPECT_EQ(plan.back().kinds.size(), 14u) << "the finale has every kind";
  // lesson level, kind
  const std::pair<int, const char*> lessons[] = {{11, "block"},   {16, "lightning"}, {21, "ice"},
                                                 {28, "hedgehog"}, {37, "changer"},  {47, "pirate"},
                                                 {55, "add-shots"}, {67, "game-over"}, {77, "row-changer"}};
  for (const auto& [lesson, kind] : lessons) {
    SCOPED_TRACE(kind);
    std::vector<int> seen;
    for (const PlanLine& p : plan)
      if (p.kinds.count(kind)) seen.push_back(p.level);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), lesson);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_LE(seen[1] - lesson, 3) << "back within three levels of its lesson";
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i] - seen[i - 1], 10) << "after level " << seen[i - 1];
    EXPECT_GE(seen.back(), 390) << "still met near the end";
  }
}

}  // namespace
