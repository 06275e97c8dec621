// The same play-like screen drawn by the software renderer (offscreen) and by the GPU renderer in a
// window (SDL's OpenGL ES 2 driver: Mesa's llvmpipe under Xvfb here, a phone's GPU on a phone), in
// one run: milliseconds per frame, the GPU's including the wait for its pixels (a one-pixel read
// back after the frame is presented). Needs a display for the GPU case:
//   xvfb-run -a -s "-screen 0 1280x1400x24" build/bench/bench_gpu_bench
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/gfx/clipping_node.h"
#include "engine/gfx/label.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/sprite.h"
#include "engine/io/file_utils.h"
#include "engine/io/platform.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

// A board of 90 balls under a background, aiming dots, labels, an explosion and the guide's
// dimmer with its hole.
hx::Ref<hx::Scene> buildScene() {
  hx::platform::seedRandomEngine(7);
  hx::Ref<hx::Scene> scene = hx::Scene::create();
  if (hx::Ref<hx::Sprite> bg = hx::Sprite::create("ui/IngameBG.png")) {
    bg->setPosition(360, 640);
    scene->addChild(bg);
  }
  for (int i = 0; i < 90; ++i) {
    hx::Ref<hx::Sprite> b = hx::Sprite::create("bubble/bubble_" + std::to_string(i % 7) + ".png");
    if (!b) continue;
    b->setPosition(40 + float(i % 10) * 70 + float((i / 10) % 2) * 35, 1200 - float(i / 10) * 62);
    b->setScale(0.95f);
    scene->addChild(b);
  }
  for (int i = 0; i < 30; ++i) {
    hx::Ref<hx::Sprite> d = hx::Sprite::create("ui/dot.png");
    if (!d) continue;
    d->setPosition(360, 300 + float(i) * 20);
    scene->addChild(d, 5);
  }
  for (int i = 0; i < 6; ++i) {
    hx::Ref<hx::Label> l = hx::Label::createWithTTF("Score " + std::to_string(1000 * i), "founts/20THCENT.TTF", 32);
    if (!l) continue;
    l->enableOutline({40, 20, 0, 255}, 2);
    l->setPosition(120 + float(i % 3) * 240, 80 + float(i / 3) * 60);
    scene->addChild(l, 6);
  }
  if (hx::Ref<hx::ParticleSystemQuad> p = hx::ParticleSystemQuad::create("bubble/baozha_0.plist")) {
    p->setPosition(360, 700);
    scene->addChild(p, 7);
  }
  if (hx::Ref<hx::Sprite> hole = hx::Sprite::create("bubble/bubble_0.png")) {
    hole->setPosition(360, 640);
    hole->setScale(3);
    hx::Ref<hx::ClippingNode> clip = hx::ClippingNode::create(hole);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    clip->addChild(hx::LayerColor::create({0, 0, 0, 170}));
    scene->addChild(clip, 10);
  }
  return scene;
}

void frame(benchmark::State& state, bool gpu) {
  std::string error;
  std::unique_ptr<hx::SdlBackend> backend;
  if (gpu) {
    setenv("SDL_RENDER_DRIVER", "opengles2", 1);
    backend = hx::SdlBackend::createWindow("gpu bench", 720, 1280, &error, hx::RenderPath::Gpu);
    if (backend && backend->rendererName() == "software") backend.reset(), error = "no OpenGL ES 2 renderer";
  } else {
    backend = hx::SdlBackend::createOffscreen(720, 1280, &error);
  }
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  hx::FileUtils::getInstance()->setSearchPaths({HEXPOP_RES_DIR "/"});
  hx::Director* d = hx::Director::getInstance();
  d->reset();
  d->setView(backend->makeView());
  d->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
  d->setBackend(backend.get());
  d->runWithScene(buildScene());
  for (int i = 0; i < 60; ++i) d->drawScene(1.0f / 60);

  double totalMs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    d->drawScene(1.0f / 60);
    backend->present();
    benchmark::DoNotOptimize(backend->readPixel(0, 0));  // waits for the GPU to finish the frame
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  double ms = state.iterations() ? totalMs / double(state.iterations()) : 0;
  state.counters["ms_per_frame"] = ms;
  state.counters["budget_pct"] = 100.0 * ms / kBudgetMs;
  state.SetLabel(backend->rendererName());
  d->reset();
  d->setBackend(nullptr);
  d->setView(nullptr);
}

void BM_PlayScreenSoftware(benchmark::State& state) { frame(state, false); }
void BM_PlayScreenGpu(benchmark::State& state) { frame(state, true); }

BENCHMARK(BM_PlayScreenSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayScreenGpu)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
