#pragma once
// What the host's rewards must have granted, worked out from the reward rules alone: each getReward
// is judged by the screen that was up when it arrived, the way the rules say its listener honours it.
// The profile is read only at the start of a run and at the end, to compare.
#include <array>
#include <map>

namespace hexpop::testing {

// The in-level screen as a reward finds it.
struct LevelView {
  int gameState = 0;
  bool continueOpen = false;  // the continue offer
  bool failOpen = false;      // the level-failed screen
  bool successOpen = false;   // the level-complete screen
};

struct ProfileTotals {
  int gold = 0;
  int lives = 0;
  std::array<int, 4> tools{};
  bool operator==(const ProfileTotals&) const = default;
};

class RewardTally {
 public:
  explicit RewardTally(const ProfileTotals& start) : expected_(start) {}

  // A getReward(code) about to be dispatched on the level screen v.
  void reward(int code, const LevelView& v) {
    ++fired_[code];
    bool honoured = false;
    if (code >= 16 && code <= 21) {
      expected_.gold += 5 * 20;  // the five coins, credited on arrival (or when their flight is torn down)
      honoured = true;
    } else if (code == 13) {
      // The continue offer's video: only while the offer stands over a lost level.
      honoured = v.gameState == kLost && v.continueOpen && !v.failOpen;
      if (honoured) extraShots_ += 5;
    } else if (code == 15) {
      // The cannon's video: during play, or in place of the offer's own video.
      honoured = !v.failOpen && (v.gameState == kFlying || v.gameState == kWaiting ||
                                 (v.gameState == kLost && v.continueOpen));
      if (honoured) extraShots_ += 5;
    } else if (code == 14) {
      // The level-complete screen's video raises its reward from 25 to 125, once, stored at once.
      honoured = v.successOpen && !videoGold_;
      if (honoured) {
        videoGold_ = true;
        expected_.gold += 100;
      }
    }
    // 11 (chest), 12 (lives popup), 26 (wheel) have their listeners on the map; 22..25 have none;
    // any other code is not one the game hands out.
    if (honoured) ++honoured_[code];
  }
  // The level was won: a life back and the screen's 25 gold, stored with the result.
  void won() {
    if (!won_) {
      expected_.lives = expected_.lives < 5 ? expected_.lives + 1 : 5;
      expected_.gold += 25;
    }
    won_ = true;
  }
  // The player's own spending in the level: boosters used from stock, boosters bought in the shop.
  void spent(const std::array<int, 4>& used, const std::array<int, 4>& bought) {
    static constexpr std::array<int, 4> kPrices = {200, 100, 100, 200};
    for (int k = 0; k < 4; ++k) {
      expected_.tools[k] += bought[k] - used[k];
      expected_.gold -= bought[k] * kPrices[k];
    }
  }
  // The player paid a continue offer with gold: 299 gold for 10 shots.
  void paidContinues(int n) {
    expected_.gold -= 299 * n;
    extraShots_ += 10 * n;
  }
  ProfileTotals expected() const { return expected_; }
  int extraShots() const { return extraShots_; }
  const std::map<int, int>& fired() const { return fired_; }
  const std::map<int, int>& honoured() const { return honoured_; }

 private:
  static constexpr int kFlying = 1, kWaiting = 2, kLost = 4;
  ProfileTotals expected_;
  int extraShots_ = 0;
  bool videoGold_ = false;
  bool won_ = false;
  std::map<int, int> fired_, honoured_;
};

}  // namespace hexpop::testing
