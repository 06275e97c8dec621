/*
 * Builds two sections of a dump as nested values: "game" from the current GameManager and the
 * player's profile, "flow" from SceneFlow. registerGameDump hands both builder functions to the
 * registry. gameSection writes the plain counters itself, and has cellsOf add the board and
 * addCannon the balls and the aiming line. Parts that come and go, such as the flying ball or the
 * guide, are set to null first and filled in only when present, so their keys are always there.
 */
#include "app/game_dump.h"

#include <cmath>
#include <string>

#include "app/dump_registry.h"
#include "board/bubble.h"
#include "frame/global_parameter.h"
#include "play/cannon.h"
#include "play/game_manager.h"
#include "widgets/game_leader_layer.h"
#include "widgets/scene_routes.h"

namespace hexpop {
namespace {

// Float positions, three decimals, so dumps stay stable.
double tidy(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  // A small negative such as -0.0004 rounds to -0.0, which equals 0, so plain 0.0 is returned and
  // the sign cannot differ between dumps.
  return r == 0 ? 0.0 : r;
}

hx::Value point(hx::Vec2 p) { return hx::ValueVector{hx::Value(tidy(p.x)), hx::Value(tidy(p.y))}; }

hx::Value cellsOf(const GameManager& gm) {
  hx::ValueMap cells;
  for (const auto& [row, columns] : gm.state().bubbleMap) {
    for (const auto& [column, ball] : columns) {
      // A slot in the map can hold no ball; skipping it means that every key in the result stands
      // for a real ball.
      if (!ball) continue;
      hx::ValueMap c;
      c["kind"] = int(ball->getBubbleColor());
      c["pet"] = ball->getBChongwu();
      c["changer"] = ball->getBChange();
      c["pirate"] = ball->getBHaiDao();
      c["addShots"] = ball->getBAdd();
      cells[std::to_string(row) + "," + std::to_string(column)] = std::move(c);
    }
  }
  return cells;
}

void addCannon(const GameManager& gm, hx::ValueMap& out) {
  // All four keys are set even without a cannon: the kinds stay null and the two lists stay empty.
  out["readyKind"] = hx::Value();
  out["waitingKind"] = hx::Value();
  hx::ValueVector dots, path;
  if (const Cannon* cannon = gm.state().cannon) {
    if (cannon->readyBubble) out["readyKind"] = int(cannon->getReadyBubbleColor());
    if (cannon->waitBubble) out["waitingKind"] = int(cannon->waitBubble->getBubbleColor());
    // Dots and corners are stored in aimNode's own coordinates, hence the conversion. A hidden
    // aimNode gives two empty lists; a single hidden dot is left out.
    if (cannon->aimNode && cannon->aimNode->isVisible()) {
      for (const hx::Ref<hx::Sprite>& dot : cannon->aimPts)
        if (dot && dot->isVisible()) dots.push_back(point(cannon->aimNode->convertToWorldSpace(dot->getPosition())));
      for (hx::Vec2 corner : cannon->aimPath) path.push_back(point(cannon->aimNode->convertToWorldSpace(corner)));
    }
  }
  out["aimDots"] = std::move(dots);
  out["aimPath"] = std::move(path);
}

hx::Value gameSection() {
  const GameManager* gm = GameManager::getInstance();
  if (!gm) return hx::Value();
  hx::ValueMap out;
  out["gameState"] = gm->getGameState();
  out["level"] = gm->state().tollgateConfig.level;
  out["scrollRow"] = gm->state().scrollRow;
  out["shotsLeft"] = gm->state().bubbleNum;
  out["longLine"] = gm->getBLong();
  out["score"] = gm->state().score;
  out["combo"] = gm->state().combo;
  out["petsFreed"] = gm->state().saveChongWuNum;
  out["petsRequired"] = gm->state().tollgateConfig.iCount;
  hx::ValueVector colours;
  for (int c : gm->state().colorList) colours.push_back(c);
  out["colorList"] = std::move(colours);
  out["cells"] = cellsOf(*gm);
  addCannon(*gm, out);

  // The flying ball is only looked at while one flies: after the landing it may already be gone.
  out["flying"] = hx::Value();
  if (gm->getGameState() == GameManager::kStateFlying && gm->state().flyBubble && gm->state().bubbleBackground) {
    hx::ValueMap f;
    // The ball's position is relative to bubbleBackground, so that node converts it. flyDir is a
    // direction and is only rounded.
    const hx::Vec2 at = gm->state().bubbleBackground->convertToWorldSpace(gm->state().flyBubble->getPosition());
    f["x"] = tidy(at.x);
    f["y"] = tidy(at.y);
    f["dx"] = tidy(gm->state().flyDir.x);
    f["dy"] = tidy(gm->state().flyDir.y);
    out["flying"] = std::move(f);
  }

  // The tutorial guide play remembers, and the pointing hand over the free booster.
  out["guide"] = hx::Value();
  // The cast gives null both for no layer and for a layer of another type, and the guide then
  // stays null.
  if (const auto* guide = dynamic_cast<const GameLeaderLayer*>(gm->state().leaderLayer.get())) {
    hx::ValueMap g;
    g["key"] = guide->getTextKey();
    g["radius"] = tidy(guide->getHoleRadius());
    g["x"] = tidy(guide->getHolePos().x);
    g["y"] = tidy(guide->getHolePos().y);
    out["guide"] = std::move(g);
  }
  out["hand"] = bool(gm->state().hand);

  const GlobalParameter* profile = GlobalParameter::getInstance();
  hx::ValueMap p;
  p["gold"] = profile->getTotalGoldNum();
  p["stars"] = profile->getTollgateStar(gm->state().tollgateConfig.level);
  p["bestScore"] = profile->getBestScore(gm->state().tollgateConfig.level);
  p["unlockedLevel"] = profile->getUnLockLevel();
  out["profile"] = std::move(p);
  return out;
}

}  // namespace

// What the scene flow carries between screens: the level the map or the next level starts from.
static hx::Value flowSection() {
  // Has no null case, unlike gameSection: it gives a map outside a level too.
  hx::ValueMap out;
  out["currentLevel"] = SceneFlow::currentLevel();
  return out;
}

void registerGameDump() {
  DumpRegistry::add("game", gameSection);
  DumpRegistry::add("flow", flowSection);
}

}  // namespace hexpop
