#pragma once
// Actions that happen at once, on their first step: call-backs, removal, visibility and placing.
// In a sequence they run in the step in which the member before them ends.
#include <functional>

#include "engine/core/action.h"
#include "engine/core/geometry.h"

namespace hx {

// Calls a function. The function may stop this action, remove the node or run other actions.
class CallFunc : public ActionInstant {
 public:
  // Null for an empty function.
  static Ref<CallFunc> create(std::function<void()> fn);
  CallFunc* clone() const override;
  CallFunc* reverse() const override;  // the same call
  void update(float t) override;

 private:
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  std::function<void()> fn_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  static Ref<CallFuncN> create(std::function<void(Node*)> fn);
  CallFuncN* clone() const override;
  CallFuncN* reverse() const override;
  void update(float t) override;

 private:
  explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
  std::function<void(Node*)> fn_;
};

// Removes the node from its parent; with cleanup (the default) its actions and schedules stop too.
class RemoveSelf : public ActionInstant {
 public:
  static Ref<RemoveSelf> create(bool cleanup = true);
  RemoveSelf* clone() const override;
  void update(float t) override;

 private:
  explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
  bool cleanup_;
};

class Show : public ActionInstant {
 public:
  static Ref<Show> create();
  Show* clone() const override;
  ActionInstant* reverse() const override;  // a Hide
  void update(float t) override;
};

class Hide : public ActionInstant {
 public:
  static Ref<Hide> create();
  Hide* clone() const override;
  ActionInstant* reverse() const override;  // a Show
  void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
 public:
  static Ref<ToggleVisibility> create();
  ToggleVisibility* clone() const override;
  ToggleVisibility* reverse() const override;
  void update(float t) override;
};

// Sets the position.
class Place : public ActionInstant {
 public:
  static Ref<Place> create(const Vec2& position);
  Place* clone() const override;
  void update(float t) override;

 private:
  explicit Place(Vec2 p) : position_(p) {}
  Vec2 position_;
};

}  // namespace hx
