#include "host/desktop/desktop_host.h"

#include <SDL.h>

#include "engine/core/director.h"
#include "engine/io/log.h"
#include "host/host_callbacks.h"

namespace hexpop {
namespace {

constexpr const char* kTag = "host";

hx::Value callValue(const DesktopHost::Call& c) {
  return hx::ValueMap{{"method", c.method}, {"args", c.args}};
}

hx::Value callsToValue(const std::vector<DesktopHost::Call>& calls) {
  hx::ValueVector out;
  for (const auto& c : calls) out.push_back(callValue(c));
  return out;
}

std::string analyticsPath(const std::string& dataDir) {
  if (dataDir.empty()) return {};
  return dataDir.back() == '/' ? dataDir + DesktopHost::kAnalyticsFile : dataDir + "/" + DesktopHost::kAnalyticsFile;
}

}  // namespace

DesktopHost::DesktopHost(Settings settings)
    : settings_(std::move(settings)), analytics_(analyticsPath(settings_.dataDir)) {}

void DesktopHost::record(const std::string& method, hx::ValueVector args) { calls_.push_back({method, std::move(args)}); }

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
  // Like a phone app's layout, the banner stays off the level's screens: over the tool bar it would
  // hide the boosters. It comes back on the title, the map and the level entry popup.
  const bool inLevel = code >= 12 && code <= 15;
  overlay_.setBannerVisible(!inLevel);
}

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
  if (!playVideo(code))
    hx::logInfo(kTag, "showShiPinGuangGao(" + std::to_string(code) + "): " +
                          (settings_.videoReady ? "a video is already showing" : "no video is ready"));
}

bool DesktopHost::playVideo(int code) {
  if (!settings_.videoReady) return false;
  return overlay_.showVideo(
      "watch to the end for reward " + std::to_string(code), kVideoSeconds, [this, code] { giveReward(code); },
      [code] { hx::logInfo(kTag, "video for reward code " + std::to_string(code) + " closed early: no reward"); });
}

void DesktopHost::giveReward(int code) {
  callback("getReward", {code});
  hostCallbacks().getReward(code);
}

void DesktopHost::setVideoReady(bool ready) {
  bool became = ready && !settings_.videoReady;
  settings_.videoReady = ready;
  if (became) {
    callback("initShiPinSuccess", {});
    hostCallbacks().initShiPinSuccess();
  }
}

void DesktopHost::showChaPingGuangGao(int where) {
  record("showChaPingGuangGao", {where});
  if (!settings_.interstitialReady) return;
  overlay_.showInterstitial("interstitial " + std::to_string(where), [this, where] {
    callback("chapingComplete", {where});
    hostCallbacks().chapingComplete(where);
  });
}

void DesktopHost::showBannerGuangGao(int unlockedLevel) {
  record("showBannerGuangGao", {unlockedLevel});
  overlay_.showBanner("Banner advert (level " + std::to_string(unlockedLevel) + ")");
}

// --- dialogs -------------------------------------------------------------------------------------

bool DesktopHost::ask(const std::string& title, const std::string& message, const char* yes, const char* no) {
  if (settings_.dialogs != DialogAnswer::Ask) {
    bool answer = settings_.dialogs == DialogAnswer::Yes;
    hx::logInfo(kTag, "\"" + title + "\" answered automatically: " + (answer ? yes : no));
    return answer;
  }
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes},
  };
  const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), message.c_str(),
                                  SDL_arraysize(buttons), buttons, nullptr};
  int pressed = 0;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    hx::logWarn(kTag, "cannot show the dialog \"" + title + "\": " + SDL_GetError() + "; taken as " + no);
    return false;
  }
  if (settings_.answered) settings_.answered(pressed == 1);
  return pressed == 1;
}

void DesktopHost::showRateDialog(int n) {
  record("showRateDialog", {n});
  if (!ask("Rate Hexpop", "Enjoying Hexpop? A rating helps us a lot.", "Rate now", "Later")) return;
  rated_ = true;
  callback("userRated", {});
  hostCallbacks().userRated();
}

bool DesktopHost::getIsRated() {
  record("getIsRated", {});
  return rated_;
}

void DesktopHost::askExit() {
  if (!ask("Leave Hexpop?", "Do you want to leave the game?", "Leave", "Stay")) return;
  callback("sureExitGame", {});
  hostCallbacks().sureExitGame();
  // The activity closes itself once the player confirms; the game only tidies up.
  hx::Director::getInstance()->end();
}

// --- dumps ---------------------------------------------------------------------------------------

hx::Value DesktopHost::callsValue() const { return callsToValue(calls_); }

hx::Value DesktopHost::stateValue() const {
  hx::ValueVector showing;
  if (overlay_.isVideoShowing()) showing.push_back("video");
  if (overlay_.isInterstitialShowing()) showing.push_back("interstitial");
  if (overlay_.isBannerShowing()) showing.push_back("banner");
  return hx::ValueMap{{"videoReady", settings_.videoReady},
                      {"rated", rated_},
                      {"showing", showing},
                      {"callbacks", callsToValue(callbacks_)}};
}

}  // namespace hexpop
