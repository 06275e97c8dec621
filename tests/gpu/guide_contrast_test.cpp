// The tutorial guide's words read: drawn by the program offscreen, the text inside the guide's box
// stands out from the box by at least 4.5 : 1 (relative luminance, as for readable text).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gpu/screen_compare.h"

namespace hexpop::test {
namespace {

double channel(uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const uint8_t* p) { return 0.2126 * channel(p[0]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[2]); }

TEST(GuideContrast, TheGuidesWordsStandOutFromTheirBox) {
  namespace fs = std::filesystem;
  const fs::path out = fs::path(HEXPOP_BINARY_DIR) / "guide-contrast-out";
  fs::remove_all(out);
  const std::string cmd = std::string(HEXPOP_BINARY_DIR "/hexpop --offscreen --size 720x1280 --scenario ") +
                          HEXPOP_SOURCE_DIR "/tests/scenarios/guide_text.txt --out " + out.string() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  Image shot = loadPng((out / "guide.png").string());
  ASSERT_EQ(shot.width, 720);
  ASSERT_EQ(shot.height, 1280);
  // The box: 440 x 200 design units centred 270 above the middle of a 720 x 1280 frame (one unit a
  // pixel); its inside, clear of the frame's border.
  std::vector<double> lum;
  for (int y = 370 - 80; y < 370 + 80; ++y)
    for (int x = 360 - 200; x < 360 + 200; ++x) lum.push_back(luminance(&shot.rgba[size_t(y * shot.width + x) * 4]));
  std::sort(lum.begin(), lum.end());
  // The box is most of the area (the median); the words' cores are the darkest few.
  const double box = lum[lum.size() / 2];
  double text = 0;
  const size_t core = lum.size() / 100;
  for (size_t i = 0; i < core; ++i) text += lum[i];
  text /= double(core);
  const double contrast = (std::max(box, text) + 0.05) / (std::min(box, text) + 0.05);
  EXPECT_GE(contrast, 4.5) << "box luminance " << box << ", text " << text;
}

}  // namespace
}  // namespace hexpop::test
