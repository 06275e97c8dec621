// The special kinds in play: the areas of the bomb, the water dragon and the lightning ball with
// their sounds and bursts, the colour bubble's groups, the rocket's burn frame by frame, the
// neighbour tests of a landed shot and the game-over ball. What each area reaches is worked out by
// board/special_rules.h; this file applies it to the balls and plays the effects.
#include <algorithm>
#include <string>

#include "board/bubble.h"
#include "board/special_rules.h"
#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/gfx/particle_system.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/my_sound_manager.h"
#include "frame/visible_rect.h"
#include "play/game_manager.h"
#include "play/game_scene.h"

namespace hexpop {

namespace {

constexpr const char* kTag = "play";
constexpr float kFailScreenDelay = 1.0f;  // the game-over burst plays before the failed screen
const hx::Vec2 kOverBurstOffset(0, 200);

board::KindAt kindsOf(const GameManager& gm) {
  return [&gm](int row, int column) {
    Bubble* b = gm.getBubbleByIndex(row, column);
    return b ? int(b->getBubbleColor()) : board::kEmpty;
  };
}

board::RemoveIndexAt wavesOf(const GameManager& gm) {
  return [&gm](int row, int column) {
    Bubble* b = gm.getBubbleByIndex(row, column);
    return b ? b->getRemoveIndex() : 0;
  };
}

// How each special kind goes off on screen.
struct GoOffLook {
  const char* sound;
  const char* prefix;
  int lastFrame;
  unsigned repeats;
};
const GoOffLook* lookOf(int kind) {
  static const GoOffLook bomb{"sound/bomb.ogg", "baozha", 11, 1};
  static const GoOffLook dragon{"sound/bingshuang.ogg", "shuilong", 7, 1};
  static const GoOffLook lightning{"sound/shandian.ogg", "lighting", 3, 4};
  switch (kind) {
    case BC_BOMB:
      return &bomb;
    case BC_SKASA:
      return &dragon;
    case BC_LIGHTING:
      return &lightning;
    default:
      return nullptr;
  }
}

}  // namespace

// Hands what the areas did to the balls: their raised waves, the clear's last wave, and each
// special's sound and burst in the order they went off.
static void applyAreas(GameManager& gm, const board::SpecialAreas& areas) {
  for (const RowCol& r : areas.raises())
    if (Bubble* b = gm.getBubbleByIndex(r.row, r.column)) b->setRemoveIndex(r.level);
  if (areas.maxLevel() > gm.getClearBubbleMaxIndex()) gm.setClearBubbleMaxIndex(areas.maxLevel());

  for (const board::SpecialGoOff& g : areas.goneOff()) {
    const GoOffLook* look = lookOf(g.kind);
    if (!look) continue;
    MySoundManager::playSoundEffect(look->sound);
    if (!gm.state().bubbleBackground) continue;
    Bubble* ball = gm.getBubbleByIndex(g.row, g.column);
    const hx::Vec2 at = ball ? ball->getPosition() : board::cellPosition(g.row, g.column, gm.state().boardTop);
    hx::Ref<hx::Sprite> effect = hx::Sprite::create();
    switch (g.kind) {
      case BC_BOMB:
        effect->setScale(3);
        effect->setPosition(at);
        break;
      case BC_SKASA:
        effect->setScale(2);
        effect->setScaleX(1.5f);
        effect->setAnchorPoint({0.5f, 0.0f});
        effect->setPosition(at + hx::Vec2(0, 70));
        break;
      default:  // the lightning runs across the whole screen along its row
        effect->setScale(2);
        effect->setPosition(gm.state().bubbleBackground->convertToNodeSpace(VisibleRect::center()).x, at.y);
        break;
    }
    gm.state().bubbleBackground->addChild(effect, 100);
    hx::Ref<hx::Animate> anim = GameCommonUtils::getAnimationByImage("play/XuLieZhen.plist", look->prefix, 1,
                                                                     look->lastFrame, 0.1f, look->repeats);
    if (anim) {
      effect->runAction(hx::Sequence::create({anim.get(), hx::RemoveSelf::create().get()}));
    } else {
      hx::logWarn(kTag, std::string("special burst: play/XuLieZhen.plist has no frames \"") + look->prefix + "\"");
      effect->removeFromParent();
    }
  }
}

bool GameManager::findCollideClearBubble(Bubble* ball, std::vector<RowCol>& list,
                                         std::set<std::pair<int, int>>* wentOff) {
  if (!ball || !board::hasArea(int(ball->getBubbleColor()))) return false;
  board::SpecialAreas areas(kindsOf(*this), wavesOf(*this));
  areas.collideArea(int(ball->getBubbleColor()), ball->getRowIndex(), ball->getColumnIndex(), ball->getRemoveIndex(),
                    list);
  applyAreas(*this, areas);
  if (wentOff)
    for (const board::SpecialGoOff& g : areas.goneOff()) wentOff->insert({g.row, g.column});
  return true;
}

void GameManager::GetBomClearBubble(int row, int column, int level, std::vector<RowCol>& list) {
  board::SpecialAreas areas(kindsOf(*this), wavesOf(*this));
  areas.bombArea(row, column, level, list);
  applyAreas(*this, areas);
}

void GameManager::GetSkasaClearBubble(int row, int column, int level, std::vector<RowCol>& list) {
  board::SpecialAreas areas(kindsOf(*this), wavesOf(*this));
  areas.dragonArea(row, column, level, list);
  applyAreas(*this, areas);
}

void GameManager::GetLightingClearBubble(int row, int column, int level, std::vector<RowCol>& list) {
  board::SpecialAreas areas(kindsOf(*this), wavesOf(*this));
  areas.lightningArea(row, column, level, list);
  applyAreas(*this, areas);
}

std::vector<RowCol> GameManager::findMoreColorBubble(Bubble* ball) {
  std::vector<RowCol> list;
  if (!ball) return list;
  // findSameBubble sets each group's waves, so the groups burst outwards from the colour bubble.
  for (int kind : board::touchingKinds(kindsOf(*this), ball->getRowIndex(), ball->getColumnIndex())) {
    std::vector<RowCol> group = findSameBubble(ball, kind);
    list.insert(list.end(), group.begin(), group.end());
  }
  return list;
}

void GameManager::rocketCollision(hx::Vec2 p) {
  board::RocketState state{rocketStopRow, rocketRow, rocketBurnNum};
  board::SpecialAreas areas(kindsOf(*this), wavesOf(*this));
  const board::RocketFrame frame = board::rocketFrame(state, p, boardTop, areas);
  rocketStopRow = state.stopRow;
  rocketRow = state.row;
  rocketBurnNum = state.burnNum;

  if (!frame.burn.empty()) {
    // The rocket closes its own shot when it finishes: an area it sets off must not leave a last
    // wave behind that would close the shot a second time.
    const int maxIndexBefore = clearBubbleMaxIndex;
    applyAreas(*this, areas);
    clearBubbleMaxIndex = maxIndexBefore;
    int counter = 0;
    for (const RowCol& e : frame.burn) clearBubble(e.row, e.column, counter, false);
  }
  if (!frame.finish) return;

  unscheduleUpdate();
  addGetScoreEffect(rocketBurnNum, 0);
  // What it burnt may still be bursting (the waves of the areas it set off, a pet among them): the
  // shot closes with the last of them, as every clear does, so the after-shot check sees the pets.
  int lastWave = -1;
  if (bubbleBackground)
    for (hx::Node* child : bubbleBackground->getChildren())
      if (auto* b = dynamic_cast<Bubble*>(child); b && b != flyBubble && b->removalPending())
        lastWave = std::max(lastWave, b->getRemoveIndex());
  if (Bubble* rocket = flyBubble) {
    rocket->setScore(0);
    rocket->removeBubbleAction();
  }
  flyBubble = nullptr;
  flyDir = {0, 0};
  rocketStopRow = -1;
  rocketRow = -1;
  rocketBurnNum = 0;
  if (lastWave >= 0) {
    clearBubbleMaxIndex = lastWave;  // clearFinish closes the shot with the fall check
    return;
  }
  std::vector<RowCol> falling = checkFallBubble();
  FallBubble(falling);
  addGetScoreEffect(0, int(falling.size()));
  BubbleFixed();
  if (gameState != kStateLost) refreshAllColor();
}

bool GameManager::bTouchColor(int kind) {
  if (!flyBubble || flyBubble->getRowIndex() < 0) return false;
  return board::touchesKind(kindsOf(*this), flyBubble->getRowIndex(), flyBubble->getColumnIndex(), kind);
}

bool GameManager::bTouchColorRange(int low, int high, Bubble*& found) {
  found = nullptr;
  if (!flyBubble || flyBubble->getRowIndex() < 0) return false;
  const int row = flyBubble->getRowIndex(), column = flyBubble->getColumnIndex();
  auto cell = board::firstTouchingInRange(kindsOf(*this), row, column, low, high);
  if (!cell) return false;
  found = getBubbleByIndex(cell->row, cell->column);
  return true;
}

void GameManager::OnTouchOver() {
  // A level ends once: lost already, or won with its celebration under way.
  if (gameState == kStateLost || bGoalReached) return;
  auto* scene = dynamic_cast<GameScene*>(getParent());
  if (scene && !scene->endLevel(GameScene::LevelEnd::Lost)) return;  // left already
  gameState = kStateLost;
  if (hx::Node* parent = getParent()) {
    if (hx::Ref<hx::ParticleSystemQuad> burst = hx::ParticleSystemQuad::create("bubble/over.plist")) {
      burst->setAutoRemoveOnFinish(true);
      burst->setPosition(parent->convertToNodeSpace(VisibleRect::center() + kOverBurstOffset));
      parent->addChild(burst, 1);
    } else {
      hx::logWarn(kTag, "OnTouchOver: bubble/over.plist cannot be loaded; the level is lost without its burst");
    }
  }
  // The level is over at once; no continue is offered.
  scheduleOnce(
      [this](float) {
        if (auto* scene = dynamic_cast<GameScene*>(getParent())) scene->viewFailLayer();
      },
      kFailScreenDelay, "viewFailLayer");
}

}  // namespace hexpop
