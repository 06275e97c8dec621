/*
 * Builds and tears down the process-wide state that a long headless run plays in, and reseeds it
 * between levels. The constructor opens the world around the recording audio and the soak host;
 * freshPlayer then empties the stored profile, and nextLevel prepares each later level without
 * touching it. The game's singletons are shared, so only one world should be alive at a time.
 */
#include "soak/soak_world.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/director.h"
#include "engine/io/audio.h"
#include "engine/io/file_utils.h"
#include "engine/io/kv_store.h"
#include "engine/io/platform.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "frame/my_sound_manager.h"
#include "headless_world.h"
#include "widgets/coin_effects.h"

namespace hexpop::soak {

namespace fs = std::filesystem;

SoakWorld::SoakWorld(const std::string& resDir, const std::string& overlayDir)
    : audio_(std::make_unique<hx::RecordingAudio>()), host_(std::make_unique<SoakHost>()) {
  // Only raw pointers are passed: audio_ and host_ stay owned here and outlive the close in the
  // destructor's body.
  root_ = headless::open("hexpop-soak", resDir, overlayDir, audio_.get(), host_.get());
  // The soak host's free-gold rewards shower coins as the game's do.
  GameHelper::setCoinFlight(CoinEffects::playGoldEffect);
  hx::platform::setVirtualTime(1'798'000'000);
}

SoakWorld::~SoakWorld() {
  hx::Director::getInstance()->reset();  // the scenes go before the profile they read
  GlobalParameter::resetForTests();
  MySoundManager::resetForTests();
  GameHelper::resetForTests();
  hx::platform::useRealTime();
  headless::close(root_);
}

void SoakWorld::freshPlayer(std::uint64_t s) {
  hx::Director::getInstance()->reset();
  hx::KeyValueStore* store = hx::KeyValueStore::getInstance();
  for (const auto& [key, value] : store->entries()) store->deleteValueForKey(key);
  GlobalParameter::resetForTests();
  MySoundManager::resetForTests();
  hx::platform::setVirtualTime(1'798'000'000);
  nextLevel(s);
  GlobalParameter::getInstance()->fillTollgatePos();
}

void SoakWorld::nextLevel(std::uint64_t s) {
  audio_->clearCalls();
  hx::platform::seedRandomEngine(s);
  // Keeps the low 32 bits only, so 2^32 + 5 seeds this generator like 5.
  hx::platform::srand(unsigned(s));
}

std::vector<int> SoakWorld::playableLevels() const {
  std::vector<int> levels;
  GlobalParameter* profile = GlobalParameter::getInstance();
  profile->fillTollgatePos();
  const int count = int(profile->getTollgateCount());
  for (int level = 1; level <= count; ++level) {
    char name[64];
    std::snprintf(name, sizeof name, "config/level%d.json", level);
    // A gap does not end the scan: files 1, 2 and 4 with a count of 4 give {1, 2, 4}.
    if (hx::FileUtils::getInstance()->isFileExist(name)) levels.push_back(level);
  }
  return levels;
}

long residentKiB() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kib = 0;
  // atol skips the blanks and stops at the unit: "VmRSS:  5120 kB" gives 5120.
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmRSS:", 6) == 0) kib = std::atol(line + 6);
  std::fclose(f);
  return kib;
}

}  // namespace hexpop::soak
