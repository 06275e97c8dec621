// The software frame's blend kernels on each path (portable, 128-bit vectors, the machine's
// widest), over a sprite-like picture: a third clear, a third opaque, a third see-through.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/backend/compositor/blend.h"

namespace hx {
namespace {

constexpr int kSide = 256;

struct Pixels {
  std::vector<uint32_t> src, dst;
  std::vector<int> columns, rows;  // a copy scaled up by 4 / 3
  Pixels() : src(size_t(kSide) * kSide), dst(src.size()), columns(kSide), rows(kSide) {
    std::mt19937 rng(1);
    for (size_t i = 0; i < src.size(); i += 4) {
      const unsigned kind = rng() % 3;
      for (size_t k = i; k < i + 4; ++k) {
        uint32_t p = rng();
        src[k] = kind == 0 ? p & 0x00ffffffu : kind == 1 ? p | 0xff000000u : p;
      }
    }
    for (auto& p : dst) p = rng() | 0xff000000u;
    for (int i = 0; i < kSide; ++i) columns[size_t(i)] = rows[size_t(i)] = i * 3 / 4;
  }
};

template <typename Kernel>
void run(benchmark::State& state, Kernel kernel) {
  setBlendPath(BlendPath(state.range(0)));
  Pixels px;
  for (auto _ : state) {
    kernel(px);
    benchmark::DoNotOptimize(px.dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
  setBlendPath(BlendPath::Best);
}

void BM_BlendOverRows(benchmark::State& state) {
  run(state, [](Pixels& p) { blendOverRows(p.src.data(), kSide, p.dst.data(), kSide, kSide, kSide, false); });
}
void BM_BlendScaledRows(benchmark::State& state) {
  run(state, [](Pixels& p) {
    blendScaledRows(p.src.data(), kSide, p.columns.data(), p.rows.data(), kSide, kSide, p.dst.data(), kSide, 255, 200,
                    255, 230, false);
  });
}
void BM_BlitBlendRows(benchmark::State& state) {
  run(state, [](Pixels& p) { blitBlendRows(p.src.data(), kSide, p.dst.data(), kSide, kSide, kSide); });
}
void BM_BlitOver(benchmark::State& state) {
  run(state, [](Pixels& p) { blitOver(p.src.data(), kSide, p.dst.data(), kSide, kSide, kSide, 200, false); });
}

void BM_ComposeMaskedSpan(benchmark::State& state) {
  run(state, [](Pixels& p) {
    for (int y = 0; y < kSide; ++y) {  // the picture as its own mask, as a clip's content
      const uint32_t* row = &p.src[size_t(y) * kSide];
      composeMaskedSpan(row, row, 0, &p.dst[size_t(y) * kSide], kSide, 0, false);
    }
  });
}

// Argument: 0 portable, 1 vectors, 2 the widest.
BENCHMARK(BM_BlendOverRows)->DenseRange(0, 2);
BENCHMARK(BM_BlendScaledRows)->DenseRange(0, 2);
BENCHMARK(BM_BlitBlendRows)->DenseRange(0, 2);
BENCHMARK(BM_BlitOver)->DenseRange(0, 2);
BENCHMARK(BM_ComposeMaskedSpan)->DenseRange(0, 2);

}  // namespace
}  // namespace hx

BENCHMARK_MAIN();
