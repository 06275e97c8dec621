/*
 * Answers the game's host calls on the desktop and reports back what came of them. A call from the
 * game is first kept in calls_, then it reads a setting, writes analytics, or puts something on
 * overlay_ or in a dialog. When that ends well, the lambda left with the overlay or dialog notes
 * the event in callbacks_ and then tells the game through hostCallbacks(). Those lambdas hold
 * this, so the host must outlive a dialog that is still open.
 */
#include "host/desktop/desktop_host.h"

#include "engine/core/director.h"
#include "engine/io/log.h"
#include "host/host_callbacks.h"

namespace hexpop {
namespace {

constexpr const char* kTag = "host";

// Gives one dump entry, such as {"method": "getReward", "args": [3]}.
hx::Value callValue(const DesktopHost::Call& c) {
  return hx::ValueMap{{"method", c.method}, {"args", c.args}};
}

hx::Value callsToValue(const std::vector<DesktopHost::Call>& calls) {
  hx::ValueVector out;
  for (const auto& c : calls) out.push_back(callValue(c));
  return out;
}

// An empty folder gives an empty path, which turns the file off. Both "save" and "save/" give
// "save/analytics.jsonl".
std::string analyticsPath(const std::string& dataDir) {
  if (dataDir.empty()) return {};
  return dataDir.back() == '/' ? dataDir + DesktopHost::kAnalyticsFile : dataDir + "/" + DesktopHost::kAnalyticsFile;
}

}  // namespace

// analytics_ reads settings_.dataDir after settings has been moved from, so settings_ must stay
// declared before analytics_ in the class.
DesktopHost::DesktopHost(Settings settings)
    : settings_(std::move(settings)), analytics_(analyticsPath(settings_.dataDir)) {}

void DesktopHost::record(const std::string& method, hx::ValueVector args) { calls_.push_back({method, std::move(args)}); }

// The file line comes first because record takes args over by move; swapped, append would see a
// moved-from list.
void DesktopHost::analytics(const std::string& method, hx::ValueVector args) {
  analytics_.append(method, args);
  record(method, std::move(args));
}

void DesktopHost::callback(const std::string& method, hx::ValueVector args) {
  callbacks_.push_back({method, std::move(args)});
}

// --- analytics -----------------------------------------------------------------------------------

void DesktopHost::startLevel(const std::string& level) { analytics("startLevel", {level}); }

void DesktopHost::finishLevel(const std::string& level, int shotsLeft, const std::string& usedTools,
                              const std::string& progress) {
  analytics("finishLevel", {level, shotsLeft, usedTools, progress});
}

void DesktopHost::failLevel(const std::string& level, int quit, int shotsLeft, const std::string& usedTools,
                            bool fired, const std::string& progress) {
  analytics("failLevel", {level, quit, shotsLeft, usedTools, fired, progress});
}

void DesktopHost::logEvent(const std::string& name, const std::string& detail) {
  analytics("logEvent", {name, detail});
}

void DesktopHost::changeScene(int code) {
  analytics("changeScene", {code});
  // The banner stays off the map (11), whose level nodes scroll through every part of the screen, and
  // off the level's screens (12 .. 15), where it would hide the boosters. It comes back on the title.
  overlay_.setBannerVisible(!(code >= 11 && code <= 15));
}

// Kept for the dump only; unlike the calls above, it writes no analytics line.
void DesktopHost::setLifeCount(int lives) { record("setLifeCount", {lives}); }

// --- adverts -------------------------------------------------------------------------------------

bool DesktopHost::isRewardVedioLoaded() {
  record("isRewardVedioLoaded", {});
  return settings_.videoReady;
}

bool DesktopHost::isInterstitialAdLoaded() {
  record("isInterstitialAdLoaded", {});
  return settings_.interstitialReady;
}

void DesktopHost::showShiPinGuangGao(int code) {
  record("showShiPinGuangGao", {code});
  // playVideo fails for two reasons, and videoReady tells them apart for the log.
  if (!playVideo(code))
    hx::logInfo(kTag, "showShiPinGuangGao(" + std::to_string(code) + "): " +
                          (settings_.videoReady ? "a video is already showing" : "no video is ready"));
}

// A played video leaves videoReady as it was, so the next one can start once this one is gone. The
// code is captured by value and comes back unchanged as the reward.
bool DesktopHost::playVideo(int code) {
  if (!settings_.videoReady) return false;
  return overlay_.showVideo(
      "Watch to the end for your reward", kVideoSeconds, [this, code] { giveReward(code); },
      [code] { hx::logInfo(kTag, "video for reward code " + std::to_string(code) + " closed early: no reward"); });
}

void DesktopHost::giveReward(int code) {
  // Noted before the game runs, so callbacks_ keeps the true order even if the game's answer sets
  // off another callback.
  callback("getReward", {code});
  hostCallbacks().getReward(code);
}

void DesktopHost::setVideoReady(bool ready) {
  // Compared before the setting is overwritten: only a change from false to true tells the game,
  // and repeating true stays silent.
  bool became = ready && !settings_.videoReady;
  settings_.videoReady = ready;
  if (became) {
    callback("initShiPinSuccess", {});
    hostCallbacks().initShiPinSuccess();
  }
}

void DesktopHost::showChaPingGuangGao(int where) {
  record("showChaPingGuangGao", {where});
  // With no advert ready the call is still on record, but chapingComplete never follows it.
  if (!settings_.interstitialReady) return;
  overlay_.showInterstitial("Close it to go on playing", [this, where] {
    callback("chapingComplete", {where});
    hostCallbacks().chapingComplete(where);
  });
}

void DesktopHost::showBannerGuangGao(int unlockedLevel) {
  record("showBannerGuangGao", {unlockedLevel});
  overlay_.showBanner("Your advert here");
}

// --- dialogs -------------------------------------------------------------------------------------

void DesktopHost::ask(const std::string& title, const std::string& message, std::function<void()> onYes) {
  // Preset answers skip settings_.answered, which hears only of dialogs really shown.
  if (settings_.dialogs != DialogAnswer::Ask) {
    bool answer = settings_.dialogs == DialogAnswer::Yes;
    hx::logInfo(kTag, "\"" + title + "\" answered automatically: " + (answer ? "yes" : "no"));
    if (answer && onYes) onYes();
    return;
  }
  if (!settings_.ask) {
    hx::logWarn(kTag, "cannot show the dialog \"" + title + "\"; taken as no");
    return;
  }
  // Copied so the lambdas don't reach into settings_ later. It is told before onYes runs, since
  // onYes may end the program.
  auto told = settings_.answered;
  settings_.ask(
      title, message,
      [told, onYes = std::move(onYes)] {
        if (told) told(true);
        if (onYes) onYes();
      },
      [told] {
        if (told) told(false);
      });
}

void DesktopHost::showRateDialog(int n) {
  record("showRateDialog", {n});
  ask("Rate Hexpop", "Enjoying Hexpop? A rating helps us a lot.", [this] {
    // Set before the callback, so a getIsRated call made from inside userRated already answers
    // true.
    rated_ = true;
    callback("userRated", {});
    hostCallbacks().userRated();
  });
}

bool DesktopHost::getIsRated() {
  record("getIsRated", {});
  return rated_;
}

// Not recorded in calls_, as the game didn't ask for it. The game hears sureExitGame before the
// director is told to end.
void DesktopHost::askExit() {
  ask("Leave Hexpop?", "Do you want to leave the game?", [this] {
    callback("sureExitGame", {});
    hostCallbacks().sureExitGame();
    // The activity closes itself once the player confirms; the game only tidies up.
    hx::Director::getInstance()->end();
  });
}

// --- dumps ---------------------------------------------------------------------------------------

hx::Value DesktopHost::callsValue() const { return callsToValue(calls_); }

hx::Value DesktopHost::stateValue() const {
  hx::ValueVector showing;
  if (overlay_.isVideoShowing()) showing.push_back("video");
  if (overlay_.isInterstitialShowing()) showing.push_back("interstitial");
  // A banner hidden by changeScene counts as not showing, so it is missing from the list until it
  // returns.
  if (overlay_.isBannerShowing()) showing.push_back("banner");
  return hx::ValueMap{{"videoReady", settings_.videoReady},
                      {"rated", rated_},
                      {"showing", showing},
                      {"callbacks", callsToValue(callbacks_)}};
}

}  // namespace hexpop
