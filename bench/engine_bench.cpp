// Cost of the engine core per frame on the null backend: a scene of 200 parents with 10 children
// each (2200 nodes), every one of them running an endless sequence of moves, turns, fades and
// scales, and the parents a per-frame update. Reported per frame and as a share of the 16.7 ms
// frame; also the cost of building such a scene and of freeing it, and of making a sprite of a
// picture that is already loaded (the common case while playing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/core/actions_ease.h"
#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture_cache.h"
#include "engine/io/file_utils.h"

namespace {

using namespace hx;

constexpr int kParents = 200;
constexpr int kChildren = 10;
constexpr double kFrameBudgetNs = 1e9 / 60;

class Ticker : public Node {
 public:
  void update(float dt) override { ticks_ += dt; }

 private:
  float ticks_ = 0;
};

Ref<Action> leafAction(int i) {
  float d = 0.2f + 0.05f * float(i % 7);
  return RepeatForever::create(Sequence::create({
      MoveBy::create(d, {12, 4}),
      RotateBy::create(d * 0.5f, 30),
      FadeTo::create(d, 90),
      EaseBackOut::create(ScaleTo::create(d, 1.2f)),
      CallFunc::create([] {}),
      MoveBy::create(d, {-12, -4}),
      Spawn::create({FadeTo::create(d, 255), ScaleTo::create(d * 0.5f, 1.0f), RotateBy::create(d, -30)}),
  }));
}

Ref<Action> parentAction(int i) {
  return RepeatForever::create(Sequence::create({
      JumpBy::create(0.6f, {20, 0}, 15, 2),
      DelayTime::create(0.1f * float(i % 3)),
      MoveBy::create(0.6f, {-20, 0}),
  }));
}

// Builds the scene on a fresh director and runs `warmFrames` frames; returns the scene.
Ref<Scene> buildScene(int warmFrames = 30, int parents = kParents) {
  Director* d = Director::getInstance();
  d->reset();
  auto scene = Scene::create();
  d->runWithScene(scene);
  for (int p = 0; p < parents; ++p) {
    Ref<Ticker> parent(new Ticker());
    parent->setPosition(float(p % 20) * 36, float(p / 20) * 128);
    parent->setContentSize({36, 128});
    parent->runAction(parentAction(p));
    parent->scheduleUpdate();
    scene->addChild(parent, p % 3);
    for (int c = 0; c < kChildren; ++c) {
      auto leaf = LayerColor::create({uint8_t(c * 20), 128, 200, 255}, 30, 10);
      leaf->setPosition(0, float(c) * 12);
      leaf->runAction(leafAction(p * kChildren + c));
      parent->addChild(leaf, c % 2 ? 1 : -1);
    }
  }
  // Warm up past the first rounds so every sequence is somewhere in its middle.
  for (int i = 0; i < warmFrames; ++i) d->drawScene(1 / 60.f);
  return scene;
}

void reportFrameShare(benchmark::State& state, std::chrono::nanoseconds total) {
  double perFrame = double(total.count()) / double(state.iterations());
  state.counters["ns_per_frame"] = perFrame;
  state.counters["budget_pct"] = 100.0 * perFrame / kFrameBudgetNs;
}

void BM_FullFrame(benchmark::State& state) {
  Ref<Scene> scene = buildScene();
  Director* d = Director::getInstance();
  const int callsBefore = d->getBackend()->renderer().drawCallCount();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) d->drawScene(1 / 60.f);
  reportFrameShare(state, std::chrono::steady_clock::now() - start);
  state.counters["draw_calls"] =
      double(d->getBackend()->renderer().drawCallCount() - callsBefore) / double(state.iterations());
  state.counters["actions"] = double(d->getActionManager()->totalActions());
  d->reset();
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

void BM_ActionsOnly(benchmark::State& state) {
  Ref<Scene> scene = buildScene();
  ActionManager* actions = Director::getInstance()->getActionManager();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) actions->update(1 / 60.f);
  reportFrameShare(state, std::chrono::steady_clock::now() - start);
  Director::getInstance()->reset();
}
BENCHMARK(BM_ActionsOnly)->Unit(benchmark::kMicrosecond);

void BM_VisitOnly(benchmark::State& state) {
  Ref<Scene> scene = buildScene();
  Renderer& r = Director::getInstance()->getBackend()->renderer();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    r.beginFrame({0, 0, 0, 255});
    scene->visit(r, Affine::identity(), 1.0f);
    r.endFrame();
  }
  reportFrameShare(state, std::chrono::steady_clock::now() - start);
  Director::getInstance()->reset();
}
BENCHMARK(BM_VisitOnly)->Unit(benchmark::kMicrosecond);

// Building the scene (parents x 11 nodes entering, as many actions added) and freeing it again:
// the cost of a scene change, where any per-node search of all targets would grow with the square.
void BM_BuildAndFreeScene(benchmark::State& state) {
  const int parents = int(state.range(0));
  for (auto _ : state) {
    Ref<Scene> scene = buildScene(1, parents);
    Director::getInstance()->replaceScene(Scene::create());
    scene.reset();
    Director::getInstance()->drawScene(1 / 60.f);
  }
  state.counters["nodes"] = double(parents * (kChildren + 1));
  Director::getInstance()->reset();
}
BENCHMARK(BM_BuildAndFreeScene)->Arg(kParents)->Arg(5 * kParents)->Unit(benchmark::kMillisecond);

// A sprite of a picture already in the texture cache, by the name the game uses, found through a
// search path list like the game's (a miss in the first folder, then the resource folder), and
// freed again.
void BM_SpriteCreateCachedPicture(benchmark::State& state) {
  Director::getInstance()->reset();
  FileUtils* files = FileUtils::getInstance();
  const std::vector<std::string> saved = files->getSearchPaths();
  files->setSearchPaths({"", HEXPOP_RES_DIR "/"});
  const std::string name = "bubble/bubble_3.png";
  if (!TextureCache::getInstance()->addImage(name)) {
    state.SkipWithError("bubble/bubble_3.png is not in the resource folder");
    files->setSearchPaths(saved);
    return;
  }
  for (auto _ : state) {
    Ref<Sprite> s = Sprite::create(name);
    benchmark::DoNotOptimize(s.get());
  }
  files->setSearchPaths(saved);
  Director::getInstance()->reset();
}
BENCHMARK(BM_SpriteCreateCachedPicture);

}  // namespace

BENCHMARK_MAIN();
