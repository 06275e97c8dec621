// SDL's keys, mouse and fingers as the engine's single touch and the game's keys.
#include "engine/backend/sdl/sdl_input.h"

#include <SDL.h>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"

namespace hx {

// Turns SDL key, mouse and finger events into engine calls, with mouse, fingers and keyboard aim
// competing for a single touch numbered 0. touchOwner_ records who holds it: a begin succeeds only
// when nobody does, and moves and ends from anyone else are dropped. Positions are converted to
// design units before dispatch and kept in lastTouch_, which a cancel reuses. Events of the
// handled kinds return true even when they are ignored.
bool SdlInput::handle(const SDL_Event& e, int frameWidth, int frameHeight) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // The key handler sees repeats too, and a key it uses never reaches Escape or F11 below.
      if (keys_ && keys_(int(e.key.keysym.sym), e.key.repeat != 0)) break;
      // Without this, holding F11 would call the fullscreen handler again on each repeat.
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
        if (escape_) escape_();
        else Director::getInstance()->end();
      } else if (e.key.keysym.sym == SDLK_F11) {
        if (fullscreen_) fullscreen_();
      }
      break;
    // The mouse is the finger on a desktop. Mouse events SDL makes up from fingers are dropped: the
    // fingers come as themselves.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        touchBegan(kMouse, 0, {float(e.button.x), float(e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) touchMoved(kMouse, 0, {float(e.motion.x), float(e.motion.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        touchEnded(kMouse, 0, {float(e.button.x), float(e.button.y)});
      break;
    // Fingers: coordinates 0..1 across the window. Those SDL makes up from the mouse are dropped.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // Scaled to frame pixels, since convertFrameToDesign is given pixels: 0.5 across a 1280 wide
      // frame becomes 640.
      Vec2 px(e.tfinger.x * float(frameWidth), e.tfinger.y * float(frameHeight));
      long long id = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) touchBegan(kFinger, id, px);
      else if (e.type == SDL_FINGERMOTION) touchMoved(kFinger, id, px);
      else touchEnded(kFinger, id, px);
      break;
    }
    default:
      return false;
  }
  return true;
}

void SdlInput::touchBegan(int owner, long long finger, Vec2 px) {
  if (touchOwner_ != kNobody) return;  // one touch at a time: the others are ignored until it lifts
  // Ownership is taken before dispatch, so a listener that calls cancelTouch from its began
  // handler finds the touch held.
  touchOwner_ = owner;
  fingerId_ = finger;
  lastTouch_ = Director::getInstance()->convertFrameToDesign(px);
  Director::getInstance()->getEventDispatcher()->handleTouchBegan(0, lastTouch_);
}

void SdlInput::touchMoved(int owner, long long finger, Vec2 px) {
  // Only fingers are told apart by id; the mouse always passes 0.
  if (touchOwner_ != owner || (owner == kFinger && finger != fingerId_)) return;
  lastTouch_ = Director::getInstance()->convertFrameToDesign(px);
  Director::getInstance()->getEventDispatcher()->handleTouchMoved(0, lastTouch_);
}

void SdlInput::touchEnded(int owner, long long finger, Vec2 px) {
  if (touchOwner_ != owner || (owner == kFinger && finger != fingerId_)) return;
  // Released before dispatch, so a cancelTouch made from inside the ended handler does nothing and
  // the touch isn't finished twice.
  touchOwner_ = kNobody;
  lastTouch_ = Director::getInstance()->convertFrameToDesign(px);
  Director::getInstance()->getEventDispatcher()->handleTouchEnded(0, lastTouch_);
}

// False means another owner holds the touch; the aim's later moves and ends are then ignored as
// well.
bool SdlInput::keyTouchBegan(Vec2 design) {
  if (touchOwner_ != kNobody) return false;
  touchOwner_ = kKeys;
  lastTouch_ = design;
  Director::getInstance()->getEventDispatcher()->handleTouchBegan(0, design);
  return true;
}

void SdlInput::keyTouchMoved(Vec2 design) {
  if (touchOwner_ != kKeys) return;
  lastTouch_ = design;
  Director::getInstance()->getEventDispatcher()->handleTouchMoved(0, design);
}

void SdlInput::keyTouchEnded(Vec2 design) {
  if (touchOwner_ != kKeys) return;
  touchOwner_ = kNobody;
  lastTouch_ = design;
  Director::getInstance()->getEventDispatcher()->handleTouchEnded(0, design);
}

// Leaves a touch held by the mouse or a finger alone, unlike cancelTouch.
void SdlInput::keyTouchCancelled() {
  if (touchOwner_ == kKeys) cancelTouch();
}

// Once cancelled, the mouse button or finger may still be down, but its later moves and release no
// longer match the owner and are dropped until a new press.
void SdlInput::cancelTouch() {
  if (touchOwner_ == kNobody) return;
  touchOwner_ = kNobody;
  Director::getInstance()->getEventDispatcher()->handleTouchCancelled(0, lastTouch_);
}

}  // namespace hx
