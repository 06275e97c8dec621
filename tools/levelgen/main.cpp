// levelgen writes the level files and the map's position file from a seed: the ten hand-made levels
// of the tutorial and 390 designed ones on a rising curve. The same seed gives the same bytes.
//   levelgen --out DIR [--seed N] [--variant V] [--plan]
// --plan prints each designed level's plan instead; --variant V draws every designed level with
// variant V instead of its chosen one (for trying other draws of a level).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "hand_made.h"
#include "level_file.h"
#include "level_plan.h"
#include "painter.h"
#include "positions.h"
#include "shapes.h"
#include "shots.h"

namespace {

constexpr std::uint64_t kDefaultSeed = 20261225;

bool writeText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = "res";
  std::uint64_t seed = kDefaultSeed;
  bool plans = false;
  int variant = -1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
    else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (!std::strcmp(argv[i], "--plan")) plans = true;
    else if (!std::strcmp(argv[i], "--variant") && i + 1 < argc) variant = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "usage: levelgen [--out DIR] [--seed N] [--variant V] [--plan]\n");
      return 2;
    }
  }
  if (plans) {
    // level slot target hardness colours rows pets shape pattern theme features [set piece] [marks]
    for (int level = levelgen::kFirstDesignedLevel; level <= levelgen::kLevelCount; ++level) {
      const levelgen::LevelPlan p = levelgen::planLevel(level, seed, variant);
      std::string features, slot = levelgen::slotName(p.slot);
      for (const auto& f : p.features)
        features += std::string(features.empty() ? "" : ",") + levelgen::featureName(f.feature) + "x" + std::to_string(f.count);
      std::replace(slot.begin(), slot.end(), ' ', '-');
      std::string setPiece = levelgen::setPieceName(p.setPiece);
      std::replace(setPiece.begin(), setPiece.end(), ' ', '-');
      std::printf("%d %s %.2f %.2f %d %d %d %s %s %s %s %s%s%s\n", level, slot.c_str(), p.target, p.hardness, p.colours,
                  p.rows, p.pets, levelgen::shapeName(p.shape).c_str(), levelgen::patternName(p.pattern).c_str(),
                  levelgen::themeName(p.theme).c_str(), features.empty() ? "-" : features.c_str(), setPiece.c_str(),
                  p.teaching ? " teaching" : "", p.milestone ? " milestone" : "");
    }
    return 0;
  }
  const std::filesystem::path config = out / "config";
  if (!writeText(config / "allTollgatePosition.json", levelgen::positionFile(levelgen::kLevelCount))) {
    std::fprintf(stderr, "levelgen: cannot write %s\n", (config / "allTollgatePosition.json").c_str());
    return 1;
  }
  for (int level = 1; level <= levelgen::kLevelCount; ++level) {
    std::string text;
    if (const char* hand = levelgen::handMadeLevel(level)) {
      text = hand;
    } else {
      const levelgen::LevelPlan plan = levelgen::planLevel(level, seed, variant);
      const levelgen::CellMap cells = levelgen::paintLevel(plan, seed);
      text = levelgen::levelJson(cells, levelgen::shotsFor(plan, cells));
    }
    const auto path = config / ("level" + std::to_string(level) + ".json");
    if (!writeText(path, text)) {
      std::fprintf(stderr, "levelgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
