#pragma once
// The host activity of the web page. A page has no advert network or store behind it: rewarded
// videos are countdowns that pay out when watched to the end, interstitials and banners are labelled
// panels (all drawn by the game, as on the desktop), the rating and exit dialogs are the game's own
// message box (which the program hands in: the host knows nothing of the game's screens), and
// analytics go to the browser's console as one JSON object a line.
#include <functional>
#include <string>

#include "engine/io/value.h"
#include "host/desktop/host_overlay.h"
#include "host/host_bridge.h"

namespace hexpop {

class WebHost : public HostBridge {
 public:
  static constexpr float kVideoSeconds = 5.0f;
  // Shows a yes / no question; onYes runs when the player says yes, nothing when they close it.
  using Ask = std::function<void(const std::string& title, const std::string& message, std::function<void()> onYes)>;
  // Tells the page that the player left (the page cannot close its own tab).
  using LeaveHandler = std::function<void()>;

  WebHost(bool videoReady, Ask ask, LeaveHandler onLeave);

  void startLevel(const std::string& level) override;
  void finishLevel(const std::string& level, int shotsLeft, const std::string& usedTools,
                   const std::string& progress) override;
  void failLevel(const std::string& level, int quit, int shotsLeft, const std::string& usedTools, bool fired,
                 const std::string& progress) override;
  bool isRewardVedioLoaded() override { return videoReady_; }
  bool isInterstitialAdLoaded() override { return true; }
  void showShiPinGuangGao(int code) override;
  void showChaPingGuangGao(int where) override;
  void showBannerGuangGao(int unlockedLevel) override;
  void logEvent(const std::string& name, const std::string& detail) override;
  void showRateDialog(int n) override;
  bool getIsRated() override { return rated_; }
  void setLifeCount(int) override {}
  void changeScene(int code) override;

  // Escape: the exit dialog; leaving tells the game, stops it and tells the page.
  void askExit();
  // The console line of one analytics call (without the console).
  static std::string analyticsLine(const std::string& method, const hx::ValueVector& args);

 private:
  void analytics(const std::string& method, const hx::ValueVector& args);

  bool videoReady_;
  Ask ask_;
  LeaveHandler onLeave_;
  bool rated_ = false;
  HostOverlay overlay_;
};

}  // namespace hexpop
