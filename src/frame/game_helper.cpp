#include "frame/game_helper.h"

#include "engine/core/director.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"
#include "frame/game_events.h"
#include "frame/global_parameter.h"
#include "frame/visible_rect.h"
#include "host/host_bridge.h"
#include "host/host_callbacks.h"

namespace hexpop {
namespace {

static_assert(kToolKinds == 4, "the used-tools text has one entry per tool kind");

GameHelper* g_helper = nullptr;
// Behind a function so that a program may install it while its statics are still being made.
GameHelper::CoinFlight& coinFlight() {
  static GameHelper::CoinFlight flight;
  return flight;
}

// Banners would cover the first levels' guides; they start at this unlocked level.
constexpr int kFirstBannerLevel = 6;

void flyCoin(const hx::Vec2& p, int amount, float delay) {
  if (const GameHelper::CoinFlight& flight = coinFlight()) {
    flight(p, amount, delay);
    return;
  }
  hx::logWarn("helper", "no coin flight installed; " + std::to_string(amount) + " gold credited at once");
  GlobalParameter::getInstance()->addTotalGoldNum(amount);
}

// The video's 100 gold are stored as the reward arrives (a game left or killed while the coins fly
// keeps them); five coins then rain from around the screen's centre onto the gold counter.
void coinShower() {
  GlobalParameter::getInstance()->addTotalGoldNum(100);
  hx::platform::srand(static_cast<unsigned>(hx::platform::time()));
  const float delays[] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
  for (float delay : delays) {
    hx::Vec2 p = VisibleRect::center();
    // x is drawn before y, so the same seed always gives the same coins.
    int dx = hx::platform::rand() % 100 - 50;
    int dy = hx::platform::rand() % 50;
    flyCoin({p.x + dx, p.y + dy}, 0, delay);
  }
}

}  // namespace

GameHelper* GameHelper::getInstance() {
  if (!g_helper) g_helper = new GameHelper();
  return g_helper;
}

GameHelper* GameHelper::peekInstance() { return g_helper; }

void GameHelper::setCoinFlight(CoinFlight flight) { coinFlight() = std::move(flight); }

void GameHelper::resetForTests() {
  delete g_helper;
  g_helper = nullptr;
}

void GameHelper::startLevel(int level) { hostBridge().startLevel(hostLevelText(level)); }

void GameHelper::finishLevel(int level, int shotsLeft, const std::string& usedTools, const std::string& progress) {
  hostBridge().finishLevel(hostLevelText(level), shotsLeft, usedTools, progress);
}

void GameHelper::failLevel(int level, int quit, int shotsLeft, const std::string& usedTools, bool fired,
                           const std::string& progress) {
  hostBridge().failLevel(hostLevelText(level), quit, shotsLeft, usedTools, fired, progress);
}

void GameHelper::logEvent(const std::string& name, const std::string& detail) { hostBridge().logEvent(name, detail); }
void GameHelper::changeScene(int code) { hostBridge().changeScene(code); }
bool GameHelper::isEnableShowAD() { return hostBridge().isRewardVedioLoaded(); }
bool GameHelper::isEnableShowChaPingAD() { return hostBridge().isInterstitialAdLoaded(); }
void GameHelper::showShiPinGuangGao(int code) { hostBridge().showShiPinGuangGao(code); }
void GameHelper::showChaPingGuangGao(int where) { hostBridge().showChaPingGuangGao(where); }

void GameHelper::showBannerGuangGao() {
  int unlocked = GlobalParameter::getInstance()->getUnLockLevel();
  if (unlocked < kFirstBannerLevel) return;
  hostBridge().showBannerGuangGao(unlocked);
}

void GameHelper::showRateDialog(int n) { hostBridge().showRateDialog(n); }
bool GameHelper::getIsRated() { return hostBridge().getIsRated(); }
void GameHelper::setLifeCount(int lives) { hostBridge().setLifeCount(lives); }

std::string hostLevelText(int level) { return std::to_string(level + 1000); }

std::string usedToolsText(const std::array<int, 4>& toolUses, int extraShots) {
  std::string out;
  auto add = [&out](const std::string& entry) {
    if (!out.empty()) out += ';';
    out += entry;
  };
  for (size_t kind = 0; kind < toolUses.size(); ++kind)
    if (toolUses[kind] > 0) add("item" + std::to_string(kind + 1) + "=" + std::to_string(toolUses[kind]));
  if (extraShots > 0) add("moves=" + std::to_string(extraShots));
  return out;
}

std::string progressText(int reached, int required) {
  return std::to_string(reached) + "/" + std::to_string(required);
}

namespace native {

void setPackageName(const std::string& name) { GameHelper::getInstance()->setPackageName(name); }

void getReward(int code) {
  GameHelper::getInstance();
  switch (code) {
    case 11: events::send(events::openBox); break;
    case 12: events::send(events::lifeReFill); break;
    case 13: events::send(events::gameContinue, 2); break;
    case 14: events::send(events::goldRewardVideo); break;
    case 15: events::send(events::gameContinue, 4); break;
    case 16: case 17: case 18: case 19: case 20: case 21:
      coinShower();
      // The coins are still in the air: listeners start their cooldowns, they add no gold.
      events::send(events::videoGoldSuccess);
      break;
    case 22: events::send(events::rewardDoubleVideo); break;
    case 23: events::send(events::daliyDoubleVideo); break;
    case 24: events::send(events::luckyVideo); break;
    case 25: events::send(events::mambaVideo); break;
    case 26: events::send(events::spinVideo); break;
    default: break;  // not a code the game hands out
  }
}

void initShiPinSuccess() {
  GameHelper::getInstance();
  events::send(events::videoInitSuccess);
}

void chapingComplete(int) { GameHelper::getInstance(); }

// Needs nothing of the helper, so it does not create it.
void userRated() { events::send(events::userRated); }

void appResume() {
  GameHelper::getInstance();
  events::send(events::appResume);
}

void sureExitGame() {
  GameHelper::getInstance();
  events::send(events::exitSure);
}

}  // namespace native

namespace {

// The host reaches the game only through host/host_callbacks.h; this is the game's side of it.
class GameCallbacks : public HostCallbacks {
 public:
  void setPackageName(const std::string& name) override { native::setPackageName(name); }
  void getReward(int code) override { native::getReward(code); }
  void initShiPinSuccess() override { native::initShiPinSuccess(); }
  void chapingComplete(int value) override { native::chapingComplete(value); }
  void userRated() override { native::userRated(); }
  void appResume() override { native::appResume(); }
  void sureExitGame() override { native::sureExitGame(); }
};

// Installed when the program loads (this file is in every program that has the game), before any
// host can call back.
GameCallbacks g_gameCallbacks;
const bool g_installed = (setHostCallbacks(&g_gameCallbacks), true);

}  // namespace
}  // namespace hexpop
