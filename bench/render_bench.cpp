// The software-rendered frame: a 720 x 1280 offscreen frame of a busy play screen (a background,
// 500 sprites with some turned and faded, 80 aiming dots, 30 outlined labels, one particle
// effect), drawn the way the offscreen backend draws every frame. Reports milliseconds per frame
// and the share of the 16.7 ms frame budget; a second case adds a full-screen inverted clip (the
// tutorial's dimmer with a hole), the costliest thing the backend composes on the CPU. The map
// case draws the level map of a player at the last level (400 nodes, the whole path, every tile)
// while it scrolls. The wheel case draws the lucky wheel over the map with its three reels running
// (34 units a frame, each behind its clipping window), the wheel's busiest moment.
//
// Pictures come from the generated asset root (HEXPOP_RES_DIR) when it is there; otherwise plain
// stand-ins are drawn into a temporary folder so the benchmark runs on a bare checkout too.
//
// The window's own path: a 500 x 1000 software frame redrawn in changed regions only, as the
// desktop window draws where OpenGL would run on the CPU. Level 1 of the generated levels left
// alone, with the aim dragged every frame, through a shot that clears and drops balls, and the
// level map scrolling; for comparison the idle level drawn whole every frame. Reports milliseconds per frame and the share of the frame's pixels redrawn (redrawn_pct,
// the mean over the frames measured).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/gfx/clipping_node.h"
#include "engine/gfx/label.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/io/audio.h"
#include "engine/io/file_utils.h"
#include "engine/io/kv_store.h"
#include "engine/io/platform.h"
#include "engine/ui/scroll_view.h"
#include "frame/global_parameter.h"
#include "host/recording_host.h"
#include "meta/level_choose_scene.h"
#include "meta/lucky_spin.h"
#include "play/game_manager.h"
#include "play/game_scene.h"

namespace {

namespace fs = std::filesystem;
constexpr double kBudgetMs = 1000.0 / 60.0;

// A stand-in picture: a shaded disc of the given colour.
std::string standIn(const std::string& dir, const std::string& name, int size, SDL_Color c) {
  std::string path = dir + "/" + name;
  if (fs::exists(path)) return path;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < size; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < size; ++x) {
      float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
      float d = dx * dx + dy * dy;
      uint8_t* p = row + x * 4;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = d < 0.24f ? 255 : 0;
    }
  }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

struct Pictures {
  std::string background, dot, font, particles;
  std::vector<std::string> balls;
};

Pictures findPictures(const std::string& scratch) {
  Pictures p;
  const std::string res = HEXPOP_RES_DIR;
  auto have = [&](const std::string& name) { return fs::exists(res + "/" + name) ? res + "/" + name : std::string(); };
  p.background = have("ui/IngameBG.png");
  if (p.background.empty()) p.background = standIn(scratch, "bg.png", 720, {40, 60, 110, 255});
  for (int i = 0; i < 7; ++i) {
    std::string b = have("bubble/bubble_" + std::to_string(i) + ".png");
    p.balls.push_back(!b.empty() ? b
                                 : standIn(scratch, "ball" + std::to_string(i) + ".png", 58,
                                           {Uint8(60 + 30 * i), Uint8(200 - 25 * i), 120, 255}));
  }
  p.dot = have("ui/dot.png");
  if (p.dot.empty()) p.dot = standIn(scratch, "dot.png", 20, {255, 255, 255, 255});
  p.font = have("founts/20THCENT.TTF");
  if (p.font.empty()) p.font = HEXPOP_TEST_FONT;
  p.particles = have("bubble/baozha_0.plist");
  return p;
}

hx::Ref<hx::ParticleSystemQuad> makeParticles(const Pictures& pics, const std::string& scratch) {
  if (!pics.particles.empty()) return hx::ParticleSystemQuad::create(pics.particles);
  hx::ValueMap d;
  d["maxParticles"] = 200;
  d["duration"] = -1;
  d["particleLifespan"] = 1.5;
  d["speed"] = 150;
  d["speedVariance"] = 60;
  d["angle"] = 90;
  d["angleVariance"] = 180;
  d["startParticleSize"] = 24;
  d["finishParticleSize"] = 6;
  d["startColorAlpha"] = 1;
  d["startColorRed"] = 1;
  d["startColorGreen"] = 0.8;
  d["blendFuncSource"] = 770;
  d["blendFuncDestination"] = 1;
  d["textureFileName"] = standIn(scratch, "spark.png", 16, {255, 255, 200, 255});
  return hx::ParticleSystemQuad::create(d);
}

// The busy screen. Deterministic: the same layout on every run.
hx::Ref<hx::Scene> buildScene(const Pictures& pics, const std::string& scratch, bool withClip) {
  hx::platform::seedRandomEngine(7);
  hx::Ref<hx::Scene> scene = hx::Scene::create();
  hx::Ref<hx::Sprite> bg = hx::Sprite::create(pics.background);
  bg->setPosition(360, 640);
  scene->addChild(bg);
  // 499 balls: a packed board at the top, more scattered, one in ten turned or fading.
  for (int i = 0; i < 499; ++i) {
    hx::Ref<hx::Sprite> s = hx::Sprite::create(pics.balls[size_t(i) % pics.balls.size()]);
    float x = float(hx::platform::randomInt(30, 690)), y = float(hx::platform::randomInt(200, 1250));
    s->setPosition(x, y);
    if (i % 10 == 0) s->setRotation(float(hx::platform::randomInt(0, 359)));
    if (i % 10 == 5) s->setOpacity(160);
    scene->addChild(s);
  }
  for (int i = 0; i < 80; ++i) {
    hx::Ref<hx::Sprite> d = hx::Sprite::create(pics.dot);
    d->setPosition(360 + float(i % 20) * 8 - 80, 200 + float(i) * 12);
    d->setScale(0.6f);
    scene->addChild(d, 5);
  }
  for (int i = 0; i < 30; ++i) {
    hx::Ref<hx::Label> l = hx::Label::createWithTTF("Score " + std::to_string(1000 * i), pics.font, 28);
    l->enableOutline({40, 20, 0, 255}, 2);
    l->setPosition(120 + float(i % 3) * 240, 80 + float(i / 3) * 110);
    scene->addChild(l, 6);
  }
  hx::Ref<hx::ParticleSystemQuad> p = makeParticles(pics, scratch);
  if (p) {
    p->setPosition(360, 700);
    scene->addChild(p, 7);
  }
  if (withClip) {
    hx::Ref<hx::Sprite> hole = hx::Sprite::create(pics.balls[0]);
    hole->setPosition(360, 640);
    hole->setScale(4);
    hx::Ref<hx::ClippingNode> clip = hx::ClippingNode::create(hole);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(hx::LayerColor::create({0, 0, 0, 170}));
    scene->addChild(clip, 10);
  }
  return scene;
}

void frame(benchmark::State& state, bool withClip) {
  std::string scratch = (fs::temp_directory_path() / "hexpop-bench-XXXXXX").string();
  if (!mkdtemp(scratch.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::string error;
  auto backend = hx::SdlBackend::createOffscreen(720, 1280, &error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  hx::Director* d = hx::Director::getInstance();
  d->reset();
  d->setView(backend->makeView());
  d->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
  d->setBackend(backend.get());
  Pictures pics = findPictures(scratch);
  d->runWithScene(buildScene(pics, scratch, withClip));
  for (int i = 0; i < 90; ++i) d->drawScene(1.0f / 60);  // particles up to speed, labels drawn once

  double totalMs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    d->drawScene(1.0f / 60);
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  double ms = state.iterations() ? totalMs / double(state.iterations()) : 0;
  state.counters["ms_per_frame"] = ms;
  state.counters["budget_pct"] = 100.0 * ms / kBudgetMs;

  d->reset();
  d->setBackend(nullptr);
  d->setView(nullptr);
  backend.reset();
  std::error_code ec;
  fs::remove_all(scratch, ec);
}

void BM_SoftwareFrame(benchmark::State& state) { frame(state, false); }
void BM_SoftwareFrameWithInvertedClip(benchmark::State& state) { frame(state, true); }

// The map's background with the lucky wheel open and its reels running; a wheel whose reels have
// stopped is replaced by a freshly spinning one outside the timing.
void BM_SoftwareFrameLuckySpinReels(benchmark::State& state) {
  if (!fs::exists(std::string(HEXPOP_RES_DIR) + "/ui/BGRect.png")) {
    state.SkipWithError("the wheel needs the generated assets (build the assets target)");
    return;
  }
  std::string scratch = (fs::temp_directory_path() / "hexpop-bench-XXXXXX").string();
  if (!mkdtemp(scratch.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::string error;
  auto backend = hx::SdlBackend::createOffscreen(720, 1280, &error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  hx::KeyValueStore::resetInstance();
  hx::KeyValueStore::setDirectory(scratch);
  hx::FileUtils::getInstance()->setSearchPaths({std::string(HEXPOP_RES_DIR) + "/"});
  hx::RecordingAudio audio;
  hx::setAudioEngine(&audio);
  hexpop::RecordingHost host;
  hexpop::HostBridge* previousHost = &hexpop::hostBridge();
  hexpop::setHostBridge(&host);
  hx::platform::setVirtualTime(1'798'000'000);
  hexpop::GlobalParameter::resetForTests();

  hx::Director* d = hx::Director::getInstance();
  d->reset();
  d->setView(backend->makeView());
  d->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
  d->setBackend(backend.get());
  hx::Ref<hx::Scene> scene = hx::Scene::create();
  if (hx::Ref<hx::Sprite> map = hx::Sprite::create("ui/bgS.png")) {
    map->setPosition(360, 640);
    scene->addChild(map);
  }
  d->runWithScene(scene);
  hx::Ref<hexpop::LuckySpin> wheel;
  auto spinAgain = [&] {
    if (wheel) wheel->removeFromParent();
    hexpop::GlobalParameter::getInstance()->setSpinCount(10);
    wheel = hexpop::LuckySpin::create(0);
    scene->addChild(wheel, 12);
    wheel->spinStart();
  };
  spinAgain();
  for (int i = 0; i < 10; ++i) d->drawScene(1.0f / 60);

  double totalMs = 0;
  for (auto _ : state) {
    if (wheel->getState() != hexpop::LuckySpin::State::Spinning) {
      state.PauseTiming();
      spinAgain();
      state.ResumeTiming();
    }
    auto t0 = std::chrono::steady_clock::now();
    d->drawScene(1.0f / 60);
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  double ms = state.iterations() ? totalMs / double(state.iterations()) : 0;
  state.counters["ms_per_frame"] = ms;
  state.counters["budget_pct"] = 100.0 * ms / kBudgetMs;

  wheel.reset();
  scene.reset();
  d->reset();
  d->setBackend(nullptr);
  d->setView(nullptr);
  backend.reset();
  hexpop::GlobalParameter::resetForTests();
  hexpop::setHostBridge(previousHost);
  hx::setAudioEngine(nullptr);
  hx::KeyValueStore::resetInstance();
  hx::platform::useRealTime();
  std::error_code ec;
  fs::remove_all(scratch, ec);
}

BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameWithInvertedClip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameLuckySpinReels)->Unit(benchmark::kMillisecond);

// --- The window's path: changed regions only -----------------------------------------------------

// A 500 x 1000 frame redrawn in changed regions, a fresh profile and the generated assets.
class WindowFrame {
 public:
  explicit WindowFrame(benchmark::State& state) : state_(state) {
    scratch_ = (fs::temp_directory_path() / "hexpop-bench-XXXXXX").string();
    if (!mkdtemp(scratch_.data()) || !fs::exists(std::string(HEXPOP_RES_DIR) + "/config/level1.json")) {
      state.SkipWithError("needs a temporary folder and the generated assets");
      return;
    }
    // One frame for every case: the game's caches keep pictures from one case to the next.
    static std::unique_ptr<hx::SdlBackend> shared;
    std::string error;
    if (!shared) shared = hx::SdlBackend::createOffscreen(500, 1000, &error);
    if (!shared) {
      state.SkipWithError(error.c_str());
      return;
    }
    backend_ = shared.get();
    backend_->setPartialRedraw(true);
    backend_->invalidate();
    hx::KeyValueStore::resetInstance();
    hx::KeyValueStore::setDirectory(scratch_);
    hx::FileUtils::getInstance()->setSearchPaths({std::string(HEXPOP_RES_DIR) + "/"});
    hx::platform::setVirtualTime(1'798'000'000);
    hx::Director* d = hx::Director::getInstance();
    d->reset();
    d->setView(backend_->makeView());
    d->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    d->setBackend(backend_);
    ok_ = true;
  }
  ~WindowFrame() {
    hx::Director* d = hx::Director::getInstance();
    d->reset();
    d->setView(nullptr);
    hx::KeyValueStore::resetInstance();
    hx::platform::useRealTime();
    std::error_code ec;
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
  }
  bool ok() const { return ok_; }

  // Level 1 with its opening played; without its guide for a player who has seen it (a new
  // player's first touch only closes the guide).
  hexpop::GameManager* level1(bool guided = true) {
    if (!guided) {
      hx::KeyValueStore::getInstance()->setIntegerForKey("leaderStep", 1);
      hx::KeyValueStore::getInstance()->setIntegerForKey("level_1_bestScore", 1);
    }
    hexpop::GlobalParameter* profile = hexpop::GlobalParameter::getInstance();
    profile->fillTollgatePos();
    hx::Director::getInstance()->runWithScene(hexpop::GameScene::createScene(1));
    hexpop::GameManager* gm = nullptr;
    for (int i = 0; i < 600; ++i) {
      step();
      gm = hexpop::GameManager::getInstance();
      if (gm && gm->getGameState() == hexpop::GameManager::kStateWaiting && i > 120) break;
    }
    return gm;
  }
  void step() { hx::Director::getInstance()->drawScene(1.0f / 60); }
  // The next frame drawn whole, as a GPU window or the old software window drew every frame.
  void forgetLastFrame() { backend_->invalidate(); }
  void keepUnderlays(bool on) { backend_->setUnderlays(on); }
  // One measured frame.
  void measure() {
    const unsigned long long uses = backend_->underlayUses(), hits = backend_->underlayHits();
    auto t0 = std::chrono::steady_clock::now();
    step();
    totalMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    redrawn_ += backend_->lastRedrawnFraction();
    regions_ += double(backend_->underlayUses() - uses);
    hits_ += double(backend_->underlayHits() - hits);
    ++frames_;
  }
  // One measured frame of the display-paced loop, as the window runs it (a still frame draws nothing).
  void measureLoopFrame() {
    auto t0 = std::chrono::steady_clock::now();
    hx::Director::getInstance()->mainLoopFor(1.0 / 60);
    totalMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++frames_;
  }
  void report() {
    state_.counters["ms_per_frame"] = frames_ ? totalMs_ / double(frames_) : 0;
    state_.counters["redrawn_pct"] = frames_ ? 100.0 * redrawn_ / double(frames_) : 0;
    // Regions drawn up from the kept composition of the unchanged items below them.
    state_.counters["underlay_pct"] = regions_ > 0 ? 100.0 * hits_ / regions_ : 0;
    // What the live pictures hold (the dump's frame.textureBytes).
    state_.counters["texture_MB"] = double(hx::Texture::liveBytes()) / 1e6;
  }
  hx::EventDispatcher* events() { return hx::Director::getInstance()->getEventDispatcher(); }

 private:
  benchmark::State& state_;
  std::string scratch_;
  hx::SdlBackend* backend_ = nullptr;
  bool ok_ = false;
  double totalMs_ = 0, redrawn_ = 0, regions_ = 0, hits_ = 0;
  long frames_ = 0;
};

void BM_WindowIdleLevel(benchmark::State& state) {
  WindowFrame w(state);
  if (!w.ok() || !w.level1()) return;
  for (auto _ : state) w.measure();
  w.report();
}

// The same without the kept underlays: every region redrawn from the clear up.
void BM_WindowIdleLevelNoUnderlay(benchmark::State& state) {
  WindowFrame w(state);
  if (!w.ok() || !w.level1()) return;
  w.keepUnderlays(false);
  for (auto _ : state) w.measure();
  w.keepUnderlays(true);
  w.report();
}

void BM_WindowIdleLevelWhole(benchmark::State& state) {
  WindowFrame w(state);
  if (!w.ok() || !w.level1()) return;
  for (auto _ : state) {
    w.forgetLastFrame();
    w.measure();
  }
  w.report();
}

// Level 1 with nothing moving (the director paused: no action, no schedule, no pose): a frame of
// the loop costs its steps and nothing else. "Redrawn" asks for each frame as if something
// outside had changed: the visit, the recording and the frame diff of a frame that finds nothing.
void BM_WindowStillLevel(benchmark::State& state) {
  const bool redrawn = state.range(0) != 0;
  WindowFrame w(state);
  if (!w.ok() || !w.level1(false)) return;
  hx::Director* d = hx::Director::getInstance();
  d->pause();
  for (int i = 0; i < 3; ++i) d->mainLoopFor(1.0 / 60);
  for (auto _ : state) {
    if (redrawn) d->requestFrame();
    w.measureLoopFrame();
  }
  d->resume();
  w.report();
}

void BM_WindowAiming(benchmark::State& state) {
  WindowFrame w(state);
  if (!w.ok() || !w.level1(false)) return;
  w.events()->handleTouchBegan(0, {300, 600});
  int i = 0;
  for (auto _ : state) {
    // Sweeping across the board and back, a few units a frame, as a finger drags.
    const float x = 160.0f + float(std::abs((i++ * 6) % 800 - 400));
    w.events()->handleTouchMoved(0, {x, 700});
    w.measure();
  }
  w.events()->handleTouchCancelled(0, {360, 700});
  w.report();
}

// One shot straight up into the three reds of the bottom row: the flight, the burst, the falls and
// the board settling, two seconds of frames.
void BM_WindowClear(benchmark::State& state) {
  for (auto _ : state) {
    WindowFrame w(state);
    if (!w.ok() || !w.level1(false)) break;
    w.events()->handleTouchBegan(0, {300, 600});
    w.step();
    w.events()->handleTouchMoved(0, {360, 700});
    w.step();
    w.events()->handleTouchEnded(0, {360, 700});
    for (int f = 0; f < 120; ++f) w.measure();
    w.report();
  }
}

// The level map (unlocked up to level 400) scrolled a few units a frame, as under a finger.
void BM_WindowMapScrolling(benchmark::State& state) {
  WindowFrame w(state);
  if (!w.ok() || !fs::exists(std::string(HEXPOP_RES_DIR) + "/ui/kuangti_guanka.png")) return;
  hx::KeyValueStore::getInstance()->setIntegerForKey("unlockLevel", 400);
  hx::KeyValueStore::getInstance()->setIntegerForKey("leaderStep", 5);
  hx::Director* d = hx::Director::getInstance();
  d->runWithScene(hexpop::LevelChooseScene::createScene({}));
  for (int i = 0; i < 90; ++i) w.step();  // the path laid, the curtain gone
  auto* map = dynamic_cast<hexpop::LevelChooseScene*>(d->getRunningScene()->getChildren()[0]);
  if (!map) {
    state.SkipWithError("no map");
    return;
  }
  const float range = map->mapScroll->getInnerContainerSize().height - map->mapScroll->getContentSize().height;
  float y = map->mapScroll->getInnerContainerPosition().y, step = 7;
  for (auto _ : state) {
    y += step;
    if (y > 0 || y < -range) {
      step = -step;
      y += 2 * step;
    }
    map->mapScroll->setInnerContainerPosition({0, y});
    w.measure();
  }
  w.report();
}

BENCHMARK(BM_WindowIdleLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowIdleLevelNoUnderlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowIdleLevelWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowStillLevel)->ArgName("redrawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowAiming)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowClear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WindowMapScrolling)->Unit(benchmark::kMillisecond);

}  // namespace

// The level map at unlocked level 400 scrolling: each frame moves the content (and with it the
// parallax background) a little further, up and down across the whole map. Needs the generated
// assets; the profile lives in a temporary store.
namespace map_case {

void BM_MapScrolling400Nodes(benchmark::State& state) {
  const std::string res = HEXPOP_RES_DIR;
  if (!fs::exists(res + "/ui/kuangti_guanka.png") || !fs::exists(res + "/config/allTollgatePosition.json")) {
    state.SkipWithError("the map needs the generated assets (build the assets target)");
    return;
  }
  std::string scratch = (fs::temp_directory_path() / "hexpop-bench-map-XXXXXX").string();
  if (!mkdtemp(scratch.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::string error;
  auto backend = hx::SdlBackend::createOffscreen(720, 1280, &error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  hx::KeyValueStore::resetInstance();
  hx::KeyValueStore::setDirectory(scratch);
  hx::KeyValueStore::getInstance()->setIntegerForKey("unlockLevel", 400);
  hx::KeyValueStore::getInstance()->setIntegerForKey("leaderStep", 5);
  std::vector<std::string> searchPaths = hx::FileUtils::getInstance()->getSearchPaths();
  hx::FileUtils::getInstance()->setSearchPaths({res + "/"});
  hx::Director* d = hx::Director::getInstance();
  d->reset();
  d->setView(backend->makeView());
  d->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
  d->setBackend(backend.get());
  d->runWithScene(hexpop::LevelChooseScene::createScene({}));
  for (int i = 0; i < 90; ++i) d->drawScene(1.0f / 60);  // the path laid, the curtain gone

  auto* map = dynamic_cast<hexpop::LevelChooseScene*>(d->getRunningScene()->getChildren()[0]);
  const float range = map->mapScroll->getInnerContainerSize().height - map->mapScroll->getContentSize().height;
  float y = -range, step = 37;
  double totalMs = 0;
  for (auto _ : state) {
    y += step;
    if (y > 0 || y < -range) {
      step = -step;
      y += 2 * step;
    }
    auto t0 = std::chrono::steady_clock::now();
    map->mapScroll->setInnerContainerPosition({0, y});
    d->drawScene(1.0f / 60);
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  double ms = state.iterations() ? totalMs / double(state.iterations()) : 0;
  state.counters["ms_per_frame"] = ms;
  state.counters["budget_pct"] = 100.0 * ms / kBudgetMs;
  state.counters["nodes"] = map->nodeCount();

  d->reset();
  d->setBackend(nullptr);
  d->setView(nullptr);
  backend.reset();
  hx::FileUtils::getInstance()->setSearchPaths(searchPaths);
  hx::KeyValueStore::resetInstance();
  std::error_code ec;
  fs::remove_all(scratch, ec);
}

BENCHMARK(BM_MapScrolling400Nodes)->Unit(benchmark::kMillisecond);

}  // namespace map_case

BENCHMARK_MAIN();
