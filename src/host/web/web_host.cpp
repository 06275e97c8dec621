/*
 * Turns the game's host calls into what a page can show: analytics become printed lines, adverts
 * become overlay panels, and questions go to the ask_ function given at construction. Answers come
 * back later through hostCallbacks(), from closures that run when a video pays out, an
 * interstitial is closed or the player says yes. With an empty ask_ the rating and exit calls do
 * nothing.
 */
#include "host/web/web_host.h"

#include <cstdio>

#include "engine/core/director.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"
#include "host/desktop/analytics_log.h"
#include "host/host_callbacks.h"

namespace hexpop {
namespace {

constexpr const char* kTag = "host";

}  // namespace

WebHost::WebHost(bool videoReady, Ask ask, LeaveHandler onLeave)
    : videoReady_(videoReady), ask_(std::move(ask)), onLeave_(std::move(onLeave)) {}

std::string WebHost::analyticsLine(const std::string& method, const hx::ValueVector& args) {
  return AnalyticsLog::line(hx::platform::time(), method, args);
}

void WebHost::analytics(const std::string& method, const hx::ValueVector& args) {
  // Standard output is the console's log in a page.
  std::printf("analytics %s\n", analyticsLine(method, args).c_str());
  // Flushed after each call, so a line does not sit in the output buffer until later ones fill it.
  std::fflush(stdout);
}

void WebHost::startLevel(const std::string& level) { analytics("startLevel", {level}); }

void WebHost::finishLevel(const std::string& level, int shotsLeft, const std::string& usedTools,
                          const std::string& progress) {
  analytics("finishLevel", {level, shotsLeft, usedTools, progress});
}

void WebHost::failLevel(const std::string& level, int quit, int shotsLeft, const std::string& usedTools, bool fired,
                        const std::string& progress) {
  analytics("failLevel", {level, quit, shotsLeft, usedTools, fired, progress});
}

void WebHost::logEvent(const std::string& name, const std::string& detail) { analytics("logEvent", {name, detail}); }

// Both ends of the range count: 11 and 15 hide the banner, 10 and 16 show it.
void WebHost::changeScene(int code) {
  analytics("changeScene", {code});
  // The banner stays off the map, whose level nodes scroll through every part of the screen, and off
  // the level's screens, where it would hide the boosters.
  overlay_.setBannerVisible(!(code >= 11 && code <= 15));
}

void WebHost::showShiPinGuangGao(int code) {
  // The game hears nothing back on this path: getReward() is called only from a video that was
  // shown.
  if (!videoReady_) {
    hx::logInfo(kTag, "showShiPinGuangGao(" + std::to_string(code) + "): no video is ready");
    return;
  }
  // code is captured by value, because this call has returned long before the countdown ends.
  const bool shown = overlay_.showVideo(
      "Watch to the end for your reward", kVideoSeconds, [code] { hostCallbacks().getReward(code); },
      [code] { hx::logInfo(kTag, "video for reward code " + std::to_string(code) + " closed early: no reward"); });
  if (!shown) hx::logInfo(kTag, "showShiPinGuangGao(" + std::to_string(code) + "): a video is already showing");
}

void WebHost::showChaPingGuangGao(int where) {
  overlay_.showInterstitial("Close it to go on playing", [where] { hostCallbacks().chapingComplete(where); });
}

void WebHost::showBannerGuangGao(int) {
  overlay_.showBanner("Your advert here");
}

void WebHost::showRateDialog(int) {
  if (!ask_) return;
  // rated_ is set before userRated(), so anything that reacts by asking getIsRated() already gets
  // true. It lives in memory only, and a new WebHost starts unrated.
  ask_("Rate Hexpop", "Enjoying Hexpop? Rate it!", [this] {
    rated_ = true;
    hostCallbacks().userRated();
  });
}

void WebHost::askExit() {
  if (!ask_) return;
  // The game is told first, then the director is ended, and the page hears last; onLeave_ may be
  // empty.
  ask_("Leave Hexpop?", "Leave the game now?", [this] {
    hostCallbacks().sureExitGame();
    hx::Director::getInstance()->end();
    if (onLeave_) onLeave_();
  });
}

}  // namespace hexpop
