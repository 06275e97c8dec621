/*
 * Plays one level through the game's own interface: play() builds the scene, then loops, drawing
 * frames by hand and sending touches until the level ends, the hook stops it or a cap is passed. A
 * pass takes one branch, tried in a fixed order: the wait after an end button, popups, a guide,
 * the reward notice, the settings strip, then a pause, a booster or a shot. Waits and caps run on
 * seconds_, the sum of the time steps drawn, not on wall time. popupSeenAt_ holds when each window
 * was first seen, so that settled() can hold back the taps.
 */
#include "soak/level_player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/bubble.h"
#include "board_view.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "frame/bubble_color.h"
#include "frame/global_parameter.h"
#include "frame/visible_rect.h"
#include "play/buy_bubble_win.h"
#include "play/cannon.h"
#include "play/game_continue_layer.h"
#include "play/game_fail_layer.h"
#include "play/game_manager.h"
#include "play/game_scene.h"
#include "play/game_success_layer.h"
#include "shop/game_shop_layer.h"
#include "shot_planner.h"
#include "soak/soak_host.h"
#include "widgets/game_layer_pause.h"

namespace hexpop::soak {

namespace {

constexpr float kFrame = 1.0f / 60;
// Six flight frames in one draw, so a popup's 1.2 s wait costs about a dozen draws.
constexpr float kIdleStep = 0.1f;
constexpr double kPopupSettle = 1.2;  // a popup's opening animation, before its buttons are tapped
constexpr double kLeaveWait = 4.0;    // the curtain and the map after an end screen's button
constexpr int kStartLives = 5;
constexpr int kPauseTag = 10;         // the settings strip, a child of the play layer
constexpr int kGoldFloor = 1000;      // enough for a continue or a booster from the shop

// Depth-first search that tests each child before its descendants, but not the starting node. A
// hidden or disabled button with the right tag is passed over, and null in gives null out, which
// tapNode() ignores.
hx::Button* findButton(hx::Node* node, int tag) {
  if (!node) return nullptr;
  for (hx::Node* child : node->getChildren()) {
    if (auto* b = dynamic_cast<hx::Button*>(child); b && b->getTag() == tag && b->isEnabled() && b->isVisible())
      return b;
    if (hx::Button* b = findButton(child, tag)) return b;
  }
  return nullptr;
}

// Compares enum values, so it relies on the plain colours standing together from BC_YELLOW to
// BC_ORANGE.
bool isPlain(int kind) { return kind >= int(BC_YELLOW) && kind <= int(BC_ORANGE); }

}  // namespace

// The random source is seeded here and play() does not reseed it, so a level's random choices also
// depend on the levels this player ran before.
LevelPlayer::LevelPlayer(SoakHost& host, std::uint64_t seed, PlayOptions options)
    : host_(host), rng_(seed), options_(options) {}

GameManager* LevelPlayer::game() const { return GameManager::getInstance(); }

GameScene* LevelPlayer::scene() const {
  GameManager* gm = game();
  return gm ? dynamic_cast<GameScene*>(gm->getParent()) : nullptr;
}

// Fine frames are used only while a ball is really moving (flying state and a non-zero direction);
// everything else passes in coarse steps to save draws.
void LevelPlayer::step() {
  GameManager* gm = game();
  const bool flying = gm && gm->getGameState() == GameManager::kStateFlying && gm->state().flyDir != hx::Vec2(0, 0);
  const float dt = flying ? kFrame : kIdleStep;
  hx::Director::getInstance()->drawScene(dt);
  seconds_ += dt;
}

// Moves the same clock as step(), so time spent here during a level counts towards maxSeconds and
// the popup waits.
void LevelPlayer::run(double seconds) {
  const double until = seconds_ + seconds;
  while (seconds_ < until) {
    hx::Director::getInstance()->drawScene(kFrame);
    seconds_ += kFrame;
  }
}

// Press and release come at the same point with no frame drawn between them, so the effects of the
// touch handlers can be read as soon as this returns.
void LevelPlayer::tap(hx::Vec2 at) {
  hx::EventDispatcher* e = hx::Director::getInstance()->getEventDispatcher();
  e->handleTouchBegan(0, at);
  e->handleTouchEnded(0, at);
}

void LevelPlayer::tapNode(hx::Node* node) {
  if (!node) return;
  const hx::Size s = node->getContentSize();
  tap(node->convertToWorldSpace(hx::Vec2(s.width / 2, s.height / 2)));
}

bool LevelPlayer::readyToFire() const {
  GameManager* gm = game();
  if (!gm) return false;
  const PlayState& s = gm->state();
  return s.gameState == GameManager::kStateWaiting && !s.addBubble && s.cannon && !s.cannon->bChanging && !s.leaderLayer &&
         !s.rewardLayer;
}

// A guide without a hole closes from any tap; one with a hole from a tap inside it. The spots are
// where the tutorial's guides point: the centre, the swap strip, the rescue tip, the tool buttons,
// the wall-bounce lesson and the places a booster ball is shown.
void LevelPlayer::closeGuide() {
  const hx::Vec2 spots[] = {
      VisibleRect::center(),
      VisibleRect::leftBottom() + hx::Vec2(450, 205),
      VisibleRect::top() + hx::Vec2(0, -240),
      VisibleRect::bottom() + hx::Vec2(-280, 65),
      VisibleRect::bottom() + hx::Vec2(-167, 65),
      VisibleRect::bottom() + hx::Vec2(-54, 65),
      VisibleRect::bottom() + hx::Vec2(59, 65),
      VisibleRect::bottom() + hx::Vec2(212, 65),
      VisibleRect::right() + hx::Vec2(-30, -50),
      VisibleRect::top() + hx::Vec2(0, -480),
      VisibleRect::top() + hx::Vec2(0, -660),
  };
  // One spot per call in rotation, so eleven calls try them all. The counter runs on from one
  // guide to the next.
  tap(spots[guideTaps_++ % (sizeof spots / sizeof spots[0])]);
}

// Returns with opened false when the level does not exist or its play layer was not made.
// Otherwise the outcome is filled in as the loop goes, and a note is left only for a level that
// got stuck.
LevelOutcome LevelPlayer::play(int level) {
  LevelOutcome out;
  out.level = level;
  // One player object can play many levels, so per-level state is cleared first. A stop requested
  // before this call is forgotten.
  stopRequested_ = false;
  endTapped_ = false;
  endSeenAt_ = -1;
  seconds_ = 0;
  shotsSinceBooster_ = 0;
  shotsSincePause_ = 0;
  continueTapAt_ = -1;
  videoTapped_ = false;
  popupSeenAt_.clear();

  GlobalParameter* profile = GlobalParameter::getInstance();
  profile->fillTollgatePos();
  if (level < 1 || level > int(profile->getTollgateCount())) {
    out.note = "no level";
    return out;
  }
  // Lives are topped up through the profile; the start costs one, as the entry popup takes it.
  if (options_.topUpLives && profile->getLifeNum() < kStartLives) profile->addLifeNum(kStartLives - profile->getLifeNum());
  profile->addLifeNum(-1);
  // The gold is added as a lump rather than raised to the floor, so 999 becomes 1999 while 1000
  // stays as it is.
  if ((options_.boosters || options_.continues) && profile->getTotalGoldNum() < kGoldFloor)
    profile->addTotalGoldNum(kGoldFloor);
  hx::Director* d = hx::Director::getInstance();
  d->reset();
  d->runWithScene(GameScene::createScene(level));
  if (!game()) {
    out.note = "no level";
    return out;
  }
  out.opened = true;
  // The cells filled at the start. With the planner on, aim() drops a cell once it is empty, so a
  // ball that lands there later is not taken for an original.
  originals_.clear();
  for (const RowCol& c : game()->getCurBubbleRowCol()) originals_.insert({c.row, c.column});

  while (true) {
    // Tested before any branch can continue the loop, so a window that never closes still ends the
    // level.
    if (seconds_ > options_.maxSeconds || out.shots > options_.maxShots) {
      out.note = "stuck" + describe();
      break;
    }
    host_.deliverRewards();
    if (hook_) hook_(*this);
    if (stopRequested_) {
      out.stopped = true;
      break;
    }
    // Read again on each pass, after the hook, because a draw or the hook may have ended the play
    // layer.
    GameManager* gm = game();
    if (!gm) break;  // the end screen led to the map
    // Once a leaving button has been tapped nothing more is touched; frames are drawn until the
    // play layer goes or the wait runs out.
    if (endTapped_) {
      if (seconds_ - endSeenAt_ > kLeaveWait) break;
      step();
      continue;
    }
    if (handlePopups(out)) {
      // "left" is a signal from stayOnEndScreen(), not a note for the log; it is cleared after the
      // loop.
      if (out.note == "left") break;
      step();
      continue;
    }
    if (gm->state().leaderLayer) {
      closeGuide();
      step();
      continue;
    }
    if (hx::Node* notice = gm->state().rewardLayer.get()) {
      if (settled("notice")) {
        tapNode(findButton(notice, 0));
        popupSeenAt_.erase("notice");
      }
      step();
      continue;
    }
    if (hx::Node* strip = gm->getChildByTag(kPauseTag)) {
      if (settled("pause")) {
        // Forgetting the time here gives the confirm box its own full wait after the leave button
        // is tapped.
        popupSeenAt_.erase("pause");
        if (hx::Node* confirm = strip->getChildByName("pauseConfirm")) {
          tapNode(findButton(confirm, GameLayerPause::kConfirmYesTag));
          out.quit = true;
          endTapped_ = true;
          endSeenAt_ = seconds_;
        } else if (options_.quits && out.pauses % 3 == 0) {
          tapNode(findButton(strip, GameLayerPause::kLeaveTag));
        } else {
          tapNode(findButton(strip, GameLayerPause::kCloseTag));
        }
      }
      step();
      continue;
    }
    if (readyToFire()) {
      // Each call counts the turn, and one that returns true uses it up. When the pause strip
      // opens, the booster counter therefore does not move and no shot is fired.
      if (!usePause(out) && !useBooster(out)) fireShot(out);
    }
    step();
  }
  if (out.note == "left") out.note.clear();
  out.seconds = seconds_;
  return out;
}

// What the level looked like when it got stuck, for the log.
std::string LevelPlayer::describe() const {
  GameManager* gm = game();
  if (!gm) return " (no play layer)";
  // Starts with a space because play() appends it to "stuck".
  std::string d = " (state " + std::to_string(gm->getGameState()) + ", shots left " + std::to_string(gm->state().bubbleNum);
  if (gm->state().leaderLayer) d += ", a guide";
  if (gm->state().rewardLayer) d += ", the reward notice";
  if (gm->state().addBubble) d += ", reloading";
  if (gm->state().cannon && gm->state().cannon->bChanging) d += ", swapping";
  if (GameScene* s = scene())
    for (const char* slot : {GameScene::kSuccessSlot, GameScene::kContinueSlot, GameScene::kFailSlot,
                             GameScene::kShopSlot, GameScene::kAddGoldSlot, GameScene::kBuyBubbleSlot})
      if (s->popups().isOpen(slot)) d += std::string(", popup ") + slot;
  return d + ")";
}

// The first call for a slot stores the time and returns false; later calls keep that time. A popup
// first seen at 10.0 s is ready from about 11.2 s and stays ready until its entry is erased, which
// starts a new wait.
bool LevelPlayer::settled(const char* slot) {
  auto [it, fresh] = popupSeenAt_.try_emplace(slot, seconds_);
  return !fresh && seconds_ - it->second >= kPopupSettle;
}

// The end screens, the continue offer and the windows they open. True when a popup is open (the
// player waits for it or has acted on it this step).
bool LevelPlayer::handlePopups(LevelOutcome& out) {
  GameScene* s = scene();
  if (!s) return false;
  PopupHolder& popups = s->popups();
  GlobalParameter* profile = GlobalParameter::getInstance();

  // Windows that open over others are handled first and return at once, so the shop or offer
  // beneath keeps its state until they are gone.
  if (Popup* gold = popups.find<Popup>(GameScene::kAddGoldSlot)) {
    if (settled(GameScene::kAddGoldSlot)) {
      tapNode(findButton(gold, 2));
      popupSeenAt_.erase(GameScene::kAddGoldSlot);
    }
    return true;
  }
  if (Popup* shop = popups.find<Popup>(GameScene::kShopSlot)) {
    if (settled(GameScene::kShopSlot)) {
      auto* shopLayer = dynamic_cast<GameShopLayer*>(shop);
      // One purchase per visit. The entry is not erased after buying, so the next pass finds
      // shopBought_ set and closes the shop without a new wait; too little gold closes it straight
      // away.
      if (shopLayer && !shopBought_ && profile->getTotalGoldNum() >= GameShopLayer::kPrices[wantedKind_]) {
        const int before = profile->getToolNum(wantedKind_);
        tapNode(shopLayer->getBuyButton(wantedKind_));
        // Counted only if the stock really rose, not because the button was tapped.
        if (profile->getToolNum(wantedKind_) > before) {
          ++out.shopPurchases;
          ++out.boughtByKind[wantedKind_];
        }
        shopBought_ = true;
      } else {
        tapNode(findButton(shop, GameShopLayer::kCloseTag));
        popupSeenAt_.erase(GameScene::kShopSlot);
      }
    }
    return true;
  }
  // Reached only with the shop and gold windows closed, so the next visit may buy again.
  shopBought_ = false;
  if (Popup* buy = popups.find<Popup>(GameScene::kBuyBubbleSlot)) {
    if (settled(GameScene::kBuyBubbleSlot)) tapNode(findButton(buy, BuyBubbleWin::kCloseTag));
    return true;
  }
  if (Popup* success = popups.find<Popup>(GameScene::kSuccessSlot)) {
    out.won = true;
    if (!options_.leave) return stayOnEndScreen(out);
    if (settled(GameScene::kSuccessSlot)) {
      // Tried once per level. If the button is missing, the code goes on to leave in the same
      // pass.
      if (options_.rewardVideos && !videoTapped_) {
        videoTapped_ = true;
        if (hx::Button* video = findButton(success, 0)) {
          tapNode(video);
          popupSeenAt_.erase(GameScene::kSuccessSlot);  // the reward arrives; then leave
          return true;
        }
      }
      hx::Button* next = findButton(success, GameSuccessLayer::kNextTag);
      tapNode(next ? next : findButton(success, GameSuccessLayer::kCloseTag));
      endTapped_ = true;
      endSeenAt_ = seconds_;
    }
    return true;
  }
  if (Popup* fail = popups.find<Popup>(GameScene::kFailSlot)) {
    out.lost = true;
    if (!options_.leave) return stayOnEndScreen(out);
    if (settled(GameScene::kFailSlot)) {
      tapNode(findButton(fail, GameFailLayer::kMapTag));
      endTapped_ = true;
      endSeenAt_ = seconds_;
    }
    return true;
  }
  if (Popup* offer = popups.find<Popup>(GameScene::kContinueSlot)) {
    if (!settled(GameScene::kContinueSlot)) return true;
    // A value of zero or more means a continue was tapped and its result is awaited.
    if (continueTapAt_ >= 0) {
      // A video continue comes back as its reward; one that never does leaves the offer to close.
      if (seconds_ - continueTapAt_ > 3) {
        tapNode(findButton(offer, GameContinueLayer::kCloseTag));
        continueTapAt_ = -1;
      }
      return true;
    }
    if (options_.continues && out.continues < 2) {
      // Gold and video take turns by parity: on level 7 the first continue (7 + 0) is by video and
      // the second (7 + 1) by gold, if at least 299 is held.
      const bool byGold = options_.goldContinues && (out.level + out.continues) % 2 == 0 &&
                          profile->getTotalGoldNum() > 298;
      hx::Button* b = findButton(offer, byGold ? GameContinueLayer::kGoldTag : GameContinueLayer::kVideoTag);
      if (!b) b = findButton(offer, GameContinueLayer::kGoldTag);
      if (b) {
        // Checked before the tap, since the tap may spend the gold.
        if (b->getTag() == GameContinueLayer::kGoldTag && profile->getTotalGoldNum() > 298) ++out.goldContinues;
        tapNode(b);
        ++out.continues;
        continueTapAt_ = seconds_;
        popupSeenAt_.erase(GameScene::kContinueSlot);
        return true;
      }
    }
    tapNode(findButton(offer, GameContinueLayer::kCloseTag));
    return true;
  }
  // No window is open any more, so the old times go; an offer that comes back later gets its full
  // wait and a fresh continue.
  continueTapAt_ = -1;
  for (const char* slot : {GameScene::kSuccessSlot, GameScene::kContinueSlot, GameScene::kFailSlot})
    popupSeenAt_.erase(slot);
  return false;
}

// Without leaving, the player looks at the end screen for a while and the level ends there.
bool LevelPlayer::stayOnEndScreen(LevelOutcome& out) {
  if (endSeenAt_ < 0) endSeenAt_ = seconds_;
  if (seconds_ - endSeenAt_ > kLeaveWait) out.note = "left";
  return true;
}

// Every few shots the settings strip; the next steps close it again.
bool LevelPlayer::usePause(LevelOutcome& out) {
  GameManager* gm = game();
  // The count comes before the visibility test, so if the button is hidden on the ninth turn the
  // strip opens on the first later turn that shows it.
  if (!options_.pauses || ++shotsSincePause_ < 9 || !gm->state().setBtn || !gm->state().setBtn->isVisible()) return false;
  shotsSincePause_ = 0;
  tapNode(gm->state().setBtn);
  // The tap uses the turn either way, but a pause is counted only if the strip appeared.
  out.pauses += gm->getChildByTag(kPauseTag) != nullptr;
  return true;
}

// Every few shots a booster from the tool bar; an empty stock opens the shop, where one is bought.
bool LevelPlayer::useBooster(LevelOutcome& out) {
  if (!options_.boosters || ++shotsSinceBooster_ < 6) return false;
  GameManager* gm = game();
  const int kind = int(rng_() % 4);
  hx::Node* button = gm->state().toolNumLabels[kind] ? gm->state().toolNumLabels[kind]->getParent() : nullptr;
  // The counter is left as it was, so the next turn tries again with a newly drawn kind.
  if (!button) return false;
  shotsSinceBooster_ = 0;
  // Set before the tap because an empty stock opens the shop, where handlePopups() buys this kind.
  wantedKind_ = kind;
  const int used = gm->state().toolUseNum[kind];
  tapNode(button);
  if (gm->state().toolUseNum[kind] > used) {
    ++out.boostersUsed;
    ++out.usedByKind[kind];
  }
  return true;
}

// The bot's shot planner when it finds a shot (the ready ball only: the player never swaps). Else the
// ready ball's colour: one of the three lowest balls of that colour; a special ball or no match:
// a ball at random; an empty board: straight up with a little spread.
hx::Vec2 LevelPlayer::aim() {
  GameManager* gm = game();
  if (options_.planner) {
    for (auto it = originals_.begin(); it != originals_.end();)
      it = gm->getBubbleByIndex(it->first, it->second) ? std::next(it) : originals_.erase(it);
    const bot::BoardView view = bot::BoardView::read(*gm, originals_);
    // The planner gets the muzzle in the board's coordinates, while the fallback below works in
    // world coordinates.
    const hx::Vec2 at = gm->convertToBubbleBackground(gm->state().cannon->getReadyBubblePosition(false));
    if (auto choice = bot::planShot(view, at, int(gm->state().cannon->getReadyBubbleColor()), -1)) return choice->dir;
  }
  const hx::Vec2 from = gm->state().cannon->getReadyBubblePosition(false);
  const int kind = int(gm->state().cannon->getReadyBubbleColor());
  std::vector<std::pair<int, hx::Vec2>> same, any;
  for (const RowCol& c : gm->getCurBubbleRowCol()) {
    Bubble* b = gm->getBubbleByIndex(c.row, c.column);
    if (!b || !b->getParent()) continue;
    const hx::Vec2 at = b->getParent()->convertToWorldSpace(b->getPosition());
    // Balls less than 60 units above the cannon are left out, as the shot at them would be nearly
    // flat.
    if (at.y < from.y + 60) continue;
    any.push_back({c.row, at});
    if (isPlain(kind) && int(b->getBubbleColor()) == kind) same.push_back({c.row, at});
  }
  auto& pool = same.empty() ? any : same;
  hx::Vec2 target;
  if (pool.empty()) {
    // The angle is measured from straight up and lies between -0.6 and just under 0.6 radians,
    // about 34 degrees to either side.
    const double a = (double(rng_() % 1000) / 1000.0 - 0.5) * 1.2;
    target = from + hx::Vec2(float(std::sin(a)), float(std::cos(a))) * 400.0f;
  } else {
    // Row numbers grow downwards from the ceiling, so descending order puts the lowest balls
    // first.
    std::sort(pool.begin(), pool.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const size_t n = std::min<size_t>(3, pool.size());
    target = pool[rng_() % n].second;
  }
  hx::Vec2 dir = target - from;
  const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  // Guards the division against a zero length and turns shots under about 11.5 degrees into
  // straight up: (300, 50) has length 304, and 50 is below 0.2 × 304 = 61.
  if (len < 1 || dir.y < 0.2f * len) return hx::Vec2(0, 1);
  return hx::Vec2(dir.x / len, dir.y / len);
}

void LevelPlayer::fireShot(LevelOutcome& out) {
  GameManager* gm = game();
  const hx::Vec2 from = gm->state().cannon->getReadyBubblePosition(false);
  const int before = gm->state().bubbleNum;
  tap(from + aim() * 400.0f);
  // A tap the game did not accept is not counted; a shot shows as a smaller ball count or as the
  // flying state.
  if (gm->state().bubbleNum < before || gm->getGameState() == GameManager::kStateFlying) ++out.shots;
}

}  // namespace hexpop::soak
