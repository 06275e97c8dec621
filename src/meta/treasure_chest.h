#pragma once
// The chest area of the level entry popup: a 400 x 400 box (anchored at its lower-left corner) with
// the chest idling on its left edge and, on it, the lock (levels below 6) or the video icon. From
// level 6 on it opens once per popup, by a rewarded video when one is ready (from unlocked level 7
// on) or directly, and gives two boosters for the next level started: the long aiming line and a
// drawn one. Below level 6 a touch only says from which level chests open.
#include "engine/core/event.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/weak_ref.h"

namespace hx {
class ArmatureDisplay;
class ParticleSystemQuad;
class Sprite;
}  // namespace hx

namespace hexpop {

class LevelChooseScene;

class TreasureChest : public hx::Node {
 public:
  static constexpr int kFirstOpenLevel = 6;   // levels below this show a locked chest
  static constexpr int kFirstVideoLevel = 7;  // the unlocked level from which opening costs a video
  static constexpr int kVideoCode = 11;

  const char* kindName() const override { return "TreasureChest"; }
  bool init(int level);
  void onEnter() override;

  // A chest that is not enabled ignores touches and openings (the popup ended its business).
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  int getLevel() const { return level_; }

  // Touch began (and moved) on the area: the chest takes part in every touch.
  bool baoxiangClickCallback(hx::Touch* touch, hx::Event* event);
  // Touch ended: opens the chest, asks for its video or shows the lock's message.
  void openBaoxiangCallback(hx::Touch* touch, hx::Event* event);
  // The opening: the "Open" animation, the star burst and the two rewards; once per popup.
  void openBoxEffect();

  // Whether a point (design units, world) lies on the chest as drawn now.
  bool hitsChest(hx::Vec2 world) const;
  // The centre of the chest as drawn now, in world coordinates.
  hx::Vec2 chestCentre() const;

  bool isOpened() const { return bBoxOpened; }
  bool isVideoRequested() const { return videoRequested_; }
  hx::ArmatureDisplay* getArmature() const { return boxArmature.get(); }
  hx::Sprite* getIcon() const { return boxIcon.get(); }
  hx::Node* getHand() const { return hand.get(); }

 private:
  // The popup the chest stands in (its rewards and burst go there), or null.
  hx::Node* popupLayer() const;
  void onOpenBox();
  void showLockMessage();

  // The map the popup stands on, or null.
  LevelChooseScene* map() const;
  // The chest's tutorial guides and hand go on the map, over the popup.
  void showGuide(double radius, hx::Vec2 hole, const char* textKey, hx::Vec2 textPos);
  void showClickBoxGuide();
  void showUseBoxRewardsGuide();
  void showHand();

  // Weak: the popup owns them, and a late video answer or delayed action must find them gone
  // rather than freed.
  hx::WeakRef<hx::ArmatureDisplay> boxArmature;
  hx::WeakRef<hx::Sprite> boxIcon;
  hx::WeakRef<hx::ParticleSystemQuad> boxParticle;
  hx::WeakRef<hx::Node> hand;
  hx::WeakRef<hx::Node> messageBox;
  bool bBoxOpened = false;
  bool videoRequested_ = false;
  bool opening_ = false;  // "openBox" heard; the opening follows 0.2 s later
  bool guidesShown_ = false;
  int level_ = 0;
  bool enabled_ = true;
};

}  // namespace hexpop
