// Aiming and firing: the play layer's touch handlers, the aim with its ±75° limit, and the shot.
// The cannon draws the aiming line (board/shot_path.h lays it out); the flight is the play loop's.
#include <string>

#include "board/bubble.h"
#include "board/shot_path.h"
#include "engine/core/director.h"
#include "engine/core/scheduler.h"
#include "engine/io/log.h"
#include "frame/my_sound_manager.h"
#include "play/cannon.h"
#include "play/game_manager.h"

namespace hexpop {

namespace {
constexpr const char* kTag = "play";
// A touch that is not on the cannon must be this far above the ready ball to aim.
constexpr float kAimMinHeight = 35;
}  // namespace

namespace {
// Whether a touch at p is too low to aim: below the line just above the ready ball, unless the
// touch began on the cannon body.
bool belowAimLine(Cannon& cannon, hx::Vec2 p) {
  return !cannon.getBTouchCannon() && p.y <= cannon.getReadyBubblePosition(false).y + kAimMinHeight;
}
}  // namespace

bool GameManager::onTouchBegan(hx::Touch* touch, hx::Event*) {
  // A tap during the celebration and the fly-out runs them at triple speed, to the same result.
  if (bGoalReached && gameState == kStateWon) {
    hx::Director::getInstance()->getScheduler()->setTimeScale(kHurriedWin);
    return true;
  }
  if (gameState != kStateWaiting || addBubble || !cannon) return true;
  const hx::Vec2 p = touch->getLocation();
  if (belowAimLine(*cannon, p)) {
    cannon->rotateCannon({0, 0});
    return true;
  }
  const bool ok = viewAllAimPts(p);
  if (!ok) cannon->rotateCannon({0, 0});
  // While a valid aim is shown the shot buttons are dimmed and ignore taps.
  cannon->changeBtnView(!ok);
  return true;
}

void GameManager::onTouchMoved(hx::Touch* touch, hx::Event*) {
  if (gameState != kStateWaiting || addBubble || leaderLayer || !cannon) return;
  const hx::Vec2 p = touch->getLocation();
  if (p.distance(lastTouchPos) < 1) return;
  lastTouchPos = p;
  if (belowAimLine(*cannon, p)) {
    cannon->rotateCannon({0, 0});
    clearAllAimPts();
    return;
  }
  if (!viewAllAimPts(p)) clearAllAimPts();
}

void GameManager::onTouchEnded(hx::Touch* touch, hx::Event*) {
  if (gameState != kStateWaiting || addBubble || leaderLayer || !cannon) return;
  const hx::Vec2 p = touch->getLocation();
  lastTouchPos = {0, 0};
  clearAllAimPts();
  const hx::Vec2 fire = cannon->getReadyBubblePosition(false);
  cannon->changeBtnView(true);
  if (belowAimLine(*cannon, p)) {
    cannon->rotateCannon({0, 0});
    clearAllAimPts();
    return;
  }
  // A tap that never aimed takes its direction from the tap point.
  if (flyDir == hx::Vec2(0, 0)) flyDir = board::unitTowards(fire, p);
  if (!board::isAimAllowed(flyDir)) {
    cannon->rotateCannon({0, 0});
    return;
  }
  fireBubble(fire);
}

void GameManager::onTouchCancelled(hx::Touch*, hx::Event*) {}

bool GameManager::viewAllAimPts(hx::Vec2 p) {
  if (!cannon) return false;
  aimDir = board::unitTowards(cannon->getReadyBubblePosition(true), p);
  cannon->rotateCannon(aimDir);
  flyDir = board::unitTowards(cannon->getReadyBubblePosition(false), p);
  cannon->rotateCannon(flyDir);
  if (!board::isAimAllowed(flyDir)) {
    cannon->rotateCannon({0, 0});
    return false;
  }
  cannon->viewAllAimPts(true);
  return true;
}

void GameManager::clearAllAimPts() {
  if (cannon) cannon->viewAllAimPts(false);
}

void GameManager::fireBubble(hx::Vec2 firePoint) {
  const int kind = int(cannon->getReadyBubbleColor());
  hx::Ref<Bubble> ball = Bubble::createBubble(kind);
  if (!ball) {
    // No picture for the ready kind: nothing leaves the cannon and the shot is not spent.
    hx::logError(kTag, "fireBubble: no ball of kind " + std::to_string(kind));
    return;
  }
  bFired = true;
  flyBubble = ball.get();
  flyBubble->setPosition(convertToBubbleBackground(firePoint));
  bubbleBackground->addChild(ball);
  gameState = kStateFlying;
  bubbleNum -= 1;
  lastBubbleNum = bubbleNum;
  cannon->HideReadyBubble();
  cannon->setbubbleNum(bubbleNum);
  MySoundManager::playSoundEffect(kind == BC_ROCKET ? "sound/huoqiu.ogg" : "sound/shoot.ogg");
  scheduleUpdate();
}

}  // namespace hexpop
