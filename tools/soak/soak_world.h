#pragma once
// One process-wide headless world for long runs: a temporary profile folder, silent audio, the soak
// host and a 720 × 1280 view on the null backend. Levels are played one after another in it on
// one profile, as one player would play them.
#include <cstdint>
#include <memory>
#include <string>

#include "soak/soak_host.h"

namespace hx {
class RecordingAudio;
}

namespace hexpop::soak {

class SoakWorld {
 public:
  // resDir: the asset root; overlayDir, when not empty, stands in front of it (other level files).
  explicit SoakWorld(const std::string& resDir, const std::string& overlayDir = "");
  ~SoakWorld();
  SoakWorld(const SoakWorld&) = delete;
  SoakWorld& operator=(const SoakWorld&) = delete;

  // Forgets the profile and seeds the game's random sources: a new player on the same fixed day.
  void freshPlayer(std::uint64_t seed);
  // Before the next level of the same player: seeds the game's random sources and forgets the sounds
  // asked for so far (the silent audio keeps them for tests; a long run must not).
  void nextLevel(std::uint64_t seed);
  // Levels with a readable level file, in order.
  std::vector<int> playableLevels() const;

  SoakHost& host() { return *host_; }

 private:
  std::string root_;
  std::unique_ptr<hx::RecordingAudio> audio_;
  std::unique_ptr<SoakHost> host_;
};

// The resident set of this process in KiB (0 when it cannot be read).
long residentKiB();

}  // namespace hexpop::soak
