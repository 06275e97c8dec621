// How fast the bot plays: whole games of one level through the real game on the null backend, the
// shot planner's work included. Counters: games per second, and the ratio of game time on the
// virtual clock to the wall time it took, and to the processor time (the bot aims at a thousand
// times real time or more).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "bot_game.h"

namespace {

constexpr int kLevel = 150;

void BM_BotGame(benchmark::State& state) {
  hexpop::bot::BotWorld world(HEXPOP_RES_DIR);
  double sim = 0, wall = 0, cpu = 0;
  int wins = 0, games = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    const hexpop::bot::GameResult r = world.play(int(state.range(0)), seed++);
    cpu += double(std::clock() - c0) / CLOCKS_PER_SEC;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    sim += r.simSeconds;
    wins += r.won;
    ++games;
    if (!r.note.empty()) state.SkipWithError(("the game did not run: " + r.note).c_str());
  }
  state.counters["games_per_s"] = benchmark::Counter(double(games), benchmark::Counter::kIsRate);
  state.counters["sim_to_wall"] = wall > 0 ? sim / wall : 0;
  // The same against the processor time the game took: what a machine of its own would give.
  state.counters["sim_to_cpu"] = cpu > 0 ? sim / cpu : 0;
  state.counters["sim_s_per_game"] = games ? sim / games : 0;
  state.counters["won_pct"] = games ? 100.0 * wins / games : 0;
}

BENCHMARK(BM_BotGame)->Arg(kLevel)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
