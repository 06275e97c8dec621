// The software frame's turned copy: a picture of rays on a clear ground (the prize's glow),
// magnified and turning a little every frame, as a phone-sized and a small window show it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/backend/compositor/blend.h"
#include "engine/backend/compositor/turned_copy.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// 240 x 240: a bright core and sixteen rays fading out, clear between them and round them.
std::vector<uint32_t> rays() {
  std::vector<uint32_t> p(240 * 240, 0);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 240; ++x) {
      const double dx = x + 0.5 - 120, dy = y + 0.5 - 120, r = std::hypot(dx, dy);
      const double a = std::atan2(dy, dx), phase = std::fmod(a + 2 * kPi, 2 * kPi / 16) / (2 * kPi / 16);
      const bool ray = std::fabs(phase - 0.5) > 0.5 - 0.275;
      if (r > 118 || (r > 80 && !ray)) continue;
      const auto alpha = uint32_t(240 * (1 - r / 118));
      p[size_t(y * 240 + x)] = alpha << 24 | 0xffd040u;
    }
  return p;
}

// state.range(0): the frame's width (its height twice that), the rays two thirds of it wide;
// state.range(1): the path (0 portable, 1 128-bit vectors, 2 the machine's widest).
void BM_TurnedCopyRays(benchmark::State& state) {
  const int w = int(state.range(0)), h = 2 * w;
  hx::setBlendPath(hx::BlendPath(state.range(1)));
  const std::vector<uint32_t> pic = rays();
  const hx::TurnedPicture t(pic.data(), 240, 240, 240);
  std::vector<uint32_t> frame(size_t(w) * size_t(h), 0xff305070u);
  const double k = w * 2.0 / 3 / 240;
  double deg = 0;
  for (auto _ : state) {
    deg += 3;
    const double c = std::cos(deg * kPi / 180) * k, s = std::sin(deg * kPi / 180) * k;
    hx::TurnedPlace p;
    p.exX = c, p.exY = s, p.eyX = -s, p.eyY = c;
    p.x = w / 2.0 - (p.exX + p.eyX) * 120;
    p.y = h / 2.0 - (p.exY + p.eyY) * 120;
    t.draw(p, frame.data(), size_t(w), {0, 0, w, h}, {}, false);
    benchmark::DoNotOptimize(frame.data());
  }
  hx::setBlendPath(hx::BlendPath::Best);
}
// A fixed count of draws: under callgrind the total divides by it.
BENCHMARK(BM_TurnedCopyRays)
    ->ArgsProduct({{500, 1080}, {0, 1, 2}})
    ->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
