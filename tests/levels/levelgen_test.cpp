// The level generator writes the same bytes on every run: a fresh run matches the asset root the
// build made, file for file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
