// What a landing takes off the board: the same-colour group and the areas it sets off, cleared in
// waves, then every ball that no longer hangs from row 0. Also the score, the combo, the praise, the
// shake around the landing point, coins, and the close of each shot. The board logic itself lives in
// board/match_rules.h and board/clear_rules.h; this file turns its answers into nodes and actions.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "board/bubble.h"
#include "board/clear_rules.h"
#include "board/match_rules.h"
#include "board/special_rules.h"
#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/core/weak_ref.h"
#include "engine/gfx/label.h"
#include "engine/gfx/label_atlas.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/global_parameter.h"
#include "frame/my_sound_manager.h"
#include "frame/visible_rect.h"
#include "play/cannon.h"
#include "play/game_manager.h"

namespace hexpop {

namespace {

constexpr const char* kTag = "play";

// The kind in a cell, for the board rules.
auto kindsOf(const GameManager& gm) {
  return [&gm](int row, int column) {
    Bubble* b = gm.getBubbleByIndex(row, column);
    return b ? int(b->getBubbleColor()) : board::kEmpty;
  };
}

// A board ball's point in the space of `into` (the play layer or the scene layer).
hx::Vec2 ballPointIn(const Bubble* ball, const hx::Node* into) {
  hx::Vec2 world = ball->getParent() ? ball->getParent()->convertToWorldSpace(ball->getPosition())
                                     : ball->getPosition();
  return into->convertToNodeSpace(world);
}

void showNumber(hx::Label* label, int value) {
  if (label) label->setString(std::to_string(value));
}

}  // namespace

// --- matching ----------------------------------------------------------------------------------------

bool GameManager::execClearBubble(Bubble* shot) {
  if (!shot) return false;
  // The specials whose areas are in the clear already. A bomb shot's area names only specials that
  // went off in it; the colour bubble's groups name touching specials that have not gone off.
  std::set<std::pair<int, int>> wentOff;
  std::vector<RowCol> list;
  if (int(shot->getBubbleColor()) == BC_BOMB)
    findCollideClearBubble(shot, list, &wentOff);
  else
    list = findClearBubble(shot);
  auto waiting = [&](const RowCol& e) {
    Bubble* b = getBubbleByIndex(e.row, e.column);
    return b && board::hasArea(int(b->getBubbleColor())) && !wentOff.count({e.row, e.column});
  };
  // A touching bomb, water dragon or lightning ball goes off even when the shot matches nothing.
  std::vector<RowCol> around;
  GetAround(shot->getRowIndex(), shot->getColumnIndex(), around, 0);
  for (const RowCol& n : around) {
    // A special goes off once per shot. A new area passes by what the clear holds, as a chained one
    // does, except the specials still waiting to go off: reached, they go off too.
    if (wentOff.count({n.row, n.column})) continue;
    Bubble* b = getBubbleByIndex(n.row, n.column);
    if (!b || !board::hasArea(int(b->getBubbleColor()))) continue;
    std::vector<RowCol> area;
    for (const RowCol& e : list)
      if (!waiting(e)) area.push_back(e);
    if (findCollideClearBubble(b, area, &wentOff)) board::appendNewCells(list, area);
  }
  if (list.empty()) {
    combo = 0;
    return false;
  }
  ++combo;
  addComboEffect();
  addGetScoreEffect(int(list.size()), 0);
  // The clear closes when its last wave bursts: the highest wave among the balls it removes, not a
  // wave some look on the way raised.
  clearBubbleMaxIndex = -1;
  for (const RowCol& e : list)
    if (Bubble* b = getBubbleByIndex(e.row, e.column)) clearBubbleMaxIndex = std::max(clearBubbleMaxIndex, b->getRemoveIndex());
  int pirateCount = 0;
  for (const RowCol& e : list) clearBubble(e.row, e.column, pirateCount, true);
  // Every entry counts, also cells named twice or already empty: the areas are scored as drawn.
  score += board::pointsPerBall(combo) * int(list.size());
  showNumber(scoreLabel, score);
  return true;
}

std::vector<RowCol> GameManager::findClearBubble(Bubble* ball) {
  std::vector<RowCol> list;
  if (!ball) return list;
  switch (int(ball->getBubbleColor())) {
    case BC_BOMB:
      findCollideClearBubble(ball, list);
      return list;
    case BC_MORE_COLOR:
      return findMoreColorBubble(ball);
    case BC_NONE:
      return list;
    default: {
      // A group too small to clear must not leave its rings as the wave that closes the clear: none of
      // its balls bursts, so a clear set off by a touching special would never close.
      const int maxIndexBefore = clearBubbleMaxIndex;
      const std::vector<RowCol> group = findSameBubble(ball, int(ball->getBubbleColor()));
      list = board::clearedGroup(group);
      if (list.empty()) {
        clearBubbleMaxIndex = maxIndexBefore;
        // Nor may its balls keep the waves they were given, or they would burst late in a later clear.
        for (size_t i = 1; i < group.size(); ++i)
          if (Bubble* b = getBubbleByIndex(group[i].row, group[i].column)) b->resetRemoveIndex();
      }
      return list;
    }
  }
}

std::vector<RowCol> GameManager::findSameBubble(Bubble* ball, int kind) {
  if (!ball) return {};
  RowCol start{ball->getRowIndex(), ball->getColumnIndex(), ball->getRemoveIndex()};
  std::vector<RowCol> group = board::findSameGroup(kindsOf(*this), start, kind);
  // The ring a ball was reached in is its removal wave; the highest wave ends the clear.
  for (size_t i = 1; i < group.size(); ++i) {
    if (Bubble* b = getBubbleByIndex(group[i].row, group[i].column)) b->setRemoveIndex(group[i].level);
    if (clearBubbleMaxIndex < group[i].level) clearBubbleMaxIndex = group[i].level;
  }
  return group;
}

// --- clearing one cell ---------------------------------------------------------------------------

void GameManager::clearBubble(int row, int column, int& pirateCount, bool withIce) {
  Bubble* ball = getBubbleByIndex(row, column);
  if (!ball) return;  // empty, or cleared earlier in the same list
  const int kind = int(ball->getBubbleColor());

  for (const RowCol& n : board::iceToThaw(kindsOf(*this), row, column, kind, withIce)) {
    Bubble* ice = getBubbleByIndex(n.row, n.column);
    if (!ice) continue;
    if (bubbleBackground) {
      hx::Ref<hx::Sprite> crack = hx::Sprite::create();
      crack->setPosition(ice->getPosition());
      crack->setScale(1.5f);
      bubbleBackground->addChild(crack, 100);
      hx::Ref<hx::Animate> anim = GameCommonUtils::getAnimationByImage("play/XuLieZhen.plist", "ice", 1, 6, 0.1f, 1);
      if (anim)
        crack->runAction(hx::Sequence::create({anim.get(), hx::RemoveSelf::create().get()}));
      else
        crack->removeFromParent();
    }
    MySoundManager::playSoundEffect("sound/posui.ogg");
    ice->setBubbleColor(BUBBLE_COLOR(kind));
  }

  // Where the shots a marker takes or gives fly: beside the cannon's counter.
  auto toCounter = [this] {
    return cannon ? convertToNodeSpace(cannon->getCannonMaxHeightPt()) + hx::Vec2(150, -50)
                  : VisibleRect::bottom() + hx::Vec2(150, 200);
  };
  if (ball->getBHaiDao()) {
    bubbleNum = board::shotsAfterPirate(bubbleNum);
    lastBubbleNum = bubbleNum;
    if (cannon) cannon->setbubbleNum(bubbleNum);
    if (hx::Ref<hx::Sprite> pirate = hx::Sprite::create("bubble/bubble_haidao1.png")) {
      pirate->setPosition(ballPointIn(ball, this));
      pirate->setScale(2);
      addChild(pirate);
      hx::Ref<hx::Label> loss = GameCommonUtils::createGameLabel("-3", 40, false);
      if (loss) {
        loss->setPosition(100, pirate->getContentSize().height / 2);
        loss->setVisible(false);
        pirate->addChild(loss);
      }
      hx::Label* lossLabel = loss.get();
      pirate->runAction(hx::Sequence::create(
          {hx::DelayTime::create(0.2f * float(pirateCount)).get(), hx::JumpTo::create(0.5f, toCounter(), 200, 1).get(),
           hx::CallFuncN::create([lossLabel](hx::Node* self) {
             if (lossLabel) lossLabel->setVisible(true);
             GameCommonUtils::setMoveNode(self, 0, 50, 2, 1, 0);
           }).get()}));
    }
    ++pirateCount;  // several pirates of one clear leave one after another
  } else if (ball->getBAdd()) {
    board::AddShots add = board::shotsAfterAddBall(bubbleNum);
    if (add.reloadCannon && cannon) {
      cannon->addBubbleContinue(10, false, 0);
      cannon->setbubbleNum(10);
    }
    bubbleNum = add.shots;
    lastBubbleNum = bubbleNum;
    if (cannon) cannon->setbubbleNum(bubbleNum);
    if (hx::Ref<hx::LabelAtlas> gain = GameCommonUtils::getNumTextAtlas("+3")) {
      gain->setPosition(ballPointIn(ball, this));
      gain->setScale(2);
      addChild(gain);
      gain->runAction(hx::Sequence::create(
          {hx::JumpTo::create(0.5f, toCounter(), 200, 1).get(),
           hx::CallFuncN::create([](hx::Node* self) { GameCommonUtils::setMoveNode(self, 0, 50, 2, 1, 0); }).get()}));
    }
  }

  ball->setScore(board::pointsPerBall(combo));
  ball->removeBubbleAction();
  if (kind == BC_OVER) OnTouchOver();
  delBubbleByIndex(row, column);
}

// --- falling -----------------------------------------------------------------------------------------

std::vector<RowCol> GameManager::checkFallBubble() {
  return board::findFalling(kindsOf(*this), getCurBubbleRowCol());
}

bool GameManager::FallBubble(const std::vector<RowCol>& list) {
  if (list.empty()) return false;
  const int points = board::fallPointsPerBall(combo, gameState == kStateWon);
  for (const RowCol& e : list) {
    Bubble* b = getBubbleByIndex(e.row, e.column);
    if (!b) continue;
    b->setScore(points);
    b->downBubbleAction();
    delBubbleByIndex(e.row, e.column);
  }
  score += points * int(list.size());
  showNumber(scoreLabel, score);
  MySoundManager::playSoundEffect("sound/diaoluo.ogg");
  return true;
}

void GameManager::clearFinish() {
  std::vector<RowCol> falling = checkFallBubble();
  addGetScoreEffect(0, int(falling.size()));
  FallBubble(falling);
  refreshAllColor();
  BubbleFixed();
  clearBubbleMaxIndex = -1;
}

void GameManager::BubbleFixed() {
  if (cannon) cannon->rotateCannon(hx::Vec2(0, 0));
  addBubble = true;  // touches wait until the cannon has its next ball ready
  if (gameState == kStateLost) return;
  // Changers that have left the board are re-coloured too, unseen, so the draws stay in step.
  for (const hx::Ref<Bubble>& b : changeBubbles)
    if (b) b->setBubbleColor(BUBBLE_COLOR(getRandomInAllColor()));
  resetBubbleBackgroundPos();
  scheduleOnce([this](float dt) { BGameSuccess(dt); }, 0.3f, "BGameSuccess");
}

// --- praise, combo, shake, coins -------------------------------------------------------------------

void GameManager::addGetScoreEffect(int cleared, int fallen) {
  board::Praise praise = board::praiseFor(cleared, fallen);
  for (const std::string& sound : praise.sounds) MySoundManager::playSoundEffect(sound);
  if (praise.picture.empty()) return;
  hx::Ref<hx::Sprite> picture = hx::Sprite::create(praise.picture);
  if (!picture) return;
  picture->setPosition(VisibleRect::top() + hx::Vec2(0, 150));
  addChild(picture);
  const float h = std::trunc(VisibleRect::getVisibleRect().size.height / 2 + 150);
  picture->runAction(hx::Sequence::create({hx::MoveBy::create(0.2f, hx::Vec2(0, -h)).get(),
                                           hx::DelayTime::create(0.5f).get(),
                                           hx::MoveBy::create(0.3f, hx::Vec2(0, h)).get(),
                                           hx::RemoveSelf::create().get()}));
}

void GameManager::addComboEffect() {
  if (combo < 2) return;
  hx::Ref<hx::Sprite> badge = hx::Sprite::create("ui/combo.png");
  if (!badge) return;
  badge->setPosition(VisibleRect::center() + hx::Vec2(20, 150));
  addChild(badge);
  if (hx::Ref<hx::LabelAtlas> number = GameCommonUtils::getNumTextAtlas1(std::to_string(combo))) {
    number->setPosition(-70, badge->getContentSize().height / 2);
    number->setScale(1.5f);
    badge->addChild(number);
  }
  GameCommonUtils::setMoveNode(badge, 0, 50, 1, 1, 0);
}

void GameManager::addBubbleShake() {
  Bubble* shot = flyBubble;
  if (!shot) return;
  const int r = shot->getRowIndex(), c = shot->getColumnIndex();
  GameCommonUtils::addShakeAction(shot, board::shotShakeDx(c), 10);
  for (const board::ShakeStep& s : board::shakeAround(kindsOf(*this), r, c)) {
    Bubble* b = getBubbleByIndex(s.row, s.column);
    if (!b) continue;
    GameCommonUtils::addShakeAction(b, s.dx, s.dy);
    if (!b->getBChongwu()) continue;
    // The cage is a separate sprite over the pet ball; it shakes with it.
    if (hx::Sprite* cage = getChongWuByPos(b->getPosition(), false)) GameCommonUtils::addShakeAction(cage, s.dx, s.dy);
  }
}

void GameManager::getGold(hx::Vec2 p, int amount) {
  MySoundManager::playSoundEffect("sound/flystar.ogg");
  hx::Node* layer = getParent();
  hx::Ref<hx::Sprite> coin = hx::Sprite::create("ui/jiemian_jinbi.png");
  if (!layer || !coin) {
    hx::logWarn(kTag, std::string("getGold: ") + (layer ? "no coin picture" : "the play layer has no parent") + "; " +
                          std::to_string(amount) + " gold paid at once");
    callbackGetGold(amount);
    return;
  }
  const hx::Vec2 start = layer->convertToNodeSpace(p);
  coin->setPosition(start);
  layer->addChild(coin, 10);
  hx::Vec2 goal = start + hx::Vec2(0, -30);
  if (goldIcon && goldIcon->getParent())
    goal = layer->convertToNodeSpace(goldIcon->getParent()->convertToWorldSpace(goldIcon->getPosition()));

  // Gold once earned is never lost: when the flight is torn down early (the level is left while the
  // coin flies), the profile is paid as the flight goes away.
  struct Pending {
    explicit Pending(int a) : amount(a) {}
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;
    ~Pending() {
      if (!paid) GlobalParameter::getInstance()->addTotalGoldNum(amount);
    }
    int amount;
    bool paid = false;
  };
  auto pending = std::make_shared<Pending>(amount);
  hx::Ref<hx::CallFuncN> arrive =
      hx::CallFuncN::create([self = hx::WeakRef<GameManager>(this), pending](hx::Node* coinNode) {
        coinNode->removeFromParent();
        if (GameManager* gm = self.get()) {
          pending->paid = true;
          gm->callbackGetGold(pending->amount);
        }
      });
  coin->runAction(hx::Sequence::create({hx::ScaleTo::create(0.2f, 1.0f).get(),
                                        hx::MoveTo::create(0.4f, start + hx::Vec2(0, -30)).get(),
                                        hx::MoveTo::create(0.5f, goal).get(), arrive.get()}));
}

void GameManager::callbackGetGold(int amount) {
  if (goldIcon)
    goldIcon->runAction(
        hx::Sequence::create({hx::ScaleTo::create(0.2f, 1.1f).get(), hx::ScaleTo::create(0.2f, 1.0f).get()}));
  GlobalParameter* profile = GlobalParameter::getInstance();
  profile->addTotalGoldNum(amount);
  showNumber(goldLabel, profile->getTotalGoldNum());
}

}  // namespace hexpop
