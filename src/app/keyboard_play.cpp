/*
 * Translates keys into the backend's touches, with held_ telling whether a key touch is down. The
 * arrows begin or move that touch, Space ends it to fire, and Tab cancels it, taps the swap point
 * and takes the aim up again. aimPoint and swapPoint give the positions, and both fail unless
 * playingCannon finds a level waiting for a shot.
 */
#include "app/keyboard_play.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/gfx/sprite.h"
#include "play/cannon.h"
#include "play/game_manager.h"

namespace hexpop {
namespace {
// How far from the ready ball the held touch sits: well above the cannon at any allowed angle.
constexpr float kReach = 400.0f;
constexpr float kRadians = 3.14159265f / 180.0f;

Cannon* playingCannon() {
  GameManager* g = GameManager::getInstance();
  if (!g || !g->state().cannon || g->getGameState() != GameManager::kStateWaiting) return nullptr;
  return g->state().cannon;
}
}  // namespace

bool KeyboardPlay::aimPoint(hx::Vec2& out) const {
  Cannon* c = playingCannon();
  if (!c) return false;
  const hx::Vec2 r = c->getReadyBubblePosition(false);
  // Sine goes to x because the angle is measured from straight up: 0 gives (0, 400) from the ball,
  // 30 about (200, 346).
  out = r + hx::Vec2(std::sin(angle_ * kRadians), std::cos(angle_ * kRadians)) * kReach;
  return true;
}

bool KeyboardPlay::swapPoint(hx::Vec2& out) const {
  Cannon* c = playingCannon();
  if (!c || !c->cannonSprite) return false;
  const hx::Vec2 r = c->getReadyBubblePosition(false);
  out = {r.x + c->cannonSprite->getContentSize().width / 2 + 50, r.y};
  return true;
}

bool KeyboardPlay::onKey(int key, bool repeat) {
  hx::Vec2 p;
  switch (key) {
    case SDLK_LEFT:
    case SDLK_RIGHT: {
      angle_ = std::clamp(angle_ + (key == SDLK_LEFT ? -kStepDegrees : kStepDegrees), -kMaxDegrees, kMaxDegrees);
      if (!aimPoint(p)) {
        // The angle has already changed and is kept for the next shot; only the hold is forgotten.
        held_ = false;
        return true;
      }
      if (!held_) held_ = backend_.keyTouchBegan(p);
      else backend_.keyTouchMoved(p);
      return true;
    }
    case SDLK_SPACE:
      if (repeat) return true;  // one shot a press
      if (!aimPoint(p)) return true;
      // Without an arrow key before it, Space begins the touch itself and fires along the stored
      // angle.
      if (!held_ && !backend_.keyTouchBegan(p)) return true;
      held_ = false;
      backend_.keyTouchEnded(p);
      return true;
    case SDLK_TAB: {
      if (repeat) return true;
      const bool aiming = held_;
      if (held_) {
        // Cancelled rather than ended, since ending the held touch would fire the ball.
        backend_.keyTouchCancelled();
        held_ = false;
      }
      if (swapPoint(p) && backend_.keyTouchBegan(p)) backend_.keyTouchEnded(p);
      // The aim held before the swap comes back at once: Space fires where the line shows.
      if (aiming && aimPoint(p)) held_ = backend_.keyTouchBegan(p);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace hexpop
