/*
 * Runs actions on their targets, from start through progress updates to stop. addAction() files an
 * action under its target and starts it; update() then steps each live slot of unpaused targets
 * and stops actions that report done. Removal only empties slots and sets dirty_, so positions in
 * elements_ and in its lists stay valid until compact() drops what is empty and corrects index_.
 */
#include "engine/core/action.h"

#include <algorithm>

#include "engine/core/node.h"

namespace hx {
namespace {
constexpr double kSlack = 1e-6;
}

void Action::startWithTarget(Node* target) { target_ = originalTarget_ = target; }
// Clears target_ only, which stopAll() reads as already stopped; originalTarget_ stays for
// lookups.
void Action::stop() { target_ = nullptr; }
bool Action::isDone() const { return true; }
void Action::step(float) {}
void Action::update(float) {}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
  started_ = true;
}

bool ActionInterval::isDone() const { return elapsed_ + kSlack >= duration_; }

void ActionInterval::step(float dt) {
  elapsed_ += dt;
  // A zero duration skips the division and goes straight to full progress.
  float t = duration_ > 0 ? float(std::min(1.0, elapsed_ / duration_)) : 1.0f;
  // Uses the same test as isDone(): with duration 1 and elapsed 0.9999995, the action counts as
  // done, so t must be exactly 1 or the last update would fall short.
  if (elapsed_ + kSlack >= duration_) t = 1.0f;
  update(t);
}

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float) {
  // Set before update(), so isDone() already holds for code that update() runs.
  done_ = true;
  update(1.0f);
}

// --- manager --------------------------------------------------------------------------------------

ActionManager::Element* ActionManager::find(const Node* target) {
  auto it = index_.find(target);
  return it == index_.end() ? nullptr : &elements_[it->second];
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
  return const_cast<ActionManager*>(this)->find(target);
}

// Leaves the emptied slot in its vector, since update() may be walking that vector by index.
Ref<Action> ActionManager::takeSlot(Slot& slot) {
  dirty_ = true;
  return std::move(slot.action);
}

void ActionManager::stopAll(std::vector<Ref<Action>>& dying) {
  for (auto& a : dying)
    if (a->getTarget()) a->stop();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  // Holds the action through startWithTarget(), which could remove it from the list again.
  Ref<Action> keep(action);
  Element* e = find(target);
  if (!e) {
    // Read before the push, so the size is the new element's position.
    index_[target] = elements_.size();
    elements_.push_back({target, {}, paused});
    e = &elements_.back();
  } else if (std::none_of(e->actions.begin(), e->actions.end(), [](const Slot& s) { return bool(s.action); })) {
    // Only emptied slots are left (the target's actions ended, or it died and a new node took its
    // address): the pause state of the old actions does not apply.
    e->paused = paused;
  }
  // Stamped with the current pass: an action added during pass 7 carries 7 and is skipped, then
  // runs in pass 8. The element pointer is not used after the start below, which may grow
  // elements_.
  e->actions.push_back({keep, pass_});
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  auto removeFrom = [&](Element& e) {
    for (auto& s : e.actions)
      if (s.action.get() == action) {
        std::vector<Ref<Action>> dying;
        dying.push_back(takeSlot(s));  // the action may be running its own step right now
        stopAll(dying);
        // Leaves at once, because stop() may have added actions and invalidated the references in
        // use here.
        return true;
      }
    return false;
  };
  // Actions are started on their target when added, so that is where to look first.
  if (Element* e = find(action->getOriginalTarget()); e && removeFrom(*e)) return;
  // Covers an action whose original target no longer matches the element that lists it.
  for (size_t i = 0; i < elements_.size(); ++i)
    if (removeFrom(elements_[i])) return;
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Element* e = find(target);
  if (!e) return;
  std::vector<Ref<Action>> dying;
  for (auto& s : e->actions)
    if (s.action) dying.push_back(takeSlot(s));
  // Stopped and released only now, when no list refers to them: their destructors may remove more.
  stopAll(dying);
}

// Takes only the first match in the order added; kInvalidTag matches actions that were never
// tagged.
void ActionManager::removeActionByTag(int tag, Node* target) {
  std::vector<Ref<Action>> dying;
  if (Element* e = find(target))
    for (auto& s : e->actions)
      if (s.action && s.action->getTag() == tag) {
        dying.push_back(takeSlot(s));
        break;
      }
  stopAll(dying);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  std::vector<Ref<Action>> dying;
  if (Element* e = find(target))
    for (auto& s : e->actions)
      if (s.action && s.action->getTag() == tag) dying.push_back(takeSlot(s));
  stopAll(dying);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  if (const Element* e = find(target))
    for (auto& s : e->actions)
      if (s.action && s.action->getTag() == tag) return s.action.get();
  return nullptr;
}

// Counts actions of a paused target too; only emptied slots are left out.
size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  size_t n = 0;
  if (const Element* e = find(target))
    for (auto& s : e->actions) n += s.action != nullptr;
  return n;
}

// Has no effect on a target without an element, and the pause is not remembered for later.
void ActionManager::pauseTarget(Node* target) {
  if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* e = find(target)) e->paused = false;
}

void ActionManager::removeAllActions() {
  std::vector<Ref<Action>> dying;
  for (auto& e : elements_)
    for (auto& s : e.actions)
      if (s.action) dying.push_back(takeSlot(s));
  // While stepping, the elements stay (emptied) for the step loop; it compacts when it ends.
  if (!updating_) compact();
  stopAll(dying);
}

size_t ActionManager::totalActions() const {
  size_t n = 0;
  for (auto& e : elements_)
    for (auto& s : e.actions) n += s.action != nullptr;
  return n;
}

void ActionManager::compact() {
  if (!dirty_) return;
  dirty_ = false;
  size_t kept = 0;
  for (size_t i = 0; i < elements_.size(); ++i) {
    Element& e = elements_[i];
    e.actions.erase(std::remove_if(e.actions.begin(), e.actions.end(), [](const Slot& s) { return !s.action; }),
                    e.actions.end());
    if (e.actions.empty()) {
      index_.erase(e.target);
      continue;
    }
    // With A, B, C and B empty, C moves from position 2 to 1 and its index entry must follow.
    if (kept != i) {
      elements_[kept] = std::move(e);
      index_[elements_[kept].target] = kept;
    }
    ++kept;
  }
  elements_.resize(kept);
}

bool ActionManager::hasRunning() const {
  for (const Element& e : elements_) {
    if (e.paused) continue;
    for (const Slot& s : e.actions)
      if (s.action) return true;
  }
  return false;
}

void ActionManager::update(float dt) {
  updating_ = true;
  const unsigned long long pass = ++pass_;
  // Indices throughout: steps may add targets and actions (growing the vectors) or remove actions
  // (emptying slots); nothing is erased before compact(), after the loop.
  for (size_t i = 0; i < elements_.size(); ++i) {
    for (size_t j = 0; j < elements_[i].actions.size() && !elements_[i].paused; ++j) {
      Slot& slot = elements_[i].actions[j];
      if (!slot.action || slot.pass == pass) continue;
      // Keeps the action alive if its own step removes it.
      Ref<Action> a = slot.action;
      ++steps_;
      a->step(dt);
      // Fetched again because the step may have reallocated either vector, leaving the earlier
      // slot reference dangling.
      auto& actions = elements_[i].actions;
      // An action removed during its step no longer matches its slot and was already stopped, so
      // it is not stopped twice.
      if (j < actions.size() && actions[j].action.get() == a.get() && a->isDone()) {
        takeSlot(actions[j]);
        a->stop();
      }
    }
  }
  updating_ = false;
  compact();
}

}  // namespace hx
