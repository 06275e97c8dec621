#pragma once
// The free-gold video offer that the shop and the free-gold window share: the video button with the
// picture it carries, the cooldown text beside it, and the one cooldown both of them count down
// after a free-gold video (AddGoldWin::delayTime, in memory only).
#include <string>

#include "engine/core/weak_ref.h"
#include "engine/gfx/label.h"
#include "engine/ui/button.h"

namespace hexpop {

class GoldVideoOffer {
 public:
  static constexpr int kCooldownSeconds = 60;

  // Seconds of cooldown left now, 0..60. An end more than 60 s ahead can only come from a clock set
  // back; it is pulled in to 60 s from now, so neither the text nor the wait runs for hours.
  static int secondsLeft();
  // The cooldown starts now (a free-gold video was watched).
  static void startCooldown();
  // "00:00:%d" with the seconds as they are (00:00:42, 00:00:7).
  static std::string countdownText(int seconds);

  // The nodes this offer drives; any may be missing (its picture was not found).
  void bind(hx::Button* button, hx::Node* picture, hx::Label* countdown);
  // Shows the cooldown as it stands when the popup opens; true when a countdown runs and the
  // popup must tick it every second.
  bool begin();
  // One tick of the countdown, dt seconds; false once it has run out (the offer is usable again
  // when a video is ready) and the popup can stop ticking.
  bool tick(float dt);
  // The button takes touches exactly when a video is ready; its picture is grey when none is.
  void showAvailability();
  // A video was asked for: the button stays off until the video's answer or the next opening.
  void markRequested();

  int remaining() const { return remaining_; }

 private:
  void setPictureGrey(bool grey);

  hx::WeakRef<hx::Button> button_;
  hx::WeakRef<hx::Node> picture_;
  hx::WeakRef<hx::Label> countdown_;
  int remaining_ = 0;
};

}  // namespace hexpop
