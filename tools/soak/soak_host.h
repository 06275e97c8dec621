#pragma once
// The host activity as a long unattended run needs it: every rewarded video is ready and is watched
// to the end, so each request comes back as its reward on the next step (through native::getReward,
// the way the phone's host answers). Keeps counts only, so a run of hours does not grow.
#include <functional>
#include <vector>

#include "host/host_bridge.h"

namespace hexpop::soak {

class SoakHost : public AbsentHost {
 public:
  bool isRewardVedioLoaded() override { return videoReady_; }
  void showShiPinGuangGao(int code) override;
  void setVideoReady(bool ready) { videoReady_ = ready; }
  // How a watched video's reward reaches the game; native::getReward unless set (a test that
  // counts rewards puts its own counter in front).
  void setRewardHandler(std::function<void(int)> handler) { handler_ = std::move(handler); }

  // Hands the videos requested since the last call back as their rewards; returns how many.
  int deliverRewards();
  int videosRequested() const { return requested_; }

 private:
  bool videoReady_ = true;
  int requested_ = 0;
  std::vector<int> pending_;
  std::function<void(int)> handler_;
};

}  // namespace hexpop::soak
