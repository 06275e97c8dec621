#pragma once
// The level map: one node per level on a scrolling picture, the path, the marker, the clouds and the
// head-up display with lives, gold, shop, rating, lucky wheel and back. It owns the lives countdown
// and opens the level entry popup, the lives popup and the message boxes; it is rebuilt from the
// profile every time it is entered.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/weak_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "frame/popup_holder.h"
#include "meta/map_arrival_queue.h"
#include "widgets/scene_routes.h"

namespace hx {
class Label;
class Sprite;
}  // namespace hx

namespace hexpop {

class LevelEntryPopup;
class LivesPopup;

class LevelChooseScene : public hx::Layer {
 public:
  static constexpr const char* kEntrySlot = "entry";
  static constexpr const char* kLivesSlot = "lives";
  static constexpr const char* kMessageSlot = "message";
  static constexpr const char* kAddGoldSlot = "addGold";
  static constexpr const char* kShopSlot = "shop";
  static constexpr const char* kSpinSlot = "spin";
  static constexpr const char* kLeaderSlot = "leader";
  // Head-up display tags.
  enum Tag { kLivesPlus = 1, kGoldPlus = 2, kBack = 3, kShop = 4, kRate = 22, kSpin = 90 };
  static constexpr float kArrowWait = 1.4f, kArrowMove = 1.5f;  // the marker's trip to a new level
  // Popups stand above everything of the map (its head-up display at 1, its drifting clouds); a
  // popup opened from another comes above it.
  static constexpr int kPopupZ = 30, kSpinZ = 32, kSecondPopupZ = 40;
  static constexpr float kRatePromptDelay = 1.0f;                 // the curtain has opened by then

  // A scene holding one LevelChooseScene built from the profile, its arrival queue started.
  static hx::Ref<hx::Scene> createScene(const MapArrival& arrival);

  LevelChooseScene();
  ~LevelChooseScene() override;
  const char* kindName() const override { return "LevelChooseScene"; }
  bool init(const MapArrival& arrival);

  // What opens on arrival, in order; each waits for the one before it to close.
  std::vector<MapArrivalQueue::Step> arrivalSteps(const MapArrival& arrival);
  const MapArrivalQueue& arrivalQueue() const { return arrival_; }

  void initLevelView();
  void addFuYun();
  void mapMove(hx::ScrollView* sender, hx::ScrollView::EventType type);
  // Lays the path, at most ten segments a frame, until it is complete.
  void update(float dt) override;
  void arrowTipsMove();
  void menuCallback(hx::Node* sender, hx::Button::TouchEventType type);

  // The level entry popup.
  void clickTollgateCallback(hx::Node* sender, hx::Button::TouchEventType type);
  void viewTollgateLayer();
  void enterTollgateCallback();
  void enterTollgate();
  void closeTollgateCallback();
  void closeMessageCallback(hx::Node* sender, hx::Button::TouchEventType type);

  // Lives.
  void updateAddLifeTime(float dt);
  void openLifeLayer();
  void addLifeByGold();
  void reFillLifeEffect();

  PopupHolder& popups() { return popups_; }
  LevelEntryPopup* tollgateLayer() const;
  LivesPopup* lifeLayer() const;
  hx::Button* nodeOfLevel(int level) const;
  int nodeCount() const { return int(nodes_.size()); }
  // The level-1 guide's hole, in world coordinates (valid when the guide was asked for).
  hx::Vec2 leaderHole() const { return leaderHole_; }

  int curTollgate = 0;
  std::vector<hx::Vec2> tollgatePosList;
  int pathIndex = 0;
  hx::ScrollView* mapScroll = nullptr;
  hx::Sprite* mapBgNode = nullptr;
  hx::Sprite* dotNode = nullptr;
  hx::Sprite* arrowSprite = nullptr;
  bool bArrowMoving = false;
  hx::Sprite* goldIcon = nullptr;
  hx::Label* goldLabel = nullptr;
  hx::Button* rateBtn = nullptr;
  hx::Button* spinBtn = nullptr;
  hx::Label* spinCountLabel = nullptr;
  int lifeTime = 0;
  hx::Sprite* lifeIcon = nullptr;
  hx::Label* lifeLabel = nullptr;
  hx::Label* lifeTimeLabel = nullptr;
  hx::WeakRef<hx::Node> hand;  // the chest's pointing hand, when one is shown

 private:
  void buildLivesFrame();
  void buildGoldFrame();
  void buildButtons();
  void addNodes(int unlocked, float visibleHeight);
  void openNewestLevel(int unlocked);
  void startBobbing();
  // Holds the drifting clouds and the marker's bob while a popup is over the map (see the .cpp);
  // true when it held or let go of something this time.
  bool holdSceneryUnderPopups();
  bool popupOver() const;
  void cullToView();
  void showLivesCount(int lives);
  void showGold(int gold);
  void showCountdown(int secondsLeft);
  void removeHand();
  bool touchesIgnored() const;
  hx::Button* hudButton(const std::string& image, int tag, hx::Node* parent, int z);

  // Starts the arrival queue and opens the curtain (once the layer is on its scene).
  void arrive(const MapArrival& arrival);
  hx::Node* openMapGuide();
  hx::Node* openArrivalEntry(int level);

  PopupHolder popups_;
  MapArrivalQueue arrival_;
  bool entryWhenMarkerArrives_ = false;
  bool entryOpened_ = false;  // an entry popup has been opened since the map was built
  hx::Button* livesPlus_ = nullptr;
  hx::Button* goldPlus_ = nullptr;
  hx::Node* cloudBand_ = nullptr;
  hx::WeakRef<hx::Node> drift_[2];  // the two clouds drifting across the map
  bool cloudsHeld_ = false;
  bool markerHeld_ = false;
  hx::Node* backdrop_ = nullptr;
  std::vector<hx::Node*> tiles_;  // bottom to top, in mapBgNode
  std::vector<hx::Button*> nodes_;  // index = level - 1; owned by the scroll content
  hx::Vec2 leaderHole_;
};

}  // namespace hexpop
