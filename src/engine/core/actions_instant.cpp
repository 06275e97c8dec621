/*
 * Changes a node at once: calls a function, removes the node, sets its visibility or sets its
 * position. The factories build the actions, and the effect happens in update(), which ignores the
 * time it is given and acts again on each call. Nothing here records whether an action has fired,
 * so firing once is up to the caller. The effects on a node are skipped while target_ is null.
 */
#include "engine/core/actions_instant.h"

#include "engine/core/node.h"
#include "engine/io/log.h"

namespace hx {

Ref<CallFunc> CallFunc::create(std::function<void()> fn) {
  // Calling an empty std::function throws std::bad_function_call, so it is turned down here and
  // not in the middle of a step.
  if (!fn) {
    logWarn("action", "CallFunc::create: empty function; no action made");
    return nullptr;
  }
  return Ref<CallFunc>(new CallFunc(std::move(fn)));
}
// Copies the function object with its captures; whatever it captured by pointer or reference is
// shared by both actions.
CallFunc* CallFunc::clone() const { return new CallFunc(fn_); }
CallFunc* CallFunc::reverse() const { return clone(); }

void CallFunc::update(float) {
  Ref<CallFunc> self(this);  // the call may drop the last other owner
  fn_();
}

Ref<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
  if (!fn) {
    logWarn("action", "CallFuncN::create: empty function; no action made");
    return nullptr;
  }
  return Ref<CallFuncN>(new CallFuncN(std::move(fn)));
}
CallFuncN* CallFuncN::clone() const { return new CallFuncN(fn_); }
CallFuncN* CallFuncN::reverse() const { return clone(); }

void CallFuncN::update(float) {
  // Keeps this action, and with it fn_, alive until the call returns.
  Ref<CallFuncN> self(this);
  fn_(target_);
}

Ref<RemoveSelf> RemoveSelf::create(bool cleanup) { return Ref<RemoveSelf>(new RemoveSelf(cleanup)); }
RemoveSelf* RemoveSelf::clone() const { return new RemoveSelf(cleanup_); }

void RemoveSelf::update(float) {
  // The node stays alive until the frame ends, so the actions around this one finish safely.
  if (target_) target_->removeFromParent(cleanup_);
}

Ref<Show> Show::create() { return Ref<Show>(new Show()); }
Show* Show::clone() const { return new Show(); }
// Returns the base type because a Hide is not a Show.
ActionInstant* Show::reverse() const { return new Hide(); }
void Show::update(float) {
  if (target_) target_->setVisible(true);
}

Ref<Hide> Hide::create() { return Ref<Hide>(new Hide()); }
Hide* Hide::clone() const { return new Hide(); }
ActionInstant* Hide::reverse() const { return new Show(); }
void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

Ref<ToggleVisibility> ToggleVisibility::create() { return Ref<ToggleVisibility>(new ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return new ToggleVisibility(); }
// A second toggle undoes the first, so the reverse is simply another toggle.
ToggleVisibility* ToggleVisibility::reverse() const { return clone(); }
void ToggleVisibility::update(float) {
  if (target_) target_->setVisible(!target_->isVisible());
}

Ref<Place> Place::create(const Vec2& p) { return Ref<Place>(new Place(p)); }
Place* Place::clone() const { return new Place(position_); }
void Place::update(float) {
  if (target_) target_->setPosition(position_);
}

}  // namespace hx
