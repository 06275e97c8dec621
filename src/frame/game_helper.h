#pragma once
// The game's one door to the host activity. Screens call the operations below by name; each goes
// to the host in use (hostBridge()), so no screen knows whether a phone, the desktop simulation or a
// test is behind it. The host's answers come back through the functions of hexpop::native, which
// turn them into the engine's custom events.
#include <array>
#include <functional>
#include <string>

#include "engine/core/geometry.h"

namespace hexpop {

class GameHelper {
 public:
  // Created on first use (or by a native callback) and kept for the whole process.
  static GameHelper* getInstance();
  // The instance if one exists, else null; never creates it.
  static GameHelper* peekInstance();

  // Empty until the host sends it; a later call replaces it.
  const std::string& getPackageName() const { return packageName_; }
  void setPackageName(const std::string& name) { packageName_ = name; }

  // --- analytics ---------------------------------------------------------------------------------
  // Levels go to the host as the text of level + 1000 ("1001" for level 1).
  void startLevel(int level);
  void finishLevel(int level, int shotsLeft, const std::string& usedTools, const std::string& progress);
  // quit: 0 the level was lost, 1 the player left it from the pause screen.
  void failLevel(int level, int quit, int shotsLeft, const std::string& usedTools, bool fired,
                 const std::string& progress);
  void logEvent(const std::string& name, const std::string& detail);
  // Which screen is shown now (screen codes 9..16).
  void changeScene(int code);

  // --- adverts -----------------------------------------------------------------------------------
  // Is a rewarded video ready? False when the host cannot tell.
  bool isEnableShowAD();
  // Is an interstitial ready? False when the host cannot tell.
  bool isEnableShowChaPingAD();
  // Shows a rewarded video; the host hands code back through native::getReward once it is earned.
  void showShiPinGuangGao(int code);
  void showChaPingGuangGao(int where);
  // Banners only for players who have come some way: nothing below unlocked level 6.
  void showBannerGuangGao();

  // --- rating and lives --------------------------------------------------------------------------
  void showRateDialog(int n);
  bool getIsRated();
  void setLifeCount(int lives);

  // One coin of a free-gold reward's shower, flying from p and crediting amount gold after delay. The
  // coin is drawn on a floor above this one, so the program installs it; without one the gold is
  // credited at once.
  using CoinFlight = std::function<void(const hx::Vec2& p, int amount, float delay)>;
  static void setCoinFlight(CoinFlight flight);

  // Drops the instance (tests only), so the next use starts from an empty package name.
  static void resetForTests();

 private:
  GameHelper() = default;
  std::string packageName_;
};

// Level text as the host expects it: "%d" of level + 1000.
std::string hostLevelText(int level);
// "item1=2;moves=5": uses of each tool kind in its index order (numbered from 1), then the extra
// shots; only counts above 0 are written, so nothing used gives "".
std::string usedToolsText(const std::array<int, 4>& toolUses, int extraShots);
// "reached/required" goals of the level.
std::string progressText(int reached, int required);

// The host's callbacks into the game, one function each. The phone's JNI layer and the desktop host
// call them on the engine's thread; each dispatches its event synchronously. All but userRated make
// sure the GameHelper exists first.
namespace native {
void setPackageName(const std::string& name);
// Reward codes 11..26 dispatch their event (free-gold codes 16..21 also shower five coins of 20
// gold); any other code does nothing.
void getReward(int code);
void initShiPinSuccess();
void chapingComplete(int value);
void userRated();
void appResume();
void sureExitGame();
}  // namespace native

}  // namespace hexpop
