#pragma once
// The free-gold window: 100 gold for watching a rewarded video, then a 60-second cooldown shared
// with the shop's video button. Any scene may open it:
//   if (auto win = AddGoldWin::create(18)) addChild(win, 20);
// The reward code says where it was opened: 18 the map's gold "+", 19 the lives popup's refill,
// 20 the buy-shots window, 21 the continue offer.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "frame/popup.h"
#include "shop/gold_video_offer.h"

namespace hexpop {

class AddGoldWin : public Popup {
 public:
  // The time the free-gold cooldown ends (seconds since 1970), 0 when none runs. Kept in memory
  // only: a restart clears it.
  static inline long delayTime = 0;
  // The gold one video pays (the host rains five coins of 20), shown in the window.
  static constexpr int kVideoGold = 100;

  static hx::Ref<AddGoldWin> create(int code);
  const char* kindName() const override { return "AddGoldWin"; }
  bool init(int code);

  void addGoldCallback(hx::Button* sender);
  void closeGoldWinCallback(hx::Button* sender);
  void updateAddTime(float dt);

  int getCode() const { return code; }
  hx::Button* getVideoBtn() const { return videoBtn.get(); }
  const GoldVideoOffer& offer() const { return offer_; }

 private:
  void onReward();
  void removeRewardListener();

  int code = 0;
  hx::WeakRef<hx::Button> videoBtn;
  hx::Ref<hx::EventListenerCustom> rewardListener;
  GoldVideoOffer offer_;
};

}  // namespace hexpop
