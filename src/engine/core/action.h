#pragma once
// Base classes of actions and the manager that steps them. Concrete actions live in actions_*.h.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"

namespace hx {

class Node;

class Action : public RefCounted {
 public:
  static constexpr int kInvalidTag = -1;
  // A fresh copy, not yet started and not owned by anyone.
  virtual Action* clone() const = 0;
  virtual void startWithTarget(Node* target);
  virtual void stop();
  virtual bool isDone() const;
  // Advances by dt seconds of frame time.
  virtual void step(float dt);
  // Applies the action at progress t in [0, 1].
  virtual void update(float t);
  Node* getTarget() const { return target_; }
  void setTarget(Node* t) { target_ = t; }
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  void setTag(int t) { tag_ = t; }

 protected:
  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;
  int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float d) { duration_ = d; }
  FiniteTimeAction* clone() const override = 0;
  // The opposite action where one makes sense; null otherwise.
  virtual FiniteTimeAction* reverse() const { return nullptr; }

 protected:
  float duration_ = 0;
};

// An action spread over its duration. Elapsed time accumulates every step in double precision so
// that 60 frames of 1/60 s make exactly one second, and the final update always lands on t = 1.
class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  bool isDone() const override;
  void step(float dt) override;
  ActionInterval* clone() const override = 0;
  double getElapsed() const { return elapsed_; }
  // Time beyond the duration consumed by the last step (sequences hand it to the next action).
  double getOvershoot() const { return elapsed_ > duration_ ? elapsed_ - duration_ : 0; }

 protected:
  void initWithDuration(float d) { duration_ = d; }
  double elapsed_ = 0;
  bool started_ = false;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  bool isDone() const override { return done_; }
  void step(float dt) override;
  ActionInstant* clone() const override = 0;

 protected:
  bool done_ = false;
};

// Steps every running action once per frame, in the order the targets first ran one. An action
// added while the actions are being stepped makes its first step in the next frame. A removed
// action is stopped at once, even when it is the one being stepped.
class ActionManager {
 public:
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeAllActionsFromTarget(Node* target);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  void removeAllActions();
  void update(float dt);
  size_t totalActions() const;
  // An action that a step would run (on a target not paused).
  bool hasRunning() const;
  // Action steps run so far; an update that ran none changed nothing through actions.
  unsigned long long stepCount() const { return steps_; }

 private:
  struct Slot {
    Ref<Action> action;        // null once removed; the slot goes after the step loop
    unsigned long long pass;   // the update() pass during which it was added
  };
  struct Element {
    Node* target;
    std::vector<Slot> actions;
    bool paused;
  };
  Element* find(const Node* target);
  const Element* find(const Node* target) const;
  // Takes the slot's action out; emptied slots and elements go at the next compact().
  Ref<Action> takeSlot(Slot& slot);
  // Drops emptied slots and elements; runs after each update() and when all actions go, so that
  // removing one node's actions (thousands at a scene change) costs no sweep of the whole list.
  void compact();
  static void stopAll(std::vector<Ref<Action>>& dying);
  std::vector<Element> elements_;
  std::unordered_map<const Node*, size_t> index_;  // target -> position in elements_
  unsigned long long pass_ = 0;
  unsigned long long steps_ = 0;
  bool updating_ = false;
  bool dirty_ = false;
};

}  // namespace hx
