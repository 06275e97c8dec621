#pragma once
// Actions that take time: movement, jumps, curves, scale, rotation, fades, tints, waits, and the
// ways to combine them (one after another, side by side, repeated).
//
// Every create() returns null, with a log line, when its arguments make no sense (a negative or
// non-finite duration, nothing to run, zero repeats). "By" actions are relative and add up when
// several run on one node at once; "To" actions end exactly on their target value.
#include <initializer_list>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/geometry.h"

namespace hx {

// --- movement -------------------------------------------------------------------------------------

class MoveBy : public ActionInterval {
 public:
  static Ref<MoveBy> create(float duration, const Vec2& delta);
  MoveBy* clone() const override;
  MoveBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  MoveBy(float duration, Vec2 delta);
  Vec2 delta_, start_, previous_;
};

class MoveTo : public ActionInterval {
 public:
  static Ref<MoveTo> create(float duration, const Vec2& position);
  MoveTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  MoveTo(float duration, Vec2 position);
  Vec2 end_, start_;
};

// Hops along a straight line: `jumps` parabolic arcs of `height` above the line.
class JumpBy : public ActionInterval {
 public:
  static Ref<JumpBy> create(float duration, const Vec2& delta, float height, int jumps);
  JumpBy* clone() const override;
  JumpBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  JumpBy(float duration, Vec2 delta, float height, int jumps);
  Vec2 delta_, start_, previous_;
  float height_;
  int jumps_;
};

class JumpTo : public ActionInterval {
 public:
  static Ref<JumpTo> create(float duration, const Vec2& position, float height, int jumps);
  JumpTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  JumpTo(float duration, Vec2 position, float height, int jumps);
  Vec2 end_, start_;
  float height_;
  int jumps_;
};

// A cubic Bézier curve from the start position through two control points to an end point. For
// BezierBy the three points are relative to the start; for BezierTo they are positions.
struct BezierConfig {
  Vec2 controlPoint1;
  Vec2 controlPoint2;
  Vec2 endPosition;
};

class BezierBy : public ActionInterval {
 public:
  static Ref<BezierBy> create(float duration, const BezierConfig& config);
  BezierBy* clone() const override;
  BezierBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  BezierBy(float duration, const BezierConfig& config);
  BezierConfig config_;
  Vec2 start_, previous_;
};

class BezierTo : public ActionInterval {
 public:
  static Ref<BezierTo> create(float duration, const BezierConfig& config);
  BezierTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  BezierTo(float duration, const BezierConfig& config);
  BezierConfig config_;  // positions
  BezierConfig relative_;
  Vec2 start_;
};

// --- scale and rotation ---------------------------------------------------------------------------

class ScaleTo : public ActionInterval {
 public:
  static Ref<ScaleTo> create(float duration, float scale);
  static Ref<ScaleTo> create(float duration, float scaleX, float scaleY);
  ScaleTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  ScaleTo(float duration, float sx, float sy);
  float endX_, endY_, startX_ = 1, startY_ = 1;
};

// Multiplies the scale by the factors over the duration.
class ScaleBy : public ActionInterval {
 public:
  static Ref<ScaleBy> create(float duration, float scale);
  static Ref<ScaleBy> create(float duration, float scaleX, float scaleY);
  ScaleBy* clone() const override;
  // Null when a factor is 0 (there is no way back from scale 0).
  ScaleBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  ScaleBy(float duration, float sx, float sy);
  float factorX_, factorY_;
  Vec2 delta_, start_, previous_;  // x, y = scale x, scale y
};

// Turns to an angle (degrees, clockwise) the short way round, ending exactly on it.
class RotateTo : public ActionInterval {
 public:
  static Ref<RotateTo> create(float duration, float degrees);
  RotateTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  RotateTo(float duration, float degrees);
  float end_, start_ = 0, delta_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  static Ref<RotateBy> create(float duration, float degrees);
  RotateBy* clone() const override;
  RotateBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  RotateBy(float duration, float degrees);
  float angle_, start_ = 0, previous_ = 0;
};

// --- opacity, colour, visibility --------------------------------------------------------------------

class FadeTo : public ActionInterval {
 public:
  static Ref<FadeTo> create(float duration, uint8_t opacity);
  FadeTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  FadeTo(float duration, uint8_t opacity);
  uint8_t to_, from_ = 255;
};

// To full opacity.
class FadeIn : public FadeTo {
 public:
  static Ref<FadeIn> create(float duration);
  FadeIn* clone() const override;
  FadeTo* reverse() const override;  // a FadeOut

 private:
  explicit FadeIn(float duration) : FadeTo(duration, 255) {}
  friend class FadeOut;
};

// To full transparency.
class FadeOut : public FadeTo {
 public:
  static Ref<FadeOut> create(float duration);
  FadeOut* clone() const override;
  FadeTo* reverse() const override;  // a FadeIn

 private:
  explicit FadeOut(float duration) : FadeTo(duration, 0) {}
  friend class FadeIn;
};

class TintTo : public ActionInterval {
 public:
  static Ref<TintTo> create(float duration, const Color3B& color);
  static Ref<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b) { return create(duration, {r, g, b}); }
  TintTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  TintTo(float duration, Color3B color);
  Color3B to_, from_;
};

// Shows and hides the node `times` times; the node's own visibility comes back when it stops.
class Blink : public ActionInterval {
 public:
  static Ref<Blink> create(float duration, int times);
  Blink* clone() const override;
  Blink* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  Blink(float duration, int times);
  int times_;
  bool wasVisible_ = true;
};

class DelayTime : public ActionInterval {
 public:
  static Ref<DelayTime> create(float duration);
  DelayTime* clone() const override;
  DelayTime* reverse() const override;
  void update(float) override {}

 private:
  explicit DelayTime(float duration);
};

// --- composition --------------------------------------------------------------------------------------
//
// The combinators work on time, not on frames: whatever part of a step a finished member did not
// use goes to the next member (or round) within the same step, and a step that crosses several
// members runs each of them to its end once, so instant members fire exactly once, in order.
// A callback among the members may stop the combinator, remove the node or run other actions.

// Runs its members one after another. Null entries are skipped; null when nothing is left.
class Sequence : public ActionInterval {
 public:
  static Ref<Sequence> create(std::initializer_list<FiniteTimeAction*> actions);
  static Ref<Sequence> create(const std::vector<FiniteTimeAction*>& actions);
  Sequence* clone() const override;
  // The members reversed, last first; null when one of them has no reverse.
  Sequence* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override;
  void step(float dt) override;
  void update(float t) override;
  size_t size() const { return members_.size(); }

 private:
  struct Member {
    Ref<FiniteTimeAction> action;
    double start;  // seconds from the start of the sequence
  };
  explicit Sequence(std::vector<Ref<FiniteTimeAction>> actions);
  // Brings the members to `seconds` after the start. Time never runs back past a finished member.
  void advanceTo(double seconds);

  std::vector<Member> members_;
  double total_ = 0;
  size_t current_ = 0;          // the first unfinished member
  bool currentStarted_ = false;
  unsigned runs_ = 0;           // changes on every start and stop, so a callback's stop is noticed
};

// Runs its members side by side; it lasts as long as the longest, the others hold their end state.
class Spawn : public ActionInterval {
 public:
  static Ref<Spawn> create(std::initializer_list<FiniteTimeAction*> actions);
  static Ref<Spawn> create(const std::vector<FiniteTimeAction*>& actions);
  Spawn* clone() const override;
  Spawn* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override;
  void step(float dt) override;
  void update(float t) override;

 private:
  struct Member {
    Ref<FiniteTimeAction> action;
    bool finished = false;
  };
  explicit Spawn(std::vector<Ref<FiniteTimeAction>> actions);
  void advanceTo(double seconds);

  std::vector<Member> members_;
  size_t finishedCount_ = 0;
  double total_ = 0;
  unsigned runs_ = 0;
};

// Runs an action `times` times in a row (at least once).
class Repeat : public ActionInterval {
 public:
  static Ref<Repeat> create(FiniteTimeAction* action, unsigned times);
  Repeat* clone() const override;
  Repeat* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override;
  void step(float dt) override;
  void update(float t) override;
  FiniteTimeAction* getInnerAction() const { return inner_.get(); }

 private:
  Repeat(FiniteTimeAction* action, unsigned times);
  void advanceTo(double seconds);

  Ref<FiniteTimeAction> inner_;
  unsigned times_;
  unsigned round_ = 0;
  bool innerStarted_ = false;
  double total_ = 0;
  unsigned runs_ = 0;
};

// Runs an action again and again until stopped. Not a finite action, so it cannot be a member of a
// sequence or spawn. Each step runs at most kMaxRoundsPerStep whole rounds (a long stall skips the
// rest); an inner action of no length runs once per step.
class RepeatForever : public Action {
 public:
  static constexpr int kMaxRoundsPerStep = 1000;
  static Ref<RepeatForever> create(ActionInterval* action);
  RepeatForever* clone() const override;
  RepeatForever* reverse() const;
  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override { return false; }
  void step(float dt) override;
  ActionInterval* getInnerAction() const { return inner_.get(); }

 private:
  explicit RepeatForever(ActionInterval* action);
  Ref<ActionInterval> inner_;
  double elapsed_ = 0;  // within the current round
  unsigned runs_ = 0;
};

}  // namespace hx
