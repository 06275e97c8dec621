// The game's screens drawn by the GPU renderer (SDL's OpenGL ES 2 driver, Mesa under Xvfb in CI)
// against the software renderer: the same scenario runs once offscreen and once in a window with
// --renderer gpu, and every shot is compared pixel by pixel (the rule is in screen_compare.h).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gpu/screen_compare.h"

namespace hexpop::test {
namespace {

namespace fs = std::filesystem;

struct ScreenCase {
  const char* name;
  const char* options;  // extra options of the program
  const char* script;   // under tests/scenarios/
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class GpuScreens : public ::testing::TestWithParam<ScreenCase> {
 protected:
  static int run(const std::string& args) {
    std::string cmd = std::string(HEXPOP_BINARY_DIR "/hexpop ") + args + " > /dev/null 2>&1";
    return std::system(cmd.c_str());
  }
};

TEST_P(GpuScreens, EveryShotMatchesTheSoftwareFrame) {
  const ScreenCase& c = GetParam();
  const char* display = std::getenv("DISPLAY");
  ASSERT_TRUE(display && *display) << "the GPU comparison needs a display (ctest runs it under xvfb-run)";
  fs::path out = fs::path(HEXPOP_BINARY_DIR) / "gpu-out" / c.name;
  fs::remove_all(out);
  const std::string script = std::string(HEXPOP_SOURCE_DIR "/tests/scenarios/") + c.script;
  const std::string common = std::string(c.options) + " --size 720x1280 --scenario " + script + " --out ";
  ASSERT_EQ(run("--offscreen " + common + (out / "software").string()), 0) << "software run of " << c.script;
  // The phone's driver: OpenGL ES 2.
  setenv("SDL_RENDER_DRIVER", "opengles2", 1);
  int gpu = run("--renderer gpu " + common + (out / "gpu").string());
  unsetenv("SDL_RENDER_DRIVER");
  ASSERT_EQ(gpu, 0) << "GPU run of " << c.script;

  int shots = 0;
  for (const auto& e : fs::directory_iterator(out / "software")) {
    if (e.path().extension() != ".png") continue;
    ++shots;
    const std::string name = e.path().filename().string();
    Image sw = loadPng(e.path().string());
    Image gl = loadPng((out / "gpu" / name).string());
    ASSERT_FALSE(sw.rgba.empty()) << name;
    ASSERT_FALSE(gl.rgba.empty()) << "the GPU run wrote no " << name;
    Difference d = compare(gl, sw);
    writeDifference(gl, sw, (out / ("diff-" + name)).string());
    std::printf("%s/%s: largest difference %d, worst outside the neighbourhood %d, %ld pixels beyond\n", c.name,
                name.c_str(), d.largest, d.worstExcess, d.mismatched);
    const long allowed = long(kMaxMismatchShare * double(sw.width) * double(sw.height));
    EXPECT_LE(d.mismatched, allowed) << c.name << "/" << name << ": " << d.mismatched << " pixels differ by up to "
                               << d.worstExcess << " beyond the software neighbourhood, first at (" << d.firstX
                               << ", " << d.firstY << "); see " << (out / ("diff-" + name)).string();
  }
  EXPECT_GT(shots, 0) << c.script << " took no shots";
}

INSTANTIATE_TEST_SUITE_P(Screens, GpuScreens,
                         ::testing::Values(ScreenCase{"gallery", "--gallery", "gallery_pages.txt"},
                                           ScreenCase{"level1", "", "level1.txt"},
                                           ScreenCase{"win", "", "win_level1.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hexpop::test
