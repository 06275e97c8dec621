#pragma once
// The in-game scene layer: the backgrounds, the play layer, and the popups that play opens.
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/weak_ref.h"
#include "frame/effect_targets.h"

namespace hexpop {

class GameManager;

class GameScene : public hx::Layer {
 public:
  // A new scene holding a GameScene of the current level; the scene stays empty when set-up fails.
  static hx::Ref<hx::Scene> createScene();
  static hx::Ref<GameScene> create();

  // Where the flying-coin and reward effects go. Shared with the map, which sets its own values.
  static inline hx::WeakRef<hx::Node>& stage = EffectTargets::stage;
  static inline hx::WeakRef<hx::Node>& topGoldIcon = EffectTargets::topGoldIcon;
  static inline hx::WeakRef<hx::Node>& topGoldText = EffectTargets::topGoldText;
  static inline float& goldIconScale = EffectTargets::goldIconScale;

  GameScene();
  ~GameScene() override;
  const char* kindName() const override { return "GameScene"; }

  // Clouds, music, backgrounds, the play layer, the level-start report; false when the level's
  // background picture is missing.
  bool init();

  // Level complete: a life back, the level-complete screen, the finishLevel report.
  void viewSuccessLayer(int oldStar, int newStar);
  // Out of shots: the continue offer.
  void viewContinueLayer();
  // Level failed: its sound, the level-failed screen, the failLevel report.
  void viewFailLayer();
  // The tool shop, opened from play with from = 2.
  void viewShopLayer(int from);
  // The free-gold window (20 from the buy-shots window, 21 from the continue offer).
  void showAddGoldWin(int from);
  // The buy-shots window of the cannon's buy button.
  void showBuyBubbleWin();

  // Children the scene adds; the scene graph owns them.
  hx::Node* successLayer = nullptr;
  hx::Node* continueLayer = nullptr;
  GameManager* gameManager = nullptr;
  hx::Node* failLayer = nullptr;
  hx::Node* shopLayer = nullptr;
  hx::Node* addGoldWin = nullptr;
  hx::Node* buyBubbleWin = nullptr;
};

}  // namespace hexpop
