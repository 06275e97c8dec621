#pragma once
// The daily gift: on the first map arrival of a local calendar day, a few gold for coming back.
// The popup decides by itself whether it is due (the profile key "dailyGiftDay" holds the day of
// the last gift taken, as yyyymmdd); the map's arrival queue only asks. Collecting credits the gold
// and marks the day in one profile transaction, then closes the popup.
#include <functional>

#include "frame/popup.h"
#include "frame/popup_holder.h"

namespace hexpop {

class DailyGiftPopup : public Popup {
 public:
  static constexpr int kGold = 30;
  static constexpr int kCollectTag = 1;
  static constexpr const char* kDayKey = "dailyGiftDay";

  struct Handlers {
    // After the gold is credited and the day stored.
    std::function<void()> collected;
  };

  // The local calendar day of t (seconds since 1970) as yyyymmdd.
  static int dayOf(long t);
  // True when no gift has been taken on the day of now.
  static bool dueOn(long now);

  // Opens the gift in holder (slot "dailyGift", z 20) when it is due on the day of now; else null.
  static DailyGiftPopup* openIfDue(PopupHolder& holder, long now, Handlers handlers = {});

  const char* kindName() const override { return "DailyGiftPopup"; }
  bool init(long now, Handlers handlers);

 private:
  void collect();

  int day_ = 0;
  Handlers handlers_;
};

}  // namespace hexpop
