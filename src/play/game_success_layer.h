#pragma once
// The level-complete screen over the won level: level number, score, best score, the stars flying
// in one by one, and a gold reward (25, or 125 after a rewarded video): the 25 are stored with the
// level's result, the video's 100 when the host reports it; the coin on the way out only shows it.
// Next level preselects the following level there; close leaves with none.
#include <array>
#include <functional>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/weak_ref.h"
#include "engine/gfx/label.h"
#include "engine/ui/button.h"
#include "frame/popup.h"

namespace hexpop {

// What the level-complete screen shows: the level won, its score and its stars.
struct LevelResult {
  int level = 0;
  int score = 0;
  int stars = 0;
};

class GameSuccessLayer : public Popup {
 public:
  static constexpr int kCloseTag = 1, kNextTag = 3;
  static constexpr int kBaseReward = 25, kVideoReward = 125;
  static constexpr int kLastLevel = 400;

  // What the screen asks of the level it sits on.
  struct Handlers {
    // A coin flying from the screen point from to the gold counter, adding gold as it lands; the
    // screen passes 0, its reward being stored already. Unset: no coin.
    std::function<void(hx::Vec2 from, int gold)> payGold;
  };

  static hx::Ref<GameSuccessLayer> create(const LevelResult& result, Handlers handlers = {});
  // Its input, as the scene gave it.
  const LevelResult& result() const { return result_; }
  const char* kindName() const override { return "GameSuccessLayer"; }
  bool init(const LevelResult& result, Handlers handlers);

  // The gold reward and the video button that raises it (the stars play no part in it).
  void showStarReward(int oldStar, int newStar);
  // The stars fly in from above, one every 0.5 s, each with its sound.
  void addStarEffect();
  // The interstitial (when due) and the curtain, then the map.
  void delayToNext();
  // The map, with the lucky wheel on it when the wheel rule says so.
  void backChooseLevel();

  int getStarNum() const { return starNum; }
  int getRewardGold() const { return rewardGold; }
  // Its output once a button was pressed: the level the map opens with (0: none).
  int getTargetLevel() const { return targetLevel; }
  bool getVideoTried() const { return bVideoTried; }
  hx::Button* getNextButton() const { return nextBtn.get(); }
  hx::Button* getVideoButton() const { return videoBtn.get(); }
  hx::Label* getRewardLabel() const { return rewardLabel.get(); }
  const std::array<hx::Vec2, 3>& getStarPositions() const { return starPositions; }

 private:
  void menuCallback(hx::Button* sender);
  void getRewardGoldVideo();
  void onRewardVideo();

  int starNum = 0;
  std::array<hx::Vec2, 3> starPositions{};
  hx::WeakRef<hx::Button> nextBtn;
  hx::WeakRef<hx::Button> videoBtn;
  hx::WeakRef<hx::Label> rewardLabel;
  int rewardGold = 0;
  bool bVideoTried = false;
  bool bVideoRewarded = false;
  LevelResult result_;
  Handlers handlers_;
  int targetLevel = 0;   // the level the map opens with (0: none)
};

}  // namespace hexpop
