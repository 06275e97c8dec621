#pragma once
// SDL's input as the engine's one touch and the game's keys: the mouse on a desktop, the first
// finger on a phone, or the keyboard's aim (keyTouch*); one owner holds touch 0 until it lifts.
// Escape and the phone's back key go to the escape handler, keys first to the key handler.
// Touches reach the scene through the director, in design units.
#include <functional>

#include "engine/core/geometry.h"

union SDL_Event;

namespace hx {

class SdlInput {
 public:
  // fullscreen: what F11 does (the window's), when no key handler used the key.
  explicit SdlInput(std::function<void()> fullscreen) : fullscreen_(std::move(fullscreen)) {}

  // Handles one of SDL's key, mouse and finger events; fingers come in 0..1 across a frame of
  // frameWidth x frameHeight pixels. False for any other event.
  bool handle(const SDL_Event& e, int frameWidth, int frameHeight);

  // What Escape does; by default it ends the program.
  void setEscapeHandler(std::function<void()> handler) { escape_ = std::move(handler); }
  // Keys before the input's own (Escape, back, F11): the SDL key code and whether it is a held
  // key's repeat; true when the handler used the key.
  void setKeyHandler(std::function<bool(int key, bool repeat)> handler) { keys_ = std::move(handler); }
  // Touch 0 made by the keyboard's aim, in design units (see SdlBackend).
  bool keyTouchBegan(Vec2 design);
  void keyTouchMoved(Vec2 design);
  void keyTouchEnded(Vec2 design);
  void keyTouchCancelled();
  // A held touch (if any) ends as a cancel where it last was.
  void cancelTouch();

 private:
  // Who holds touch 0: nobody, the mouse, one finger (fingerId_) until it lifts, or the keys.
  enum TouchOwner { kNobody, kMouse, kFinger, kKeys };
  void touchBegan(int owner, long long finger, Vec2 pixel);
  void touchMoved(int owner, long long finger, Vec2 pixel);
  void touchEnded(int owner, long long finger, Vec2 pixel);

  std::function<void()> fullscreen_;
  std::function<void()> escape_;
  std::function<bool(int, bool)> keys_;
  int touchOwner_ = kNobody;
  long long fingerId_ = 0;
  Vec2 lastTouch_;  // design units, for a cancel
};

}  // namespace hx
