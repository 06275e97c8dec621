#pragma once
// The lives rules: at most five, one back for every 900 s of real time since the stored reference
// time (also while the game is closed), a life spent on every level started, a full refill for 100
// gold or a video. The reference and the count live in the profile; this class only does the sums,
// always from the clock, so a stalled or slow frame never bends the countdown.
namespace hexpop {

class GlobalParameter;

class Lives {
 public:
  static constexpr int kMax = 5;
  static constexpr int kRefillSeconds = 900;
  static constexpr int kShortcutSeconds = 4500;  // this long away fills every life at once
  static constexpr int kRefillPrice = 100;
  static constexpr int kVideoCode = 12;

  explicit Lives(GlobalParameter* profile) : profile_(profile) {}

  int count() const;
  bool full() const { return count() >= kMax; }

  // Pays out every whole interval since the reference time and returns the seconds left until the
  // next life (1..900), or 0 when the lives are full. A reference in the future (the clock was set
  // back) is moved to now and takes no life away. The map runs this on entry and every second.
  int settle(long now);

  // Spends the life for starting a level; false (nothing spent) without lives. Starting from full
  // lives starts the countdown at now.
  bool spendForLevel(long now);

  // Buys a full refill; false (nothing spent) with less than the price in gold.
  bool refillForGold();
  // Fills the lives to the maximum (the video's reward).
  void refill();

 private:
  GlobalParameter* profile_;
};

}  // namespace hexpop
