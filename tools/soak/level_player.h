#pragma once
// Plays one level through the real in-game scene as a player would: opens it the way the entry
// popup does (a life spent), closes the guides and the reward notice, aims with the bot's shot
// planner, and uses the screens at the end (the continue offer, the level-complete and level-failed
// screens) by tapping their buttons. Now and then, as options allow, it uses a booster from the tool
// bar (an empty stock opens the shop, where it buys one), takes a continue for gold or for a video,
// opens the settings strip (and sometimes leaves through it), watches the level-complete video and
// leaves through the map. Everything runs on the virtual clock of the null backend.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <random>
#include <string>

#include "engine/core/geometry.h"

namespace hx {
class Node;
}

namespace hexpop {
class GameManager;
class GameScene;
}

namespace hexpop::soak {

class SoakHost;

struct PlayOptions {
  bool boosters = false;   // a booster every few shots, when the cannon allows
  bool continues = false;  // out of shots: a continue (gold and video in turn), at most two a level
  bool goldContinues = true;  // with continues: also the gold one (else only the video)
  bool leave = true;       // leave by the end screen's button and wait for the map (else stay a while)
  bool topUpLives = true;  // five lives before the start (which then takes one)
  bool rewardVideos = true;  // the level-complete screen's gold video before leaving
  bool pauses = false;       // now and then the settings strip, opened and closed again
  bool quits = false;        // with pauses: every third one leaves the level through the strip
  bool planner = true;     // the bot's shot planner (else a plain aim at the ready ball's colour)
  int maxShots = 400;
  double maxSeconds = 60 * 30;  // game time; a level that long is stuck
};

struct LevelOutcome {
  int level = 0;
  bool opened = false;  // the level's scene was built
  bool won = false;
  bool lost = false;
  bool stopped = false;  // the run was ended from outside (the host's exit)
  bool quit = false;     // the player left through the settings strip
  int shots = 0;
  int boostersUsed = 0;
  int continues = 0;
  int shopPurchases = 0;
  // The player's own spending, by tool kind: boosters used from stock and bought in the shop.
  std::array<int, 4> usedByKind{};
  std::array<int, 4> boughtByKind{};
  int goldContinues = 0;  // continue offers paid with gold (the tap with more than 298 gold)
  int pauses = 0;
  double seconds = 0;
  std::string note;  // why the level ended without a result ("no level", "stuck")
};

class LevelPlayer {
 public:
  // Called after every step of the clock while the level runs (host storms hook in here).
  using StepHook = std::function<void(LevelPlayer&)>;

  LevelPlayer(SoakHost& host, std::uint64_t seed, PlayOptions options = {});

  void setStepHook(StepHook hook) { hook_ = std::move(hook); }
  LevelOutcome play(int level);
  // Ends the running level at the next step, as the host's exit does.
  void stop() { stopRequested_ = true; }
  bool stopRequested() const { return stopRequested_; }
  // The end screen's button has been tapped: the level is being left.
  bool leaving() const { return endTapped_; }

  // One step of the virtual clock (a frame while a ball flies, a tenth of a second otherwise).
  void step();
  // Steps for about this much game time.
  void run(double seconds);
  // A tap at a point in design units.
  static void tap(hx::Vec2 at);
  // A tap at the middle of a node.
  static void tapNode(hx::Node* node);

  GameManager* game() const;
  GameScene* scene() const;
  std::mt19937_64& random() { return rng_; }
  double seconds() const { return seconds_; }

 private:
  bool readyToFire() const;
  std::string describe() const;
  // True once a popup of this slot has been open for its opening animation.
  bool settled(const char* slot);
  void closeGuide();
  bool handlePopups(LevelOutcome& out);
  bool stayOnEndScreen(LevelOutcome& out);
  void fireShot(LevelOutcome& out);
  bool useBooster(LevelOutcome& out);
  bool usePause(LevelOutcome& out);
  hx::Vec2 aim();

  SoakHost& host_;
  std::mt19937_64 rng_;
  PlayOptions options_;
  StepHook hook_;
  bool stopRequested_ = false;
  bool endTapped_ = false;
  double seconds_ = 0;
  double endSeenAt_ = -1;
  unsigned guideTaps_ = 0;
  int shotsSinceBooster_ = 0;
  int shotsSincePause_ = 0;
  int wantedKind_ = 0;     // the booster whose empty stock opened the shop
  bool shopBought_ = false;
  bool videoTapped_ = false;
  double continueTapAt_ = -1;
  std::map<std::string, double> popupSeenAt_;
  std::set<std::pair<int, int>> originals_;  // the level's own balls, until their cell is first emptied
};

}  // namespace hexpop::soak
