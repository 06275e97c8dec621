// The board at run time: look-ups, the hit test with the balls a flying shot passes through, the
// probe that colour choice and aiming share, the snap of a landed ball and the board's scroll.
#include <cmath>
#include <iterator>

#include "board/bubble.h"
#include "board/grid.h"
#include "board/shot_path.h"
#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "frame/global_parameter.h"
#include "play/game_manager.h"

namespace hexpop {

namespace {
constexpr int kGoldPerBall = 5;
constexpr double kShakeMargin = 20;  // a shaken ball is at most 10 units off its cell
const hx::Vec2 kProbeStart(343, 261);
// A probe aimed downwards or nowhere would never meet the ceiling; it gives up after this many steps,
// far more than the longest bouncing path up the screen needs.
constexpr int kProbeMaxSteps = 400;
}  // namespace

Bubble* GameManager::getBubbleByIndex(int row, int column) const {
  auto r = bubbleMap.find(row);
  if (r == bubbleMap.end()) return nullptr;
  auto c = r->second.find(column);
  return c == r->second.end() ? nullptr : c->second;
}

void GameManager::delBubbleByIndex(int row, int column) {
  if (bubbleMap.empty()) return;
  auto r = bubbleMap.find(row);
  if (r != bubbleMap.end()) r->second.erase(column);
}

hx::Vec2 GameManager::convertToBubbleBackground(hx::Vec2 p) const {
  return bubbleBackground ? bubbleBackground->convertToNodeSpace(p) : p;
}

std::vector<RowCol> GameManager::getCurBubbleRowCol() const {
  std::vector<RowCol> cells;
  for (const auto& [row, columns] : bubbleMap)
    for (const auto& [column, ball] : columns)
      if (ball) cells.push_back({row, column, 0});
  return cells;
}

bool GameManager::isCollision(hx::Vec2 p, Bubble*& hit, bool skipPassThrough, bool inFlight) {
  if (p.y > board::ceilingY(boardTop)) return true;
  const double radius = board::hitRadius(inFlight, gameState);
  std::vector<RowCol> passed;
  auto destroyPassed = [&] {
    int counter = 0;
    for (const RowCol& cell : passed) clearBubble(cell.row, cell.column, counter, false);
  };
  // Only rows whose centre line lies within reach of p can hold a hit; the margin covers a ball
  // nudged off its cell by the landing shake. The scan order inside that band is the full scan's.
  const double reach = radius + kShakeMargin;
  const double depth = board::ceilingY(boardTop) - p.y;  // below row 0's centre line
  const int lastRow = int(std::floor((depth + reach) / board::kRowPitch));
  const int firstRow = int(std::ceil((depth - reach) / board::kRowPitch));
  auto from = std::make_reverse_iterator(bubbleMap.upper_bound(lastRow));
  auto to = std::make_reverse_iterator(bubbleMap.lower_bound(firstRow));
  for (auto r = from; r != to; ++r) {
    for (const auto& [column, ball] : r->second) {
      if (!ball || !board::withinRadius(p, ball->getPosition(), radius)) continue;
      const int kind = int(ball->getBubbleColor());
      if (kind != BC_PASS && kind != BC_GOLD) {
        Bubble* found = ball;
        destroyPassed();
        hit = found;
        return true;
      }
      if (gameState != kStateFlying || skipPassThrough) continue;
      if (kind == BC_GOLD) {
        getGold(bubbleBackground->convertToWorldSpace(ball->getPosition()), kGoldPerBall);
        bNeedCheckFall = true;
      }
      passed.push_back({r->first, column, 0});
    }
  }
  destroyPassed();
  return false;
}

Bubble* GameManager::getTouchBubble(hx::Vec2 target) {
  hx::Vec2 s = kProbeStart;
  hx::Vec2 d = board::unitTowards(s, target);
  if (d.y <= 0) return nullptr;  // never reaches the board
  for (int step = 0; step < kProbeMaxSteps; ++step) {
    if (s.x < board::kLeftWall) d.x = -d.x;
    if (s.x > board::kRightWall) d.x = -d.x;
    s += d * board::kFlightStep;
    Bubble* hit = nullptr;
    // A look, not a shot: the balls a shot would pass through stay, and no gold is paid.
    if (isCollision(convertToBubbleBackground(s), hit, true, false)) return hit;
  }
  return nullptr;
}

void GameManager::adjustBubblePosition() {
  if (!flyBubble) return;
  const hx::Vec2 p = flyBubble->getPosition();
  RowCol cell = board::snapCell(p.x, p.y, boardTop,
                                [this](int row, int column) { return getBubbleByIndex(row, column) != nullptr; });
  flyBubble->setPosition(board::cellPosition(cell.row, cell.column, boardTop));
  flyBubble->setRowIndex(cell.row);
  flyBubble->setColumnIndex(cell.column);
  bubbleMap[cell.row][cell.column] = flyBubble;
}

int GameManager::lowestBubbleRow() const {
  for (auto r = bubbleMap.rbegin(); r != bubbleMap.rend(); ++r)
    if (!r->second.empty()) return r->first;
  return 0;
}

void GameManager::resetBubbleBackgroundPos() {
  const board::ScrollStep step = board::scrollFor(lowestBubbleRow(), scrollRow);
  if (!step.moves || !bubbleBackground) {
    settleBoard(135);
    return;
  }
  scrollRow = step.newScrollRow;
  bubbleBackground->runAction(hx::Sequence::create({
      hx::MoveBy::create(float(step.seconds), {0, float(step.delta * board::kRowPitch)}),
      hx::CallFunc::create([this] { settleBoard(150); }),
  }));
}

void GameManager::settleBoard(int tipRadius) {
  if (gameState == kStateSetUp) {
    addReadyGo();
    return;
  }
  // A won or lost level stays so: the after-shot check may have decided while the board still moved.
  if (!chongWuSprites.empty() && gameState != kStateWon && gameState != kStateLost) gameState = kStateWaiting;
  GlobalParameter* profile = GlobalParameter::getInstance();
  if (tollgateConfig.level == 1 && profile->getBestScore(1) <= 0 && colorList.size() == 1) openRescueLeader(tipRadius);
}

}  // namespace hexpop
