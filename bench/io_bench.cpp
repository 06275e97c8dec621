// Costs of the io layer on the engine thread: a profile write (one fsync'd transaction), a profile
// read, a property-list parse of text-table size, and an asset name lookup.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/io/file_utils.h"
#include "engine/io/kv_store.h"
#include "engine/io/plist.h"

namespace {

// Holds a temporary folder for one benchmark run. Declare it before anything that uses the folder:
// locals are destroyed in reverse order, so a store declared after it is gone before the files
// are.
struct BenchDir {
  std::string path;
  BenchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hexpop-bench-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so tmpl holds the real name afterwards; on
    // failure path stays empty.
    if (mkdtemp(tmpl.data())) path = tmpl;
  }
  ~BenchDir() {
    // The error_code overload reports a failed removal through ec, not by throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void BM_StoreWrite(benchmark::State& state) {
  BenchDir dir;
  hx::KeyValueStore store(dir.path);
  int i = 0;
  // The counter changes each time, so no write repeats the value before it.
  for (auto _ : state) store.setIntegerForKey("goldNum", ++i);
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

void BM_StoreRead(benchmark::State& state) {
  BenchDir dir;
  hx::KeyValueStore store(dir.path);
  for (int level = 1; level <= 400; ++level)
    store.setIntegerForKey("level_" + std::to_string(level) + "_bestStar", level % 4);
  int level = 0;
  for (auto _ : state) {
    // Cycles through the keys written above: 0 gives 1, 399 gives 400, and 400 wraps to 1.
    level = level % 400 + 1;
    benchmark::DoNotOptimize(store.getIntegerForKey("level_" + std::to_string(level) + "_bestStar"));
  }
}
BENCHMARK(BM_StoreRead)->Unit(benchmark::kMicrosecond);

// A text table of n entries, like strings/strings_EN.plist.
void BM_PlistParse(benchmark::State& state) {
  hx::ValueMap table;
  for (int i = 0; i < state.range(0); ++i)
    table["key" + std::to_string(i)] = hx::Value("A line of text for the player, number " + std::to_string(i));
  const std::string text = hx::writePlist(hx::Value(table));
  for (auto _ : state) {
    // A fresh root per pass, so building and freeing the parsed tree are both timed.
    hx::Value root;
    benchmark::DoNotOptimize(hx::parsePlist(text.data(), text.size(), root));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlistParse)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_FullPathLookup(benchmark::State& state) {
  BenchDir dir;
  hx::FileUtils* fu = hx::FileUtils::getInstance();
  fu->setDefaultRoot(dir.path);
  fu->setSearchPaths({"", "res"});
  fu->writeStringToFile("x", "res/bubble/bubble_1.png");
  const bool cached = state.range(0) != 0;
  for (auto _ : state) {
    // The purge is inside the timed loop, so the "searched" figure includes its cost.
    if (!cached) fu->purgeCache();
    benchmark::DoNotOptimize(fu->fullPathForFilename("bubble/bubble_1.png"));
  }
  state.SetLabel(cached ? "remembered" : "searched");
  // The FileUtils instance outlives dir, so its root must not keep naming the deleted folder.
  fu->setDefaultRoot("");
}
BENCHMARK(BM_FullPathLookup)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
