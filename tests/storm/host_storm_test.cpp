// Host storms: while the bot plays a level, the host fires its callbacks into the game at random —
// every reward code and unknown ones, the video, interstitial, rating, resume and package-name
// callbacks — some of them from inside the handling of another, and ends the run with the exit
// confirmation (once, twice in a row, or from inside another callback). Nothing may crash, and the
// gold, lives and boosters at the end are exactly what the honoured rewards grant (counted by the
// reward rules, not read back from the game), with the extra shots matching the honoured continues.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/grid.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "frame/game_events.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "play/game_manager.h"
#include "play/game_scene.h"
#include "soak/level_player.h"
#include "soak/soak_world.h"
#include "storm/reward_tally.h"

namespace hexpop::testing {
namespace {

namespace fs = std::filesystem;
using soak::LevelPlayer;

constexpr int kFirstLevel = 11;  // the tutorial is set done: no guide or reward notice
constexpr int kLevels = 4;
constexpr int kSeeds = 8;

// Plain colours only (no gold balls: gold comes from rewards alone), a few pets, few enough shots
// that some games run out and meet the continue offer.
void writeLevels(const fs::path& dir) {
  fs::create_directories(dir / "config");
  std::string positions = "{\"tollgatePos\": [";
  for (int i = 1; i <= 30; ++i) positions += (i > 1 ? "," : "") + std::string("{\"level\": ") + std::to_string(i) + "}";
  std::ofstream(dir / "config/allTollgatePosition.json") << positions << "]}";
  for (int n = 0; n < kLevels; ++n) {
    const int colours = 4 + n % 2, rows = 6 + n;
    std::string cells;
    int pets = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < board::columnsInRow(r); ++c) {
        int code = (r / 2 + c / 3 + n) % colours;
        if (r == rows - 2 && c % 4 == 1) {
          code += 100;
          ++pets;
        }
        cells += (cells.empty() ? "" : ",") + std::string("{\"row\": ") + std::to_string(r + 1) +
                 ", \"cololumn\": " + std::to_string(c + 1) + ", \"color\": " + std::to_string(code) + "}";
      }
    std::ofstream(dir / ("config/level" + std::to_string(kFirstLevel + n) + ".json"))
        << "{\"iCount\": " << pets << ", \"fireBubble\": " << 6 + 2 * n << ", \"targetBubble\": [" << cells << "]}";
  }
}

ProfileTotals totals() {
  GlobalParameter* p = GlobalParameter::getInstance();
  ProfileTotals t;
  t.gold = p->getTotalGoldNum();
  t.lives = p->getLifeNum();
  for (int k = 0; k < 4; ++k) t.tools[k] = p->getToolNum(k);
  return t;
}

// How a run is ended by the host's exit confirmation.
enum class Exit { Once, TwiceInARow, InsideResume, InsideExit };

// The host of one run: fires callbacks at random (seeded), judges every reward through the tally
// before it is dispatched, and ends the run on "exitSure".
class Storm {
 public:
  // packageName: the name the host gave last (it outlives runs, as the helper does).
  // exitAtEnd: the exit dialog also comes on the end screen (a player who does not leave by its buttons).
  Storm(LevelPlayer& player, std::uint64_t seed, Exit exit, double exitChance, bool exitAtEnd, std::string& packageName)
      : player_(player), rng_(seed), exit_(exit), exitChance_(exitChance), exitAtEnd_(exitAtEnd), packageName_(packageName) {}

  void step(LevelPlayer& p) {
    GameManager* gm = p.game();
    GameScene* scene = p.scene();
    if (!gm || !scene) return;
    if (!tally_) {
      tally_.emplace(totals());
      listenInside(scene);
    }
    const LevelView v = view();
    if (v.successOpen) tally_->won();
    extraShots_ = gm->state().addedBubbleNum;
    if (chance(0.12)) fireAny();
    // Not leaving: the end screen is where the player hears the exit dialog at last.
    const bool atEnd = v.successOpen || v.failOpen;
    if (chance(exitChance_) || (atEnd && exitAtEnd_ && chance(0.1))) exitGame();
    if (GameManager* now = p.game()) extraShots_ = now->state().addedBubbleNum;
  }

  // A reward handed to the game, judged first.
  void reward(int code) {
    tally_->reward(code, view());
    native::getReward(code);
  }

  RewardTally& tally() { return *tally_; }
  bool started() const { return tally_.has_value(); }
  int extraShots() const { return extraShots_; }
  int exits() const { return exits_; }
  int nested() const { return nested_; }
  const std::map<std::string, int>& callbacks() const { return callbacks_; }

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  int pick(int n) { return int(rng_() % unsigned(n)); }

  LevelView view() const {
    LevelView v;
    if (GameManager* gm = player_.game()) v.gameState = gm->getGameState();
    if (GameScene* s = player_.scene()) {
      v.continueOpen = s->popups().isOpen(GameScene::kContinueSlot);
      v.failOpen = s->popups().isOpen(GameScene::kFailSlot);
      v.successOpen = s->popups().isOpen(GameScene::kSuccessSlot);
    }
    return v;
  }

  void fireAny() {
    static const int kCodes[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                 0, 10, 27, -1, 100000, -2147483647 - 1};
    switch (pick(10)) {
      case 0: case 1: case 2: case 3: case 4:
        ++callbacks_["getReward"];
        reward(kCodes[pick(int(sizeof kCodes / sizeof kCodes[0]))]);
        break;
      case 5:
        ++callbacks_["initShiPinSuccess"];
        native::initShiPinSuccess();
        break;
      case 6:
        ++callbacks_["chapingComplete"];
        native::chapingComplete(int(rng_()));
        break;
      case 7:
        ++callbacks_["userRated"];
        native::userRated();
        break;
      case 8:
        ++callbacks_["appResume"];
        native::appResume();
        break;
      default: {
        ++callbacks_["setPackageName"];
        static const char* kNames[] = {"com.hexpop.game", "", "com.example.\xE6\xB3\xA1\xE6\xB3\xA1", "x"};
        packageName_ = kNames[pick(4)];
        native::setPackageName(packageName_);
      }
    }
  }

  void fireNeutral() {
    static const int kCodes[] = {11, 12, 16, 21, 22, 23, 24, 25, 26, 0, 27, -1};
    switch (pick(5)) {
      case 0:
        ++callbacks_["getReward"];
        reward(kCodes[pick(int(sizeof kCodes / sizeof kCodes[0]))]);
        break;
      case 1:
        ++callbacks_["appResume"];
        native::appResume();
        break;
      case 2:
        ++callbacks_["userRated"];
        native::userRated();
        break;
      case 3:
        ++callbacks_["initShiPinSuccess"];
        native::initShiPinSuccess();
        break;
      default:
        ++callbacks_["chapingComplete"];
        native::chapingComplete(pick(3));
    }
  }

  void exitGame() {
    if (exit_ == Exit::InsideResume) {
      exitOnResume_ = true;
      ++callbacks_["appResume"];
      native::appResume();
      return;
    }
    ++callbacks_["sureExitGame"];
    native::sureExitGame();
    if (exit_ == Exit::TwiceInARow) {
      ++callbacks_["sureExitGame"];
      native::sureExitGame();
    }
  }

  // Callbacks from inside the handling of others: the host may answer at once while a listener runs.
  void listenInside(GameScene* scene) {
    hx::Ref<hx::Node> owner = hx::Node::create();
    scene->addChild(owner);
    events::listen(owner.get(), events::appResume, [this] {
      if (exitOnResume_) {
        exitOnResume_ = false;
        ++nested_;
        ++callbacks_["sureExitGame"];
        native::sureExitGame();
      } else if (depth_ < 2 && chance(0.5)) {
        inside([this] { fireAny(); });
      }
    });
    events::listen(owner.get(), events::videoInitSuccess, [this] {
      if (depth_ < 2 && chance(0.5)) inside([this] { fireAny(); });
    });
    events::listen(owner.get(), events::userRated, [this] {
      if (depth_ < 2 && chance(0.5)) inside([this] { reward(16 + pick(6)); });
    });
    // Inside the handling of a reward: callbacks whose effect does not depend on which listener of the
    // outer event has run yet (coins, signals nobody in a level grants by, the video raise that is paid once).
    events::listen(owner.get(), events::gameContinue, [this](int) {
      if (depth_ < 2 && chance(0.5)) inside([this] { fireNeutral(); });
    });
    events::listen(owner.get(), events::goldRewardVideo, [this] {
      if (depth_ < 2 && chance(0.5)) inside([this] { chance(0.5) ? reward(14) : fireNeutral(); });
    });
    events::listen(owner.get(), events::videoGoldSuccess, [this] {
      if (depth_ < 2 && chance(0.3)) inside([this] { chance(0.5) ? reward(16 + pick(6)) : fireNeutral(); });
    });
    events::listen(owner.get(), events::exitSure, [this] {
      ++exits_;
      player_.stop();
      if (exit_ == Exit::InsideExit && exits_ == 1) {
        ++nested_;
        ++callbacks_["sureExitGame"];
        native::sureExitGame();
      }
    });
  }
  template <typename F>
  void inside(F f) {
    ++depth_;
    ++nested_;
    f();
    --depth_;
  }

  LevelPlayer& player_;
  std::mt19937_64 rng_;
  Exit exit_;
  double exitChance_;
  bool exitAtEnd_;
  std::optional<RewardTally> tally_;
  int extraShots_ = 0;
  int exits_ = 0;
  int nested_ = 0;
  int depth_ = 0;
  bool exitOnResume_ = false;
  std::map<std::string, int> callbacks_;
  std::string& packageName_;
};

class HostStorm : public ::testing::Test {
 protected:
  void SetUp() override {
    overlay_ = fs::temp_directory_path() / ("hexpop-storm-" + std::to_string(::getpid()));
    fs::remove_all(overlay_);
    writeLevels(overlay_);
  }
  void TearDown() override { fs::remove_all(overlay_); }
  fs::path overlay_;
};

TEST_F(HostStorm, RewardsGrantExactlyWhatTheRulesHonour) {
  soak::SoakWorld world(HEXPOP_RES_DIR, overlay_.string());
  std::map<int, int> fired, honoured;
  std::map<std::string, int> callbacks;
  std::string packageName;
  int boosters = 0, purchases = 0, goldContinues = 0, pauses = 0;
  int runs = 0, exited = 0, won = 0, lost = 0, nested = 0, extraShots = 0;
  for (int n = 0; n < kLevels; ++n) {
    for (int s = 0; s < kSeeds; ++s) {
      const int level = kFirstLevel + n;
      const std::uint64_t seed = 100 + 10 * unsigned(n) + unsigned(s);
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      world.freshPlayer(seed);
      GlobalParameter* profile = GlobalParameter::getInstance();
      profile->setLeaderStep(17);
      profile->addTotalGoldNum(600);
      profile->addLifeNum(-3);  // room for a life back
      profile->setDaojishi(GlobalParameter::getTime());  // the map's countdown has just begun: it pays none

      soak::PlayOptions options;
      options.continues = s % 4 != 3;  // else the offer is closed: storms on the level-failed screen
      options.boosters = n % 2 == 1;  // the shop opens when a stock is empty
      options.goldContinues = s % 3 != 2;  // the video's rewards go through the tally, the gold ones too
      options.pauses = s % 2 == 1;
      options.quits = s % 4 == 3;
      options.planner = s % 4 < 2;
      options.leave = (n + s) % 2 == 0;
      options.topUpLives = false;
      options.rewardVideos = s % 2 == 0;
      LevelPlayer player(world.host(), seed, options);
      const Exit exit = Exit((n * kSeeds + s) % 4);
      Storm storm(player, seed * 31, exit, options.leave ? 0.0003 : 0.001, !options.leave, packageName);
      world.host().setRewardHandler([&storm](int code) {
        if (storm.started()) storm.reward(code);
        else native::getReward(code);
      });
      player.setStepHook([&storm](LevelPlayer& p) { storm.step(p); });

      const soak::LevelOutcome o = player.play(level);
      ASSERT_TRUE(o.opened);
      ASSERT_TRUE(storm.started());
      EXPECT_EQ(o.note, "");
      // Ending the run ends the level's scene; coins still in the air are paid as their flight goes.
      hx::Director::getInstance()->reset();
      world.host().setRewardHandler(nullptr);

      storm.tally().spent(o.usedByKind, o.boughtByKind);
      storm.tally().paidContinues(o.goldContinues);
      const ProfileTotals expected = storm.tally().expected();
      const ProfileTotals actual = totals();
      EXPECT_EQ(actual.gold, expected.gold);
      EXPECT_EQ(actual.lives, expected.lives);
      EXPECT_EQ(actual.tools, expected.tools);
      EXPECT_EQ(storm.extraShots(), storm.tally().extraShots());
      EXPECT_EQ(GameHelper::getInstance()->getPackageName(), packageName);
      if (o.stopped) {
        EXPECT_GE(storm.exits(), 1);
      }

      ++runs;
      exited += o.stopped;
      won += o.won;
      lost += o.lost;
      nested += storm.nested();
      extraShots += storm.tally().extraShots();
      boosters += o.boostersUsed;
      purchases += o.shopPurchases;
      goldContinues += o.goldContinues;
      pauses += o.pauses;
      for (const auto& [code, count] : storm.tally().fired()) fired[code] += count;
      for (const auto& [code, count] : storm.tally().honoured()) honoured[code] += count;
      for (const auto& [name, count] : storm.callbacks()) callbacks[name] += count;
    }
  }
  std::printf("storm: %d runs (%d ended by the exit, %d won, %d lost), %d callbacks from inside others, "
              "%d extra shots granted; the player used %d boosters, bought %d, paid %d continues, paused %d times\n",
              runs, exited, won, lost, nested, extraShots, boosters, purchases, goldContinues, pauses);
  for (const auto& [name, count] : callbacks) std::printf("  %-18s %d\n", name.c_str(), count);
  for (const auto& [code, count] : fired) std::printf("  getReward(%d): %d fired, %d honoured\n", code, count, honoured[code]);
  EXPECT_GT(exited, 0);
  EXPECT_LT(exited, runs);
  EXPECT_GT(won, 0);
  EXPECT_GT(lost, 0);
  EXPECT_GT(honoured[13] + honoured[15], 0);
  EXPECT_GT(nested, 0);
  EXPECT_GT(honoured[14], 0);
  EXPECT_GT(purchases, 0);
}

}  // namespace
}  // namespace hexpop::testing
