/*
 * Runs the countdown that keeps the video button off after a free-gold video. The end time lives
 * in the static AddGoldWin::delayTime, so each offer object reads the same cooldown, while
 * remaining_ is one object's own count. bind comes first, then begin reads the clock once; while
 * it returns true the popup calls tick, which lowers remaining_ by dt without looking at the clock
 * again.
 */
#include "shop/gold_video_offer.h"

#include <cmath>

#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "shop/add_gold_win.h"

namespace hexpop {

int GoldVideoOffer::secondsLeft() {
  const long now = GlobalParameter::getTime();
  // With now at 1000 and an end of 5000, the end becomes 1060 and the result is 60. The new end is
  // stored, so later reads count down from it.
  if (AddGoldWin::delayTime - now > kCooldownSeconds) AddGoldWin::delayTime = now + kCooldownSeconds;
  const long left = AddGoldWin::delayTime - now;
  return left > 0 ? int(left) : 0;
}

void GoldVideoOffer::startCooldown() { AddGoldWin::delayTime = GlobalParameter::getTime() + kCooldownSeconds; }

std::string GoldVideoOffer::countdownText(int seconds) { return "00:00:" + std::to_string(seconds); }

void GoldVideoOffer::bind(hx::Button* button, hx::Node* picture, hx::Label* countdown) {
  button_ = button;
  picture_ = picture;
  countdown_ = countdown;
}

bool GoldVideoOffer::begin() {
  remaining_ = secondsLeft();
  if (remaining_ < 1) {
    if (hx::Label* label = countdown_.get()) label->setVisible(false);
    showAvailability();
    return false;
  }
  if (hx::Button* button = button_.get()) button->setEnabled(false);
  if (hx::Node* picture = picture_.get()) picture->setVisible(false);
  if (hx::Label* label = countdown_.get()) {
    label->setVisible(true);
    label->setString(countdownText(remaining_));
  }
  return true;
}

bool GoldVideoOffer::tick(float dt) {
  // Rounded, not cut: a one-second timer fires after 1.0000001 s of frames, which cut off would
  // skip a second now and then.
  remaining_ = int(std::lround(double(remaining_) - double(dt)));
  // A late tick can overshoot: 2 left and a dt of 3.2 round to -1, which is set to 0 so
  // remaining() is not negative.
  if (remaining_ < 1) {
    remaining_ = 0;
    if (hx::Label* label = countdown_.get()) label->setVisible(false);
    if (hx::Node* picture = picture_.get()) picture->setVisible(true);
    showAvailability();
    return false;
  }
  if (hx::Label* label = countdown_.get()) label->setString(countdownText(remaining_));
  return true;
}

void GoldVideoOffer::showAvailability() {
  const bool ready = GameHelper::getInstance()->isEnableShowAD();
  if (hx::Button* button = button_.get()) button->setEnabled(ready);
  setPictureGrey(!ready);
}

void GoldVideoOffer::markRequested() {
  if (hx::Button* button = button_.get()) button->setEnabled(false);
  setPictureGrey(true);
}

void GoldVideoOffer::setPictureGrey(bool grey) {
  if (hx::Node* picture = picture_.get()) picture->setColor(grey ? hx::Color3B::GRAY : hx::Color3B::WHITE);
}

}  // namespace hexpop
