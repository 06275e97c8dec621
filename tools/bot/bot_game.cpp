#include "bot_game.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "board/bubble.h"
#include "board/level_play.h"
#include "board/shot_path.h"
#include "board_view.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/io/audio.h"
#include "engine/io/file_utils.h"
#include "engine/io/kv_store.h"
#include "engine/io/platform.h"
#include "frame/global_parameter.h"
#include "frame/my_sound_manager.h"
#include "frame/visible_rect.h"
#include "headless_world.h"
#include "host/recording_host.h"
#include "play/cannon.h"
#include "play/game_manager.h"
#include "play/game_scene.h"
#include "shot_planner.h"

namespace hexpop::bot {

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;
// While nothing flies the game only animates and waits on timers: a tenth of a second per step.
constexpr float kIdleStep = 0.1f;
constexpr int kOpeningFrames = 60 * 20;
constexpr double kMaxSeconds = 60 * 30;  // half an hour of play: a game that long is stuck
constexpr int kMaxShots = 400;
constexpr int kWinFrames = 60 * 8;        // the last cage's flight to the counter and the goal bonus
constexpr int kSwapFrames = 60 * 2;

class Table {
 public:
  Table(GameManager* gm, hx::RecordingAudio& audio, RecordingHost& host) : gm_(gm), audio_(audio), host_(host) {}

  // One step of the virtual clock: a frame while a ball flies (the flight moves a fixed distance per
  // frame), a longer step while the game only animates and waits.
  void frame() {
    const bool flying = gm_->getGameState() == GameManager::kStateFlying && gm_->state().flyDir != hx::Vec2(0, 0);
    const float dt = flying ? kFrame : kIdleStep;
    hx::Director::getInstance()->drawScene(dt);
    seconds_ += dt;
  }
  double seconds() const { return seconds_; }

  void tap(hx::Vec2 p) {
    hx::EventDispatcher* e = hx::Director::getInstance()->getEventDispatcher();
    e->handleTouchBegan(0, p);
    e->handleTouchEnded(0, p);
  }

  // Whether the cannon is ready for a shot: waiting state, the next ball loaded, no swap running.
  bool readyToFire() const {
    const PlayState& s = gm_->state();
    return s.gameState == GameManager::kStateWaiting && !s.addBubble && s.cannon && !s.cannon->bChanging && !s.leaderLayer;
  }

  // A guide blocks aiming until it is closed. One without a hole closes from any tap; one with a
  // hole only from a tap inside it, as a player would tap the spot the hand shows. The bot taps the
  // screen centre first and then, while the guide stays, each spot the tutorial's guides point at.
  void closeGuide() {
    const hx::Vec2 spots[] = {
        VisibleRect::center(),
        VisibleRect::leftBottom() + hx::Vec2(450, 205),  // the swap after the first shot
        VisibleRect::top() + hx::Vec2(0, -240),          // the rescue tip
        VisibleRect::bottom() + hx::Vec2(-280, 65),      // tool buttons 0..3 and the free booster
        VisibleRect::bottom() + hx::Vec2(-167, 65),
        VisibleRect::bottom() + hx::Vec2(-54, 65),
        VisibleRect::bottom() + hx::Vec2(59, 65),
        VisibleRect::bottom() + hx::Vec2(212, 65),
        VisibleRect::right() + hx::Vec2(-30, -50),       // the wall-bounce lesson
        VisibleRect::top() + hx::Vec2(0, -480),          // after a bomb or a colour bubble booster
        VisibleRect::top() + hx::Vec2(0, -660),
    };
    tap(spots[guideTaps_++ % (sizeof spots / sizeof spots[0])]);
  }

  // A point of the swap strip right of the cannon, where a tap swaps the two balls.
  std::optional<hx::Vec2> swapPoint() const {
    const hx::Vec2 ready = gm_->state().cannon->getReadyBubblePosition(false);
    for (float dx = 40; dx < 360; dx += 10) {
      const hx::Vec2 p(ready.x + dx, ready.y - 20);
      if (gm_->state().cannon->bPointInCannon(p)) return p;
    }
    return std::nullopt;
  }

  void fire(hx::Vec2 dir) {
    const hx::Vec2 from = gm_->state().cannon->getReadyBubblePosition(false);
    tap(from + dir * 400.0f);
    audio_.clearCalls();
    host_.clear();
  }

 private:
  GameManager* gm_;
  hx::RecordingAudio& audio_;
  RecordingHost& host_;
  double seconds_ = 0;
  unsigned guideTaps_ = 0;
};

}  // namespace

BotWorld::BotWorld(const std::string& resDir, const std::string& overlayDir)
    : audio_(std::make_unique<hx::RecordingAudio>()), host_(std::make_unique<RecordingHost>()) {
  root_ = headless::open("hexpop-bot", resDir, overlayDir, audio_.get(), host_.get());
}

BotWorld::~BotWorld() { headless::close(root_); }

GameResult BotWorld::play(int level, std::uint64_t seed, int shotsOverride, const PlayerModel& player, bool confirm) {
  GameResult r;
  r.level = level;
  r.seed = seed;

  // A fresh player for every game, on the same fixed day, with the game's random source seeded.
  hx::KeyValueStore* store = hx::KeyValueStore::getInstance();
  for (const auto& [key, value] : store->entries()) store->deleteValueForKey(key);
  GlobalParameter::resetForTests();
  MySoundManager::resetForTests();
  hx::platform::setVirtualTime(1'798'000'000);
  hx::platform::seedRandomEngine(seed);
  hx::platform::srand(unsigned(seed));

  GlobalParameter* profile = GlobalParameter::getInstance();
  profile->fillTollgatePos();
  if (level < 1 || level > int(profile->getTollgateCount())) {
    r.note = "no level";
    return r;
  }
  hx::Director* d = hx::Director::getInstance();
  d->reset();
  d->runWithScene(GameScene::createScene(level));
  GameManager* gm = GameManager::getInstance();
  if (!gm) {
    r.note = "no level";
    return r;
  }
  Table table(gm, *audio_, *host_);
  // HEXPOP_BOT_TRACE=1: each shot's plan against where it landed, and the board at the end, on stderr.
  const bool trace = std::getenv("HEXPOP_BOT_TRACE") != nullptr;
  for (int i = 0; i < kOpeningFrames && gm->getGameState() == GameManager::kStateSetUp; ++i) {
    if (gm->state().leaderLayer) table.closeGuide();
    table.frame();
  }
  if (shotsOverride > 0) {
    gm->setShotsLeft(shotsOverride); gm->setReportedShots(shotsOverride);
    if (gm->state().cannon) gm->state().cannon->setbubbleNum(shotsOverride);
  }
  r.shotsGiven = gm->state().bubbleNum;

  int fewestLeftBeforeWin = r.shotsGiven;  // shots left after each shot that did not win
  // The level's own balls: a cell stays in the set until it is first emptied.
  std::set<std::pair<int, int>> originals;
  for (const RowCol& c : gm->getCurBubbleRowCol()) originals.insert({c.row, c.column});
  bool awaitingResult = false;
  AimNoise noise(seed);
  while (table.seconds() < kMaxSeconds) {
    const int state = gm->getGameState();
    if (state == GameManager::kStateWon || state == GameManager::kStateLost) break;
    if (gm->state().leaderLayer) {
      table.closeGuide();
      table.frame();
      continue;
    }
    if (!table.readyToFire()) {
      table.frame();
      continue;
    }
    if (awaitingResult) {
      fewestLeftBeforeWin = std::min(fewestLeftBeforeWin, gm->state().bubbleNum);
      awaitingResult = false;
    }
    if (r.shotsFired >= kMaxShots) break;
    const int readyKind = int(gm->state().cannon->getReadyBubbleColor());
    const int waitKind = gm->state().cannon->waitBubble ? int(gm->state().cannon->waitBubble->getBubbleColor()) : -1;
    for (auto it = originals.begin(); it != originals.end();)
      it = gm->getBubbleByIndex(it->first, it->second) ? std::next(it) : originals.erase(it);
    const BoardView view = BoardView::read(*gm, originals);
    const hx::Vec2 from = gm->convertToBubbleBackground(gm->state().cannon->getReadyBubblePosition(false));
    std::optional<ShotChoice> choice = planShot(view, from, readyKind, waitKind, PlanOptions{player, gm->getBLong()});
    hx::Vec2 dir(0, 1);
    double missed = 0;
    if (choice) {
      missed = noise.miss(player.errorFor(choice->blindBank));
      const double angle = std::clamp(choice->angle + missed, -board::kMaxAimAngle, board::kMaxAimAngle);
      dir = missed == 0 ? choice->dir : hx::Vec2(float(std::sin(angle * M_PI / 180)), float(std::cos(angle * M_PI / 180)));
      if (choice->swap) {
        if (const auto at = table.swapPoint()) {
          table.tap(*at);
          for (int i = 0; i < kSwapFrames && gm->state().cannon->bChanging; ++i) table.frame();
          for (int i = 0; i < kSwapFrames && !table.readyToFire(); ++i) table.frame();
          if (!table.readyToFire()) continue;
        }
      }
    }
    const int before = gm->state().bubbleNum;
    table.fire(dir);
    if (trace && choice) {
      const hx::Ref<Bubble> shot(gm->state().flyBubble);  // the board takes it over when it lands
      for (int i = 0; i < 300 && gm->getGameState() == GameManager::kStateFlying && gm->state().flyDir != hx::Vec2(0, 0); ++i)
        table.frame();
      const LandingOutcome o = evaluateLanding(view, choice->cell, choice->swap ? waitKind : readyKind);
      std::fprintf(stderr, "  predicted cleared %d fallen %d pets %d cover %d->%d\n", o.cleared, o.fallen, o.petsFreed,
                   o.coverBefore, o.coverAfter);
      std::fprintf(stderr, "shot %d kind %d angle %.1f missed %+.2f%s planned (%d,%d) landed (%d,%d) state %d\n",
                   r.shotsFired + 1, readyKind, choice->angle, missed, choice->blindBank ? " blind" : "",
                   choice->cell.row, choice->cell.column,
                   shot ? shot->getRowIndex() : -1, shot ? shot->getColumnIndex() : -1,
                   gm->getGameState());
    }
    if (gm->state().bubbleNum < before || gm->getGameState() == GameManager::kStateFlying) {
      ++r.shotsFired;
      awaitingResult = true;
    } else {
      table.frame();  // the touch did not fire (blocked for a moment): try again next frame
    }
  }

  if (trace) {
    const BoardView end = BoardView::read(*gm, originals);
    for (int row = 0; row <= end.lowestRow(); ++row) {
      std::fprintf(stderr, "%s", row % 2 ? "  " : "");
      for (int c = 0; c < board::columnsInRow(row); ++c) {
        const CellInfo* info = end.find(row, c);
        if (!info) std::fprintf(stderr, "  . ");
        else std::fprintf(stderr, "%3d%s", info->kind, info->pet ? "P" : " ");
      }
      std::fprintf(stderr, "\n");
    }
  }
  r.won = gm->getGameState() == GameManager::kStateWon;
  r.shotsLeft = gm->state().bubbleNum;
  if (r.won) {
    r.stars = board::starsForWin(gm->state().bubbleNum, gm->state().continueNum);
    r.shotsNeeded = std::max(r.shotsGiven - fewestLeftBeforeWin + 1, r.shotsGiven - gm->state().bubbleNum);
    for (int i = 0; i < kWinFrames && !gm->state().bGoalReached; ++i) table.frame();
  } else if (gm->getGameState() != GameManager::kStateLost) {
    r.note = "stuck";
  }
  r.score = gm->state().score;
  r.simSeconds = table.seconds();
  d->reset();
  audio_->clearCalls();
  host_->clear();
  if (confirm && r.won && r.shotsNeeded < r.shotsGiven) r.shotsNeeded = confirmNeed(level, seed, r.shotsNeeded, r.shotsGiven, player);
  return r;
}

int BotWorld::confirmNeed(int level, std::uint64_t seed, int estimate, int given, const PlayerModel& player) {
  // The estimate can be a shot short: with one shot left the cannon holds no waiting ball (no swap,
  // other colours drawn), and pets that drop with the last shot count only when their cages land,
  // after the check that ends a game out of shots. Replaying with that many shots settles it.
  for (int shots = std::max(estimate, 1); shots < given; ++shots)
    if (play(level, seed, shots, player, false).won) return shots;
  return given;
}

}  // namespace hexpop::bot
