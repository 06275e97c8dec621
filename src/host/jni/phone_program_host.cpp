#include "host/jni/phone_program_host.h"

#include <SDL.h>

#include "engine/core/director.h"
#include "engine/io/log.h"
#include "host/jni/jni_host.h"

namespace hexpop::jni {

void PhoneProgramHost::start(const Settings&) {
  // The back key comes to the game (as Escape would) instead of closing the activity at once.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

void PhoneProgramHost::askExit() {
  if (host_ && host_->showExitDialog()) return;
  hx::logInfo("host", "no exit dialog on the host class; back ends the game");
  hx::Director::getInstance()->end();
}

std::string PhoneProgramHost::command(const std::vector<std::string>&) {
  return "the phone library answers through its Java host; \"host\" lines need the desktop program";
}

}  // namespace hexpop::jni
