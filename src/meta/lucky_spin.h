#pragma once
// The lucky wheel: a three-reel slot machine with ten spins a local day, the first free and the
// others for a rewarded video. Each spin's prize is decided before the reels move; the reels then
// stop so that two or three of them show its symbol on the middle line. Any scene may open it:
//   if (auto wheel = LuckySpin::create(0)) addChild(wheel, 12);
#include <array>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/weak_ref.h"
#include "engine/gfx/label.h"
#include "frame/popup.h"

namespace hexpop {

class LuckySpin : public Popup {
 public:
  static constexpr int kSpinsPerDay = 10;
  static constexpr int kStep = 34;         // units a reel moves each frame
  static constexpr int kSymbolPitch = 170;  // units between two symbols of a strip
  static constexpr int kSymbols = 5;

  // One row of the prize table: the symbol, how many reels show it, the reward kind (0 gold,
  // 1..3 tool kinds) and the amount.
  struct Prize {
    int symbol, reels, kind, amount;
  };
  static const std::array<Prize, 10> kPrizes;
  // The row for a draw r in 0..100.
  static int prizeRow(int r);
  // The reels' picture of a symbol, and the picture a prize of a reward kind bursts with.
  static const char* symbolImage(int symbol);
  static const char* prizeImage(int kind);

  enum class State { Idle, WaitingForVideo, Spinning, Paying };

  // n is ignored (callers pass 0).
  static hx::Ref<LuckySpin> create(int n);
  const char* kindName() const override { return "LuckySpin"; }
  bool init(int n = 0);

  // Whether the wheel opens on the map after a won level: level L just chosen (0: none), spins
  // left today, an interstitial ready, the time of the wheel's last spin and now (seconds since 1970).
  static bool dueAfterWin(int level, int spinsLeft, bool adReady, long lastSpinTime, long now);

  // The spins left today after the daily reset has had its say: what the map's "(%d/10)" and the
  // level-complete screen read, so a game running past midnight never shows yesterday's count.
  static int spinsLeftToday();
  // A paid spin whose video ends while no wheel is open still happens: the map (for its whole
  // life) opens a wheel for it at z 12 and starts it.
  static void keepLateSpins(hx::Node* map);

  void menuCallback(hx::Button* sender);
  // Draws the prize and starts the reels; nothing while the reels already run or no spin is left.
  void spinStart();
  void update(float dt) override;
  void updateAddLifeTime(float dt);

  State getState() const { return state_; }
  int getSpinResult() const { return spinRow_; }
  int middleSymbol(int reel) const { return reelIndex[size_t(reel)]; }
  bool isReelStopped(int reel) const { return reelStopped[size_t(reel)]; }
  hx::Button* getSpinBtn() const { return spinBtn.get(); }
  hx::Button* getCloseBtn() const { return closeBtn.get(); }
  hx::Label* getPercentLabel() const { return percentLabel.get(); }
  hx::Label* getSpinText() const;
  hx::Node* getVideoIcon() const;
  hx::Node* getReelStrip(int reel) const { return reelNodes[size_t(reel)].get(); }

 private:
  void addMaskAndItem(hx::Node* frame, int reel);
  void pay();
  void refreshAfterSpin();
  // The spin button and its video icon for n spins left while idle.
  void showIdleButton(int n);
  void showSpinText(int n);
  void openHelp();
  void onVideoReady();
  void onSpinVideo();

  hx::WeakRef<hx::Button> closeBtn, spinBtn;
  hx::WeakRef<hx::Label> percentLabel;
  std::array<hx::WeakRef<hx::Node>, 3> reelNodes;
  int stripTop = 351;
  std::array<int, 3> reelOffset{0, 0, 0};
  std::array<int, 3> reelIndex{2, 2, 2};
  std::array<int, 3> reelTarget{0, 0, 0};
  std::array<bool, 3> reelStopped{true, true, true};
  float spinElapsed = 0;
  int spinRow_ = -1;
  bool scripted_ = false;  // one of the new player's first three prizes: the counter moves on at payout
  long resetTime = 0;
  State state_ = State::Idle;

  static bool pendingSpin_;  // a paid spin was asked for and its video has not answered yet
  static hx::WeakRef<LuckySpin> open_;
};

}  // namespace hexpop
