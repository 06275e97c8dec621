#pragma once
// The lives popup: the lives now, the countdown to the next one, a full refill for 100 gold and one
// for a rewarded video. The popup asks for the video itself and then keeps its video button off; the
// refills themselves are the map's (it hears the video's reward for as long as it is shown).
#include <functional>
#include <string>

#include "frame/popup.h"

namespace hx {
class Label;
}

namespace hexpop {

class LivesPopup : public Popup {
 public:
  static constexpr int kGoldTag = 8;
  static constexpr int kVideoTag = 9;
  static constexpr int kCloseTag = 10;
  static constexpr int kLabelTag = 8;  // the refill buttons' labels

  struct Handlers {
    std::function<void()> gold;      // the gold refill was tapped (lives below the maximum)
    std::function<void()> full;      // a refill was tapped while the lives were already full
  };

  const char* kindName() const override { return "LivesPopup"; }
  bool init(int lives, const std::string& countdown, bool videoReady, Handlers handlers);

  // Follows the map's countdown each second.
  void showLives(int lives);
  void showCountdown(const std::string& countdown);
  // The video button's state and the colours of its label.
  void setRefillLifeBtn(bool enabled);

  hx::Label* lifeLayerNumLabel = nullptr;
  hx::Label* lifeLayerTimeLabel = nullptr;
  hx::Button* videoRefillBtn = nullptr;

 private:
  void onRefill(hx::Button* sender);

  Handlers handlers_;
};

}  // namespace hexpop
