// The software frame's turned copy: where a turned picture lands, what it samples, and that a
// frame drawn in parts (and by every path: one pixel, vectors, the widest) comes out as the one
// drawn whole by the portable arithmetic.
#include "engine/backend/compositor/turned_copy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/backend/compositor/blend.h"

namespace hx {
namespace {

constexpr int kW = 120, kH = 100;
constexpr uint32_t kBelow = 0xff204060u;

// A 24 x 16 picture with every kind of texel: clear, half-seen, opaque, and a soft edge.
std::vector<uint32_t> picture() {
  std::vector<uint32_t> p(24 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      const uint32_t a = (x + y) % 5 == 0 ? 0 : x < 3 ? 96 : 255;
      p[size_t(y * 24 + x)] = a << 24 | uint32_t(x * 10) << 16 | uint32_t(y * 15) << 8 | uint32_t(200 - x * 3);
    }
  return p;
}

// The picture scaled by k and turned by deg around the frame point (cx, cy).
TurnedPlace turnedAbout(double cx, double cy, double deg, double k, int w, int h) {
  const double a = deg * 3.14159265358979323846 / 180, c = std::cos(a) * k, s = std::sin(a) * k;
  TurnedPlace p;
  p.exX = c, p.exY = s, p.eyX = -s, p.eyY = c;
  p.x = cx - (p.exX * w + p.eyX * h) / 2;
  p.y = cy - (p.exY * w + p.eyY * h) / 2;
  return p;
}

std::vector<uint32_t> frame() { return std::vector<uint32_t>(size_t(kW) * kH, kBelow); }

struct Case {
  const char* name;
  double deg, k;
  TurnedTint tint;
  bool additive;
  double cx = 57.3, cy = 48.6;
};

const Case kCases[] = {
    {"a sixth turn, magnified", 60, 2.7, {}, false},
    {"slightly turned, shrunk", 7.5, 0.6, {}, false},
    {"turned back, tinted and faded", -131, 1.9, {255, 128, 40, 150}, false},
    {"additive light", 200, 3.1, {}, true},
    {"additive, faded", 33, 1.3, {255, 255, 255, 90}, true},
    {"over the top-left corner", 101, 4.3, {}, false, 6.2, -3.9},
    {"over the right edge, tinted, added", -17, 3.6, {90, 255, 200, 230}, true, 118.4, 71.5},
};

// Each path the machine has (one pixel, vectors, the widest) against the portable arithmetic.
class TurnedCopyPaths : public ::testing::TestWithParam<BlendPath> {
 protected:
  void SetUp() override { setBlendPath(GetParam()); }
  void TearDown() override { setBlendPath(BlendPath::Best); }
};

TEST_P(TurnedCopyPaths, PartsAndThePortablePathDrawWhatTheWholeDraws) {
  const std::vector<uint32_t> pic = picture();
  const TurnedPicture t(pic.data(), 24, 24, 16);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const TurnedPlace place = turnedAbout(c.cx, c.cy, c.deg, c.k, 24, 16);
    std::vector<uint32_t> whole = frame(), parts = frame(), strips = frame(), portable = frame();
    t.draw(place, whole.data(), kW, {0, 0, kW, kH}, c.tint, c.additive);
    // Uneven tiles, so that cuts fall across every part of the picture.
    for (int y = 0; y < kH; y += 13)
      for (int x = 0; x < kW; x += 17)
        t.draw(place, parts.data(), kW, {x, y, std::min(kW, x + 17), std::min(kH, y + 13)}, c.tint, c.additive);
    // Strips 1 to 11 pixels wide: every count left over after the wide steps.
    for (int x = 0, w = 1; x < kW; x += w, w = w % 11 + 1)
      t.draw(place, strips.data(), kW, {x, 0, std::min(kW, x + w), kH}, c.tint, c.additive);
    t.drawPortable(place, portable.data(), kW, {0, 0, kW, kH}, c.tint, c.additive);
    EXPECT_NE(whole, frame()) << "nothing was drawn";
    EXPECT_EQ(parts, whole);
    EXPECT_EQ(strips, whole);
    EXPECT_EQ(portable, whole);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPath, TurnedCopyPaths,
                         ::testing::Values(BlendPath::Portable, BlendPath::Vector, BlendPath::Best),
                         [](const ::testing::TestParamInfo<BlendPath>& info) {
                           return std::string(info.param == BlendPath::Portable ? "Portable"
                                              : info.param == BlendPath::Vector ? "Vector"
                                                                                : "Best");
                         });

TEST(TurnedCopy, UprightAtWholePixelsCopiesEachTexelOverWhatLiesBelow) {
  const std::vector<uint32_t> pic = picture();
  const TurnedPicture t(pic.data(), 24, 24, 16);
  std::vector<uint32_t> f = frame();
  TurnedPlace at;
  at.x = 10, at.y = 20;
  t.draw(at, f.data(), kW, {0, 0, kW, kH}, {}, false);
  // Opaque texels come out as they are, clear ones leave what lay below, and so does the frame
  // around the picture.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= 10 && x < 34 && y >= 20 && y < 36;
      const uint32_t s = inside ? pic[size_t((y - 20) * 24 + (x - 10))] : 0;
      if ((s >> 24) == 255 || (s >> 24) == 0) {
        ASSERT_EQ(f[size_t(y * kW + x)], (s >> 24) ? s : kBelow) << "at " << x << ", " << y;
      }
    }
}

TEST(TurnedCopy, AQuarterTurnPutsEachCornerWhereItTurnsTo) {
  // Four opaque quadrants of a 4 x 4 picture, turned a quarter clockwise (x runs down the frame):
  // its top-left lands top-right.
  const uint32_t tl = 0xffff0000u, tr = 0xff00ff00u, bl = 0xff0000ffu, br = 0xffffffffu;
  std::vector<uint32_t> pic(16);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pic[size_t(y * 4 + x)] = y < 2 ? (x < 2 ? tl : tr) : (x < 2 ? bl : br);
  const TurnedPicture t(pic.data(), 4, 4, 4);
  TurnedPlace p;
  p.x = 44, p.y = 30;  // the picture's top-left corner, now the frame square's top-right
  p.exX = 0, p.exY = 10, p.eyX = -10, p.eyY = 0;
  std::vector<uint32_t> f = frame();
  t.draw(p, f.data(), kW, {0, 0, kW, kH}, {}, false);
  auto at = [&](int x, int y) { return f[size_t(y * kW + x)]; };
  EXPECT_EQ(at(40, 32), tl);
  EXPECT_EQ(at(40, 67), tr);
  EXPECT_EQ(at(6, 32), bl);
  EXPECT_EQ(at(6, 67), br);
  // Nothing outside the 40 x 40 square it covers.
  EXPECT_EQ(at(3, 50), kBelow);
  EXPECT_EQ(at(44, 50), kBelow);
  EXPECT_EQ(at(20, 29), kBelow);
  EXPECT_EQ(at(20, 70), kBelow);
  EXPECT_EQ(at(4, 30), bl);  // the square's own corner pixels are drawn
  EXPECT_EQ(at(43, 69), tr);
}

TEST(TurnedCopy, AMapThatIsNoPictureDrawsNothing) {
  const std::vector<uint32_t> pic = picture();
  const TurnedPicture t(pic.data(), 24, 24, 16);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TurnedPlace flat;  // both edges along x: no area
  flat.eyX = 1, flat.eyY = 0;
  TurnedPlace garbage;
  garbage.x = nan;
  TurnedPlace huge;
  huge.exX = 1e-12, huge.eyY = 1e-12;
  for (const TurnedPlace& p : {flat, garbage, huge}) {
    std::vector<uint32_t> f = frame();
    t.draw(p, f.data(), kW, {0, 0, kW, kH}, {}, false);
    EXPECT_EQ(f, frame());
  }
}

}  // namespace
}  // namespace hx
