/*
 * Creates the page's host on start and sets it as the host bridge until stop; exit requests are
 * passed on only while that host exists.
 */
#include "app/web/web_program_host.h"

#include <emscripten.h>

#include "app/host_dialog.h"
#include "host/host_bridge.h"

namespace hexpop {

void WebProgramHost::start(const Settings& s) {
  auto ask = [](const std::string& title, const std::string& message, std::function<void()> onYes) {
    askInGame(title, message, std::move(onYes));
  };
  host_ = std::make_unique<WebHost>(s.videoReady, ask, [] {
    EM_ASM({
      if (Module.onGameLeft) Module.onGameLeft();
    });
  });
  setHostBridge(host_.get());
}

void WebProgramHost::askExit() {
  if (host_) host_->askExit();
}

std::string WebProgramHost::command(const std::vector<std::string>&) { return "the web page takes no host commands"; }

void WebProgramHost::stop() {
  // Cleared before the host is destroyed, so the bridge is not left pointing at a freed object.
  setHostBridge(nullptr);
  host_.reset();
}

}  // namespace hexpop
