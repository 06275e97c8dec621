#pragma once
// The in-game scene layer: the backgrounds, the play layer, and the popups that play opens.
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/weak_ref.h"
#include "frame/effect_targets.h"
#include "frame/popup_holder.h"

namespace hexpop {

struct LevelResult;

class GameManager;

class GameScene : public hx::Layer {
 public:
  // A new scene holding a GameScene of level; the scene stays empty when set-up fails.
  static hx::Ref<hx::Scene> createScene(int level);
  static hx::Ref<GameScene> create(int level);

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
  bool init(int level);

  // Level complete: a life back, the level-complete screen, the finishLevel report.
  void viewSuccessLayer(const LevelResult& result, int oldStar);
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

  // The popups open over the level, by slot (the scene graph owns them; these are weak).
  static constexpr const char* kSuccessSlot = "success";
  static constexpr const char* kContinueSlot = "continue";
  static constexpr const char* kFailSlot = "fail";
  static constexpr const char* kShopSlot = "shop";
  static constexpr const char* kAddGoldSlot = "addGold";
  static constexpr const char* kBuyBubbleSlot = "buyBubble";
  PopupHolder& popups() { return popups_; }
  GameManager* getGameManager() const { return gameManager.get(); }

  // How the level ended. It ends once: the first of a win, a loss and a confirmed leave holds, and
  // the others find it taken (nothing opens, charges or reports after it).
  enum class LevelEnd { None, Won, Lost, Left };
  // True when the level now ends this way (or already had); false when it ended another way.
  bool endLevel(LevelEnd how);
  LevelEnd levelEnd() const { return levelEnd_; }

 private:
  hx::WeakRef<GameManager> gameManager;
  // Whether the level takes a continue or bought shots (code as in "gameContinue") now.
  bool levelAccepts(int code) const;

  LevelEnd levelEnd_ = LevelEnd::None;
  PopupHolder popups_{this};
  int level_ = 0;  // the level this scene plays (what its popups are told)
  hx::Ref<hx::Texture> backdrop_;  // the level's sky, for a wide window's side bars
};

}  // namespace hexpop
