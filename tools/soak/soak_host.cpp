#include "soak/soak_host.h"

#include "frame/game_helper.h"

namespace hexpop::soak {

void SoakHost::showShiPinGuangGao(int code) {
  ++requested_;
  pending_.push_back(code);
}

int SoakHost::deliverRewards() {
  // A reward's listener may ask for another video: those wait for the next step.
  std::vector<int> now;
  now.swap(pending_);
  for (int code : now) {
    if (handler_) handler_(code);
    else native::getReward(code);
  }
  return int(now.size());
}

}  // namespace hexpop::soak
