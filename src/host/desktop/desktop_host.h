#pragma once
// The host activity, simulated for the desktop program: rewarded videos are five-second countdowns
// that pay out only when watched to the end, interstitials and banners are labelled overlays, the
// rating and exit dialogs are the game's own message box (which the program hands in: the host knows
// nothing of the game's screens), or answered at once without a display, and analytics go to
// "analytics.jsonl" in the data folder.
//
// Every call of the game is kept in order (the scenario dump's "hostCalls"), and so is every
// callback the host makes into the game.
#include <functional>
#include <string>
#include <vector>

#include "engine/io/value.h"
#include "host/desktop/analytics_log.h"
#include "host/desktop/host_overlay.h"
#include "host/host_bridge.h"

namespace hexpop {

class DesktopHost : public HostBridge {
 public:
  enum class DialogAnswer { Ask, Yes, No };
  // Shows a yes / no question; runs onYes or onNo with the player's answer (neither when it cannot
  // be shown).
  using Ask = std::function<void(const std::string& title, const std::string& message, std::function<void()> onYes,
                                 std::function<void()> onNo)>;
  struct Settings {
    bool videoReady = true;      // --no-video turns it off
    bool interstitialReady = true;
    std::string dataDir;         // where analytics.jsonl goes; "" keeps no file
    // Ask shows the dialogs through ask; Yes and No answer them at once (offscreen runs) and log it.
    DialogAnswer dialogs = DialogAnswer::Ask;
    Ask ask;
    // Told what the player answered in a real dialog (a recording keeps it for its replay).
    std::function<void(bool yes)> answered;
  };
  struct Call {
    std::string method;
    hx::ValueVector args;  // ints, bools and texts as passed
  };
  static constexpr float kVideoSeconds = 5.0f;
  static constexpr const char* kAnalyticsFile = "analytics.jsonl";

  explicit DesktopHost(Settings settings);

  // --- the game's calls ------------------------------------------------------------------------
  void startLevel(const std::string& level) override;
  void finishLevel(const std::string& level, int shotsLeft, const std::string& usedTools,
                   const std::string& progress) override;
  void failLevel(const std::string& level, int quit, int shotsLeft, const std::string& usedTools, bool fired,
                 const std::string& progress) override;
  bool isRewardVedioLoaded() override;
  bool isInterstitialAdLoaded() override;
  // Plays a video when one is ready; nothing otherwise (the game asks first).
  void showShiPinGuangGao(int code) override;
  // A closable advert; closing it tells the game (chapingComplete).
  void showChaPingGuangGao(int where) override;
  void showBannerGuangGao(int unlockedLevel) override;
  void logEvent(const std::string& name, const std::string& detail) override;
  // Rating calls userRated; getIsRated is true from then on.
  void showRateDialog(int n) override;
  bool getIsRated() override;
  void setLifeCount(int lives) override;
  void changeScene(int code) override;

  // --- the simulation's own controls (command line, scenarios, Escape) -------------------------
  // Turning videos on tells the game that one became available (initShiPinSuccess).
  void setVideoReady(bool ready);
  bool isVideoReady() const { return settings_.videoReady; }
  void setDialogAnswer(DialogAnswer answer) { settings_.dialogs = answer; }
  // Plays the video for code as if the game had asked (not recorded as a game call). False when
  // none is ready or one is already showing.
  bool playVideo(int code);
  // Hands the game a reward at once, as the phone does after a video.
  void giveReward(int code);
  // The exit dialog (Escape in the window). Confirming tells the game and ends the program.
  void askExit();

  const std::vector<Call>& calls() const { return calls_; }
  const std::vector<Call>& callbacks() const { return callbacks_; }
  HostOverlay& overlay() { return overlay_; }
  // For dumps: the calls as [{method, args}], and the host's state with its callbacks.
  hx::Value callsValue() const;
  hx::Value stateValue() const;

 private:
  void record(const std::string& method, hx::ValueVector args);
  void analytics(const std::string& method, hx::ValueVector args);
  void callback(const std::string& method, hx::ValueVector args);
  // Runs onYes when the answer is yes: at once when answers are set, else once the player says so.
  void ask(const std::string& title, const std::string& message, std::function<void()> onYes);

  Settings settings_;
  AnalyticsLog analytics_;
  HostOverlay overlay_;
  bool rated_ = false;
  std::vector<Call> calls_;
  std::vector<Call> callbacks_;
};

}  // namespace hexpop
