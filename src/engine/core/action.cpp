#include "engine/core/action.h"

#include <algorithm>

#include "engine/core/node.h"

namespace hx {
namespace {
constexpr double kSlack = 1e-6;
}

void Action::startWithTarget(Node* target) { target_ = originalTarget_ = target; }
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
  float t = duration_ > 0 ? float(std::min(1.0, elapsed_ / duration_)) : 1.0f;
  if (elapsed_ + kSlack >= duration_) t = 1.0f;
  update(t);
}

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float) {
  done_ = true;
  update(1.0f);
}

// --- manager --------------------------------------------------------------------------------------

ActionManager::Element* ActionManager::find(const Node* target) {
  for (auto& e : elements_)
    if (e.target == target) return &e;
  return nullptr;
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
  return const_cast<ActionManager*>(this)->find(target);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  Ref<Action> keep(action);
  Element* e = find(target);
  if (!e) {
    elements_.push_back({target, {}, paused});
    e = &elements_.back();
  }
  e->actions.push_back(keep);
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (auto& e : elements_)
    for (auto& a : e.actions)
      if (a.get() == action) {
        Ref<Action> keep = a;  // the action may be running its own step right now
        a.reset();
        if (!updating_) compact();
        return;
      }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Element* e = find(target);
  if (!e) return;
  std::vector<Ref<Action>> dying;
  dying.swap(e->actions);
  e->actions.resize(0);
  if (!updating_) compact();
  // `dying` is released here, after the element no longer refers to it.
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (Element* e = find(target))
    for (auto& a : e->actions)
      if (a && a->getTag() == tag) {
        Ref<Action> keep = a;
        a.reset();
        break;
      }
  if (!updating_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  std::vector<Ref<Action>> dying;
  if (Element* e = find(target))
    for (auto& a : e->actions)
      if (a && a->getTag() == tag) {
        dying.push_back(a);
        a.reset();
      }
  if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  if (const Element* e = find(target))
    for (auto& a : e->actions)
      if (a && a->getTag() == tag) return a.get();
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  size_t n = 0;
  if (const Element* e = find(target))
    for (auto& a : e->actions) n += a != nullptr;
  return n;
}

void ActionManager::pauseTarget(Node* target) {
  if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* e = find(target)) e->paused = false;
}

void ActionManager::removeAllActions() {
  std::vector<Element> dying;
  dying.swap(elements_);
}

size_t ActionManager::totalActions() const {
  size_t n = 0;
  for (auto& e : elements_)
    for (auto& a : e.actions) n += a != nullptr;
  return n;
}

void ActionManager::compact() {
  for (auto& e : elements_)
    e.actions.erase(std::remove(e.actions.begin(), e.actions.end(), nullptr), e.actions.end());
  elements_.erase(std::remove_if(elements_.begin(), elements_.end(), [](auto& e) { return e.actions.empty(); }),
                  elements_.end());
}

void ActionManager::update(float dt) {
  updating_ = true;
  // Indices throughout: steps may add actions (growing the vectors) or remove them (nulling slots).
  for (size_t i = 0; i < elements_.size(); ++i) {
    if (elements_[i].paused) continue;
    for (size_t j = 0; j < elements_[i].actions.size(); ++j) {
      Ref<Action> a = elements_[i].actions[j];
      if (!a) continue;
      a->step(dt);
      if (elements_[i].actions.size() > j && elements_[i].actions[j] == a && a->isDone()) {
        a->stop();
        elements_[i].actions[j].reset();
      }
      if (elements_[i].paused) break;
    }
  }
  updating_ = false;
  compact();
}

}  // namespace hx
