// Cost of the play layer's per-shot work on the null backend, each as µs and as a share of the
// 16.7 ms frame:
//   - one flight step over a full board of 20 rows (the hit test scans every ball each frame);
//   - a landing whose group of 30 clears and whose 60 balls below it then fall;
//   - the colour choice of a new cannon ball: twenty probes across a full board.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "board/bubble.h"
#include "board/grid.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/io/audio.h"
#include "engine/io/file_utils.h"
#include "engine/io/kv_store.h"
#include "engine/io/platform.h"
#include "frame/global_parameter.h"
#include "host/recording_host.h"
#include "play/game_manager.h"
#include "play/game_scene.h"

namespace {

using namespace hexpop;
namespace fs = std::filesystem;

constexpr double kFrameBudgetNs = 1e9 / 60;
constexpr int kFullBoard = 1;  // 20 full rows of four colours
constexpr int kBigClear = 2;   // a group of 29 waiting for its 30th ball, 60 balls hanging from it

// A world of its own: a temporary profile and asset folder, silent audio, a recording host.
class World {
 public:
  World() {
    root_ = fs::temp_directory_path() / ("hexpop-play-bench-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "store");
    fs::create_directories(root_ / "assets/config");
    hx::KeyValueStore::setDirectory((root_ / "store").string());
    hx::FileUtils::getInstance()->setSearchPaths({(root_ / "assets").string() + "/", HEXPOP_RES_DIR "/"});
    hx::setAudioEngine(&audio_);
    setHostBridge(&host_);
    hx::platform::setVirtualTime(1'798'000'000);
    hx::platform::seedRandomEngine(7);
    hx::Director* d = hx::Director::getInstance();
    d->setView(std::make_unique<hx::PlainView>("bench", hx::Size(720, 1280)));
    d->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    write("config/allTollgatePosition.json", R"({"tollgatePos": [{"level": 1}, {"level": 2}]})");
    write("config/level1.json", fullBoard());
    write("config/level2.json", bigClear());
  }
  ~World() {
    hx::Director::getInstance()->reset();
    hx::setAudioEngine(nullptr);
    hx::KeyValueStore::resetInstance();
    fs::remove_all(root_);
  }

  // A fresh in-game scene of the level, running, with play started.
  GameManager* open(int level) {
    GlobalParameter* profile = GlobalParameter::getInstance();
    profile->fillTollgatePos();
    hx::Director* d = hx::Director::getInstance();
    d->reset();
    d->runWithScene(GameScene::createScene(level));
    GameManager* gm = GameManager::getInstance();
    for (int i = 0; i < 200 && gm->getGameState() != GameManager::kStateWaiting; ++i) d->drawScene(1 / 60.f);
    audio_.clearCalls();
    host_.clear();
    return gm;
  }

 private:
  using Cells = std::vector<std::vector<int>>;  // per row, the colour codes of its columns
  static std::string levelJson(const Cells& rows) {
    std::string json = R"({"iCount": 1, "fireBubble": 99, "targetBubble": [)";
    bool first = true;
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c) {
        if (rows[r][c] < 0) continue;
        json += (first ? "" : ",") + std::string(R"({"row": )") + std::to_string(r + 1) + R"(, "cololumn": )" +
                std::to_string(c + 1) + R"(, "color": )" + std::to_string(rows[r][c]) + "}";
        first = false;
      }
    return json + "]}";
  }
  static std::string fullBoard() {
    Cells rows;
    for (int r = 0; r < 20; ++r) {
      std::vector<int> row;
      for (int c = 0; c < board::columnsInRow(r); ++c) row.push_back((r / 2 + c / 3) % 4);
      rows.push_back(row);
    }
    rows[0][0] = 100;  // the pet that keeps the level going
    return levelJson(rows);
  }
  // Row 0 holds the board up; rows 1..3 and (4, 1) are one cyan group of 29; everything below
  // hangs from it: 60 balls in rows 4..10. The shot lands in the free cell (4, 0).
  static std::string bigClear() {
    Cells rows;
    for (int r = 0; r <= 10; ++r) {
      std::vector<int> row(board::columnsInRow(r), r == 0 ? 0 : (r <= 3 ? 1 : 2));
      rows.push_back(row);
    }
    rows[0][0] = 100;
    rows[4][0] = -1;
    rows[4][1] = 1;
    rows[10].resize(5);
    return levelJson(rows);
  }
  void write(const std::string& rel, const std::string& text) {
    FILE* f = std::fopen((root_ / "assets" / rel).c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }

  fs::path root_;
  hx::RecordingAudio audio_;
  RecordingHost host_;
};

World& world() {
  static World w;
  return w;
}

void reportShare(benchmark::State& state, std::chrono::nanoseconds total) {
  const double each = double(total.count()) / double(state.iterations());
  state.counters["us"] = each / 1000;
  state.counters["frame_pct"] = 100.0 * each / kFrameBudgetNs;
}

// A shot in flight just below the lowest row of a full board, one step short of touching it.
void BM_FlightStepFullBoard(benchmark::State& state) {
  GameManager* gm = world().open(kFullBoard);
  hx::Ref<Bubble> ball = Bubble::createBubble(3);
  gm->state().bubbleBackground->addChild(ball);
  gm->setFlyingBall(ball.get());
  gm->setGameState(GameManager::kStateFlying);
  const hx::Vec2 start = board::cellPosition(19, 3, gm->state().boardTop) - hx::Vec2(0, 130);
  state.counters["balls"] = double(gm->getCurBubbleRowCol().size());
  std::chrono::nanoseconds total{0};
  for (auto _ : state) {
    ball->setPosition(start);
    gm->setFlightDirection({0.3f, 0.9539392f});
    auto t0 = std::chrono::steady_clock::now();
    gm->update(1 / 60.f);
    total += std::chrono::steady_clock::now() - t0;
  }
  if (gm->state().flyDir == hx::Vec2(0, 0)) state.SkipWithError("the shot landed: the step measured a landing");
  reportShare(state, total);
}

// The landing itself (snap, shake, group search, 30 removals started) and the fall check that the
// end of the clear runs (60 balls set falling). The board is rebuilt, untimed, for every landing.
void BM_LandingClear30Fall60(benchmark::State& state) {
  std::chrono::nanoseconds total{0}, landing{0};
  size_t cleared = 0, fell = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GameManager* gm = world().open(kBigClear);
    const size_t before = gm->getCurBubbleRowCol().size();
    hx::Ref<Bubble> shot = Bubble::createBubble(1);
    shot->setPosition(board::cellPosition(4, 0, gm->state().boardTop) + hx::Vec2(2, 3));
    gm->state().bubbleBackground->addChild(shot);
    gm->setFlyingBall(shot.get());
    gm->setGameState(GameManager::kStateFlying);
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    gm->landBubble();
    auto t1 = std::chrono::steady_clock::now();
    const std::vector<RowCol> falling = gm->checkFallBubble();
    gm->FallBubble(falling);
    total += std::chrono::steady_clock::now() - t0;
    landing += t1 - t0;
    state.PauseTiming();
    fell = falling.size();
    cleared = before + 1 - falling.size() - gm->getCurBubbleRowCol().size();
    state.ResumeTiming();
  }
  if (cleared != 30 || fell != 60) state.SkipWithError("the board did not clear 30 and drop 60");
  state.counters["cleared"] = double(cleared);
  state.counters["fell"] = double(fell);
  state.counters["landing_us"] = double(landing.count()) / double(state.iterations()) / 1000;
  reportShare(state, total);
}

void BM_ColourChoiceTwentyProbes(benchmark::State& state) {
  GameManager* gm = world().open(kFullBoard);
  std::chrono::nanoseconds total{0};
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(gm->getRandomInNearColor(false));
    total += std::chrono::steady_clock::now() - t0;
  }
  reportShare(state, total);
}

BENCHMARK(BM_FlightStepFullBoard);
BENCHMARK(BM_LandingClear30Fall60)->Iterations(200);
BENCHMARK(BM_ColourChoiceTwentyProbes);

}  // namespace

BENCHMARK_MAIN();
