#pragma once
// The bot at the table: plays one level through the real game on the null backend, in-process. It
// opens the level as the entry popup would, waits for the opening on the virtual clock, then for
// every shot reads the board, lets the shot planner choose, and fires through touches (a tap on the
// waiting ball to swap first when the planner prefers it). Guides are closed as a player would.
// The end is read from the play state: 3 won, 4 out of shots (or a game-over ball).
#include <cstdint>
#include <memory>
#include <string>

#include "player_model.h"

namespace hx {
class RecordingAudio;
}

namespace hexpop {
class RecordingHost;
}

namespace hexpop::bot {

struct GameResult {
  int level = 0;
  std::uint64_t seed = 0;
  bool won = false;
  int shotsGiven = 0;   // at the start of play (the file's count, plus five above level 19)
  int shotsFired = 0;
  int shotsLeft = 0;    // when the last pet was freed (won) or at the end
  int shotsNeeded = 0;  // the fewest starting shots this same game would have been won with
  int stars = 0;
  int score = 0;
  double simSeconds = 0;  // game time on the virtual clock
  std::string note;       // why a game ended without a result ("no level", "stuck")
};

// One process-wide headless world: a temporary profile folder, silent audio, a recording host and a
// 720 × 1280 view. Games run one after another in it, each from a fresh profile.
class BotWorld {
 public:
  // resDir: the asset root; overlayDir, when not empty, stands in front of it (test levels).
  explicit BotWorld(const std::string& resDir, const std::string& overlayDir = "");
  ~BotWorld();
  BotWorld(const BotWorld&) = delete;
  BotWorld& operator=(const BotWorld&) = delete;

  // Plays level with the engine's random source seeded by seed, and the player's misses drawn from
  // it too. shotsOverride > 0 replaces the level's shots (measuring how many a level needs: nothing
  // the player does depends on the shots left, so a game with more shots plays the same shots).
  // A won game's shotsNeeded is confirmed by replaying it with that many shots (unless confirm is
  // false).
  GameResult play(int level, std::uint64_t seed, int shotsOverride = 0, const PlayerModel& player = {},
                  bool confirm = true);

 private:
  int confirmNeed(int level, std::uint64_t seed, int estimate, int given, const PlayerModel& player);

  std::string root_;
  std::unique_ptr<hx::RecordingAudio> audio_;
  std::unique_ptr<RecordingHost> host_;
};

}  // namespace hexpop::bot
