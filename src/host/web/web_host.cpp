#include "host/web/web_host.h"

#include <cstdio>
#include <memory>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/weak_ref.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"
#include "frame/game_common_utils.h"
#include "frame/my_sound_manager.h"
#include "host/desktop/analytics_log.h"
#include "host/game_helper.h"

namespace hexpop {
namespace {

constexpr const char* kTag = "host";
constexpr int kDialogZOrder = 100001;  // above the "cannot save" notice

}  // namespace

WebHost::WebHost(bool videoReady, LeaveHandler onLeave) : videoReady_(videoReady), onLeave_(std::move(onLeave)) {}

std::string WebHost::analyticsLine(const std::string& method, const hx::ValueVector& args) {
  return AnalyticsLog::line(hx::platform::time(), method, args);
}

void WebHost::analytics(const std::string& method, const hx::ValueVector& args) {
  // Standard output is the console's log in a page.
  std::printf("analytics %s\n", analyticsLine(method, args).c_str());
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

void WebHost::changeScene(int code) {
  analytics("changeScene", {code});
  // The banner stays off the level's screens, where it would hide the boosters.
  overlay_.setBannerVisible(!(code >= 12 && code <= 15));
}

void WebHost::showShiPinGuangGao(int code) {
  if (!videoReady_) {
    hx::logInfo(kTag, "showShiPinGuangGao(" + std::to_string(code) + "): no video is ready");
    return;
  }
  const bool shown = overlay_.showVideo(
      "watch to the end for reward " + std::to_string(code), kVideoSeconds, [code] { native::getReward(code); },
      [code] { hx::logInfo(kTag, "video for reward code " + std::to_string(code) + " closed early: no reward"); });
  if (!shown) hx::logInfo(kTag, "showShiPinGuangGao(" + std::to_string(code) + "): a video is already showing");
}

void WebHost::showChaPingGuangGao(int where) {
  overlay_.showInterstitial("interstitial " + std::to_string(where), [where] { native::chapingComplete(where); });
}

void WebHost::showBannerGuangGao(int unlockedLevel) {
  overlay_.showBanner("Banner advert (level " + std::to_string(unlockedLevel) + ")");
}

void WebHost::ask(const std::string& title, const std::string& message, std::function<void()> onYes) {
  hx::Scene* scene = hx::Director::getInstance()->getRunningScene();
  if (!scene || asking_) return;
  auto self = std::make_shared<hx::WeakRef<hx::Layer>>();
  auto answer = [this, self](std::function<void()> then) {
    return [this, self, then](hx::Node*, hx::Button::TouchEventType type) {
      if (type != hx::Button::TouchEventType::ENDED) return;
      MySoundManager::playSoundEffect("sound/click_btn.ogg");
      if (hx::Layer* layer = self->get()) layer->removeFromParent();
      asking_ = false;
      if (then) then();
    };
  };
  hx::Ref<hx::Layer> box = GameCommonUtils::viewPubMessageBox(title, message, answer(std::move(onYes)), answer(nullptr), true);
  if (!box) {
    hx::logWarn(kTag, "cannot show the dialog \"" + title + "\"; taken as no");
    return;
  }
  asking_ = true;
  box->setName("hostDialog");
  *self = box.get();
  scene->addChild(box, kDialogZOrder);
}

void WebHost::showRateDialog(int) {
  ask("Rate Hexpop", "Enjoying Hexpop? Rate it!", [this] {
    rated_ = true;
    native::userRated();
  });
}

void WebHost::askExit() {
  ask("Leave Hexpop?", "Leave the game now?", [this] {
    native::sureExitGame();
    hx::Director::getInstance()->end();
    if (onLeave_) onLeave_();
  });
}

}  // namespace hexpop
