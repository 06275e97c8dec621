#pragma once
// How hard the level being edited is, measured by the game's own bot. The bot drives the real game
// through its singletons (the director, the play layer), so it cannot share the editor's process:
// each player model runs as a child process of hexpop-bot on a copy of the level written to a
// temporary folder. A worker thread starts the children (an argument vector, no shell), reads their
// lines as they come and keeps the progress; the editor keeps drawing and polls it. Cancel kills
// the children.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "editor/edit_level.h"

namespace hexpop::editor {

// One game of the bot's output:
// "level N seed S won|lost shots U/T left L need X stars K score P ...".
struct BotGame {
  int seed = 0;
  bool won = false;
  int shotsUsed = 0, shotsGiven = 0, left = 0, need = 0, stars = 0;
};
bool parseBotLine(std::string_view line, BotGame& out);

struct PlayerVerdict {
  std::string player;         // perfect, careful, casual
  bool available = true;      // false: this bot has no such player model
  int games = 0, won = 0;
  double winRate = 0;         // won ÷ games
  int medianNeed = 0;         // shots the median won game needed
  int hardestNeed = 0;        // shots the hardest won game needed
  double spareShots = 0;      // shots left, mean over won games
  double threeStarShare = 0;  // share of won games with three stars
};
PlayerVerdict summarize(const std::string& player, const std::vector<BotGame>& games);

// The file's shots that let `target` of these games win: games played with plenty of shots, their
// starting shots `bonus` above the file's count. Empty when too few of them were won at all.
std::optional<int> suggestShots(const std::vector<BotGame>& plentyGames, int bonus, double target);

// What makes the level plainly unwinnable, seen from the board alone: no pets, or a pet walled in by
// stone balls so that no shot can reach it.
std::vector<std::string> boardWarnings(const EditLevel& level);

struct Verdict {
  int level = 0, shots = 0, seeds = 0;
  int shotsInPlay = 0;  // what a game starts with (the file's shots and the game's bonus)
  double target = 0;
  std::string targetPlayer;
  std::vector<PlayerVerdict> players;
  std::optional<int> suggestedShots;  // for target
  std::vector<BotGame> plentyGames;   // the target player's games with plenty of shots
  int bonus = 0;                      // shots in play above the file's
  std::vector<std::string> warnings;
  std::string error;  // the bot could not be run
  bool cancelled = false;
};

class VerdictRunner {
 public:
  struct Settings {
    std::string botPath;  // hexpop-bot
    std::string resDir;   // the asset root the bot plays from
    int seeds = 20;
    double target = 0.7;  // the win rate the suggested shots aim at
  };
  static constexpr const char* kPlayers[3] = {"perfect", "careful", "casual"};

  VerdictRunner() = default;
  ~VerdictRunner();
  VerdictRunner(const VerdictRunner&) = delete;
  VerdictRunner& operator=(const VerdictRunner&) = delete;

  // Starts a run on a copy of level (a run still going is cancelled first).
  void start(const EditLevel& level, const Settings& settings);
  // Kills the children and waits for the worker; the verdict says cancelled.
  void cancel();
  bool running() const { return running_; }
  // Games finished ÷ games asked for, 0..1.
  float progress() const;
  // The last finished run (also a cancelled or failed one); empty before the first.
  std::optional<Verdict> result() const;

 private:
  void work(EditLevel level, Settings settings);

  std::thread worker_;
  std::atomic<bool> running_{false}, cancel_{false};
  std::atomic<int> done_{0}, total_{1};
  mutable std::mutex mutex_;
  std::optional<Verdict> result_;
};

// hexpop-bot beside the running program, else the one the build made; "" when neither exists.
std::string findBot(const std::string& builtPath);

}  // namespace hexpop::editor
