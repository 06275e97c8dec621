/*
 * Changes a node's position, scale, rotation, opacity, colour or visibility over time, and
 * combines such actions. The plain actions read the node's state in startWithTarget() and compute
 * a value from it in update(t), with t running from 0 to 1, so the start must come first. The
 * combinators turn step() or update() into seconds and drive their members only through
 * startWithTarget(), update() and stop(), never through step(). That is why a nested combinator
 * works from update() alone. Each combinator counts its starts and stops in runs_, and compares
 * that count after calls that may have run a callback.
 */
#include "engine/core/actions_interval.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/node.h"
#include "engine/io/log.h"

namespace hx {
namespace {
constexpr const char* kLogTag = "action";
// The base step's slack: float frame steps must not leave a member a millionth of a second short.
constexpr double kSlack = 1e-6;

// Zero passes, and gives an action that ends at once. NaN and the infinities fail std::isfinite,
// which matters because the combinators add up durations and divide by them.
bool checkDuration(const char* call, float d) {
  if (std::isfinite(d) && d >= 0) return true;
  logWarn(kLogTag, std::string(call) + ": duration " + std::to_string(d) + " is negative or not finite; no action made");
  return false;
}

// Exact at both ends, so "To" actions land on their value.
float lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
Vec2 lerp(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

// Rounds to the nearest step, halves away from zero: fading 255 to 0 at t = 0.5 gives 127.5 and so
// 128. The clamp keeps a value outside 0 to 255 from wrapping round in the cast.
uint8_t toByte(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// Height above the straight line of `jumps` equal parabolic hops, zero at every landing.
float hop(float t, float height, int jumps) {
  // The fraction is the place within the current hop. With 2 jumps, t = 0.25 gives 0.5, the top,
  // where 4 * 0.5 * 0.5 = 1 times the height. At t = 1 the fraction is 0, so the path ends on the
  // line; with 0 jumps it is always 0.
  float frac = std::fmod(t * float(jumps), 1.0f);
  return height * 4.0f * frac * (1.0f - frac);
}

// A cubic Bézier curve that starts at the origin.
Vec2 bezierAt(const BezierConfig& c, float t) {
  // The term of the first point, u * u * u, is missing because that point is the origin. At t = 1
  // u is 0 and only endPosition is left.
  float u = 1.0f - t;
  return c.controlPoint1 * (3 * u * u * t) + c.controlPoint2 * (3 * u * t * t) + c.endPosition * (t * t * t);
}

// Ends up in the range [-180, 180]: the short way round.
float shortestTurn(float degrees) {
  // Turning from 350 to 10 gives -340, which becomes +20. fmod keeps the sign of its input, so
  // both sides need a correction.
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

// Drops null entries and takes a share in the others, keeping their order. The result can be
// empty, which the callers must check.
std::vector<Ref<FiniteTimeAction>> keepNonNull(const std::vector<FiniteTimeAction*>& list) {
  std::vector<Ref<FiniteTimeAction>> kept;
  kept.reserve(list.size());
  for (FiniteTimeAction* a : list)
    if (a) kept.emplace_back(a);
  return kept;
}

// Reverse of an interval as an interval (every interval action reverses into one).
Ref<ActionInterval> reverseInterval(const ActionInterval& a) {
  // Owns the new action while it is cast. The result takes its own share before r lets go, and it
  // is null when there is no reverse or the reverse is not an interval.
  Ref<FiniteTimeAction> r(a.reverse());
  return Ref<ActionInterval>(dynamic_cast<ActionInterval*>(r.get()));
}
}  // namespace

// --- movement -------------------------------------------------------------------------------------

MoveBy::MoveBy(float d, Vec2 delta) : delta_(delta) { initWithDuration(d); }

Ref<MoveBy> MoveBy::create(float d, const Vec2& delta) {
  if (!checkDuration("MoveBy::create", d)) return nullptr;
  return Ref<MoveBy>(new MoveBy(d, delta));
}
MoveBy* MoveBy::clone() const { return new MoveBy(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return new MoveBy(duration_, -delta_); }

// start_ and previous_ begin equal to the node's position, so the first update sees no outside
// movement unless something really moved the node in between.
void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
  if (!target_) return;
  // Whatever else moved the node since the last update moves the path along with it.
  start_ += target_->getPosition() - previous_;
  // previous_ must be what was last written to the node, or the next update would take its own
  // movement for an outside one. With a delta of 10 from 0, t = 0.5 writes 5; if another action
  // then adds 3, the node is at 8, start_ becomes 3 and the move ends at 13.
  previous_ = start_ + delta_ * t;
  target_->setPosition(previous_);
}

MoveTo::MoveTo(float d, Vec2 p) : end_(p) { initWithDuration(d); }

Ref<MoveTo> MoveTo::create(float d, const Vec2& p) {
  if (!checkDuration("MoveTo::create", d)) return nullptr;
  return Ref<MoveTo>(new MoveTo(d, p));
}
MoveTo* MoveTo::clone() const { return new MoveTo(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

// Works from the fixed start and end alone, so it overwrites whatever else moved the node since
// the last update.
void MoveTo::update(float t) {
  if (target_) target_->setPosition(lerp(start_, end_, t));
}

JumpBy::JumpBy(float d, Vec2 delta, float height, int jumps) : delta_(delta), height_(height), jumps_(jumps) {
  initWithDuration(d);
}

Ref<JumpBy> JumpBy::create(float d, const Vec2& delta, float height, int jumps) {
  if (!checkDuration("JumpBy::create", d)) return nullptr;
  // Zero jumps are allowed and give a plain straight move.
  if (jumps < 0) {
    logWarn(kLogTag, "JumpBy::create: jump count " + std::to_string(jumps) + " is negative; no action made");
    return nullptr;
  }
  return Ref<JumpBy>(new JumpBy(d, delta, height, jumps));
}
JumpBy* JumpBy::clone() const { return new JumpBy(duration_, delta_, height_, jumps_); }
// The height keeps its sign: the way back hops to the same side of the line.
JumpBy* JumpBy::reverse() const { return new JumpBy(duration_, -delta_, height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
  if (!target_) return;
  // previous_ includes the height of the hop, so only movement from elsewhere is added to the
  // start.
  start_ += target_->getPosition() - previous_;
  previous_ = start_ + Vec2(delta_.x * t, delta_.y * t + hop(t, height_, jumps_));
  target_->setPosition(previous_);
}

JumpTo::JumpTo(float d, Vec2 p, float height, int jumps) : end_(p), height_(height), jumps_(jumps) {
  initWithDuration(d);
}

Ref<JumpTo> JumpTo::create(float d, const Vec2& p, float height, int jumps) {
  if (!checkDuration("JumpTo::create", d)) return nullptr;
  if (jumps < 0) {
    logWarn(kLogTag, "JumpTo::create: jump count " + std::to_string(jumps) + " is negative; no action made");
    return nullptr;
  }
  return Ref<JumpTo>(new JumpTo(d, p, height, jumps));
}
JumpTo* JumpTo::clone() const { return new JumpTo(duration_, end_, height_, jumps_); }

void JumpTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void JumpTo::update(float t) {
  if (!target_) return;
  Vec2 p = lerp(start_, end_, t);
  p.y += hop(t, height_, jumps_);
  target_->setPosition(p);
}

BezierBy::BezierBy(float d, const BezierConfig& c) : config_(c) { initWithDuration(d); }

Ref<BezierBy> BezierBy::create(float d, const BezierConfig& c) {
  if (!checkDuration("BezierBy::create", d)) return nullptr;
  return Ref<BezierBy>(new BezierBy(d, c));
}
BezierBy* BezierBy::clone() const { return new BezierBy(duration_, config_); }

BezierBy* BezierBy::reverse() const {
  // The same curve walked from its end: points relative to the end, control points swapped.
  BezierConfig r;
  // For an end of (10, 0) with control points (2, 5) and (8, 5), the reverse has the end (-10, 0)
  // and the control points (-2, 5) and (-8, 5).
  r.endPosition = -config_.endPosition;
  r.controlPoint1 = config_.controlPoint2 - config_.endPosition;
  r.controlPoint2 = config_.controlPoint1 - config_.endPosition;
  return new BezierBy(duration_, r);
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
  if (!target_) return;
  start_ += target_->getPosition() - previous_;
  previous_ = start_ + bezierAt(config_, t);
  target_->setPosition(previous_);
}

BezierTo::BezierTo(float d, const BezierConfig& c) : config_(c) { initWithDuration(d); }

Ref<BezierTo> BezierTo::create(float d, const BezierConfig& c) {
  if (!checkDuration("BezierTo::create", d)) return nullptr;
  return Ref<BezierTo>(new BezierTo(d, c));
}
BezierTo* BezierTo::clone() const { return new BezierTo(duration_, config_); }

void BezierTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
  // bezierAt() needs points relative to the start, which is known only now. config_ keeps the
  // positions, so the action can be cloned or started again from another place.
  relative_ = {config_.controlPoint1 - start_, config_.controlPoint2 - start_, config_.endPosition - start_};
}

void BezierTo::update(float t) {
  if (!target_) return;
  // Adding the relative end back to the start could miss the end by a rounding error, so the last
  // update uses the given position itself.
  target_->setPosition(t == 1.0f ? config_.endPosition : start_ + bezierAt(relative_, t));
}

// --- scale and rotation ---------------------------------------------------------------------------

ScaleTo::ScaleTo(float d, float sx, float sy) : endX_(sx), endY_(sy) { initWithDuration(d); }

Ref<ScaleTo> ScaleTo::create(float d, float s) { return create(d, s, s); }
Ref<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
  if (!checkDuration("ScaleTo::create", d)) return nullptr;
  return Ref<ScaleTo>(new ScaleTo(d, sx, sy));
}
ScaleTo* ScaleTo::clone() const { return new ScaleTo(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy::ScaleBy(float d, float sx, float sy) : factorX_(sx), factorY_(sy) { initWithDuration(d); }

Ref<ScaleBy> ScaleBy::create(float d, float s) { return create(d, s, s); }
Ref<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
  if (!checkDuration("ScaleBy::create", d)) return nullptr;
  return Ref<ScaleBy>(new ScaleBy(d, sx, sy));
}
ScaleBy* ScaleBy::clone() const { return new ScaleBy(duration_, factorX_, factorY_); }
ScaleBy* ScaleBy::reverse() const {
  if (factorX_ == 0 || factorY_ == 0) return nullptr;
  // A factor of 4 takes scale 1 to 4; the reverse, 0.25, then has a delta of 4 * (0.25 - 1) = -3
  // and leads back to 1.
  return new ScaleBy(duration_, 1.0f / factorX_, 1.0f / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = {target->getScaleX(), target->getScaleY()};
  // The amount to add is fixed at the start: scale 2 with factor 3 gives a delta of 4 and ends at
  // 6. Two actions that start together at scale 1 with factors 2 and 3 add 1 and 2 and so end at
  // 4, not at 6.
  delta_ = {start_.x * (factorX_ - 1.0f), start_.y * (factorY_ - 1.0f)};
}

void ScaleBy::update(float t) {
  if (!target_) return;
  // Additive like MoveBy, so two scalings at once both take effect.
  start_ += Vec2(target_->getScaleX(), target_->getScaleY()) - previous_;
  previous_ = start_ + delta_ * t;
  target_->setScale(previous_.x, previous_.y);
}

RotateTo::RotateTo(float d, float deg) : end_(deg) { initWithDuration(d); }

Ref<RotateTo> RotateTo::create(float d, float deg) {
  if (!checkDuration("RotateTo::create", d)) return nullptr;
  return Ref<RotateTo>(new RotateTo(d, deg));
}
RotateTo* RotateTo::clone() const { return new RotateTo(duration_, end_); }

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
  // At most half a turn either way, however many full turns lie between the two angles.
  delta_ = shortestTurn(end_ - start_);
}

void RotateTo::update(float t) {
  // The end angle is set as given, not as start plus turn: from 350 to 10 the turn passes through
  // 360 and would end on 370.
  if (target_) target_->setRotation(t == 1.0f ? end_ : start_ + delta_ * t);
}

RotateBy::RotateBy(float d, float deg) : angle_(deg) { initWithDuration(d); }

Ref<RotateBy> RotateBy::create(float d, float deg) {
  if (!checkDuration("RotateBy::create", d)) return nullptr;
  return Ref<RotateBy>(new RotateBy(d, deg));
}
RotateBy* RotateBy::clone() const { return new RotateBy(duration_, angle_); }
RotateBy* RotateBy::reverse() const { return new RotateBy(duration_, -angle_); }

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (!target_) return;
  start_ += target_->getRotation() - previous_;
  previous_ = start_ + angle_ * t;
  target_->setRotation(previous_);
}

// --- opacity, colour, visibility --------------------------------------------------------------------

FadeTo::FadeTo(float d, uint8_t o) : to_(o) { initWithDuration(d); }

Ref<FadeTo> FadeTo::create(float d, uint8_t o) {
  if (!checkDuration("FadeTo::create", d)) return nullptr;
  return Ref<FadeTo>(new FadeTo(d, o));
}
FadeTo* FadeTo::clone() const { return new FadeTo(duration_, to_); }

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (target_) target_->setOpacity(toByte(lerp(float(from_), float(to_), t)));
}

Ref<FadeIn> FadeIn::create(float d) {
  if (!checkDuration("FadeIn::create", d)) return nullptr;
  return Ref<FadeIn>(new FadeIn(d));
}
FadeIn* FadeIn::clone() const { return new FadeIn(duration_); }
// Fades to 0, not to the opacity the node had before the FadeIn.
FadeTo* FadeIn::reverse() const { return new FadeOut(duration_); }

Ref<FadeOut> FadeOut::create(float d) {
  if (!checkDuration("FadeOut::create", d)) return nullptr;
  return Ref<FadeOut>(new FadeOut(d));
}
FadeOut* FadeOut::clone() const { return new FadeOut(duration_); }
FadeTo* FadeOut::reverse() const { return new FadeIn(duration_); }

TintTo::TintTo(float d, Color3B c) : to_(c) { initWithDuration(d); }

Ref<TintTo> TintTo::create(float d, const Color3B& c) {
  if (!checkDuration("TintTo::create", d)) return nullptr;
  return Ref<TintTo>(new TintTo(d, c));
}
TintTo* TintTo::clone() const { return new TintTo(duration_, to_); }

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}

void TintTo::update(float t) {
  if (!target_) return;
  target_->setColor({toByte(lerp(from_.r, to_.r, t)), toByte(lerp(from_.g, to_.g, t)), toByte(lerp(from_.b, to_.b, t))});
}

Blink::Blink(float d, int times) : times_(times) { initWithDuration(d); }

Ref<Blink> Blink::create(float d, int times) {
  if (!checkDuration("Blink::create", d)) return nullptr;
  if (times <= 0) {
    logWarn(kLogTag, "Blink::create: blink count " + std::to_string(times) + " is not positive; no action made");
    return nullptr;
  }
  return Ref<Blink>(new Blink(d, times));
}
Blink* Blink::clone() const { return new Blink(duration_, times_); }
Blink* Blink::reverse() const { return clone(); }

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  wasVisible_ = target->isVisible();
}

// Also covers a stop in the middle of a blink, when the node may be hidden. The visibility goes
// back before the base class ends the run, while target_ can still be used.
void Blink::stop() {
  if (target_) target_->setVisible(wasVisible_);
  ActionInterval::stop();
}

void Blink::update(float t) {
  if (!target_) return;
  // Each blink: hidden for the first half of its slice, shown for the second.
  float slice = 1.0f / float(times_);
  // With 2 blinks a slice is 0.5: hidden up to 0.25, shown up to 0.5, and so on. At t = 1 the
  // remainder is 0, which means hidden, so the final visibility has to come from stop().
  target_->setVisible(std::fmod(t, slice) > slice * 0.5f);
}

DelayTime::DelayTime(float d) { initWithDuration(d); }

Ref<DelayTime> DelayTime::create(float d) {
  if (!checkDuration("DelayTime::create", d)) return nullptr;
  return Ref<DelayTime>(new DelayTime(d));
}
DelayTime* DelayTime::clone() const { return new DelayTime(duration_); }
DelayTime* DelayTime::reverse() const { return clone(); }

// --- Sequence -------------------------------------------------------------------------------------

Sequence::Sequence(std::vector<Ref<FiniteTimeAction>> actions) {
  members_.reserve(actions.size());
  for (auto& a : actions) {
    // A member starts where the ones before it end: durations 1, 0 and 2 give the starts 0, 1 and
    // 1 and a total of 3. The sums are kept as double so that rounding does not build up over many
    // members.
    members_.push_back({a, total_});
    total_ += a->getDuration();
  }
  initWithDuration(float(total_));
}

Ref<Sequence> Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Ref<Sequence> Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  auto kept = keepNonNull(actions);
  // A sequence therefore has at least one member, which startWithTarget() relies on when it takes
  // members_[0].
  if (kept.empty()) {
    logWarn(kLogTag, "Sequence::create: no actions given (" + std::to_string(actions.size()) + " null); no action made");
    return nullptr;
  }
  return Ref<Sequence>(new Sequence(std::move(kept)));
}

Sequence* Sequence::clone() const {
  std::vector<Ref<FiniteTimeAction>> copies;
  for (auto& m : members_) copies.emplace_back(m.action->clone());
  return new Sequence(std::move(copies));
}

Sequence* Sequence::reverse() const {
  std::vector<Ref<FiniteTimeAction>> back;
  for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
    Ref<FiniteTimeAction> r(it->action->reverse());
    // One member without a reverse gives up the whole; back releases the reverses already made.
    if (!r) return nullptr;
    back.push_back(r);
  }
  return new Sequence(std::move(back));
}

void Sequence::startWithTarget(Node* target) {
  // On a restart in mid-run the running member is stopped first, so that it can clean up, as Blink
  // does. Members before it were stopped when they ended, and later ones have not started.
  if (currentStarted_ && current_ < members_.size()) members_[current_].action->stop();
  ActionInterval::startWithTarget(target);
  // Tells an advanceTo() still on the call stack that its run is over.
  ++runs_;
  current_ = 0;
  // Only the first member starts now. The others start when their turn comes, so they read the
  // node's state as the members before them left it.
  members_[0].action->startWithTarget(target);
  currentStarted_ = true;
}

void Sequence::stop() {
  if (currentStarted_ && current_ < members_.size()) members_[current_].action->stop();
  currentStarted_ = false;
  ++runs_;
  ActionInterval::stop();
}

bool Sequence::isDone() const { return current_ >= members_.size(); }

void Sequence::step(float dt) {
  elapsed_ += dt;
  // Within the slack of the end, time snaps to total_, so the last member finishes in this step
  // instead of waiting for another.
  advanceTo(elapsed_ + kSlack >= total_ ? total_ : elapsed_);
}

// Used when this sequence is itself a member of a combinator. The end maps to total_ exactly,
// without going through the float fraction.
void Sequence::update(float t) { advanceTo(t >= 1.0f ? total_ : double(t) * total_); }

// Finishes every member that ends by the given time and leaves the one after them part way. With
// durations 1, 0 and 2, a first call with 1.5 runs the first to its end, fires the second, starts
// the third and updates it with 0.5 / 2 = 0.25.
void Sequence::advanceTo(double seconds) {
  const unsigned run = runs_;
  while (current_ < members_.size()) {
    const Member& m = members_[current_];
    if (!currentStarted_) {
      m.action->startWithTarget(target_);
      currentStarted_ = true;
    }
    double d = m.action->getDuration();
    double local = seconds - m.start;
    // A member of no length goes straight to the finishing branch, which also keeps the division
    // below from dividing by zero.
    if (d > 0 && local + kSlack < d) {
      // The local time can be just below 0 when the member before ended within the slack, or when
      // the time given runs back; it then counts as 0.
      m.action->update(float(std::max(0.0, local) / d));
      return;
    }
    m.action->update(1.0f);
    // This must come before the lines below: after a restart in the callback, the member state
    // belongs to the new run, and going on would stop a member or move current_ on in that run.
    if (run != runs_) return;  // a callback stopped or restarted the sequence
    m.action->stop();
    currentStarted_ = false;
    ++current_;
  }
}

// --- Spawn ----------------------------------------------------------------------------------------

Spawn::Spawn(std::vector<Ref<FiniteTimeAction>> actions) {
  members_.reserve(actions.size());
  for (auto& a : actions) {
    // Members share one start, so the longest sets the length and no start times are stored.
    total_ = std::max(total_, double(a->getDuration()));
    members_.push_back({a});
  }
  initWithDuration(float(total_));
}

Ref<Spawn> Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Ref<Spawn> Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  auto kept = keepNonNull(actions);
  if (kept.empty()) {
    logWarn(kLogTag, "Spawn::create: no actions given (" + std::to_string(actions.size()) + " null); no action made");
    return nullptr;
  }
  return Ref<Spawn>(new Spawn(std::move(kept)));
}

Spawn* Spawn::clone() const {
  std::vector<Ref<FiniteTimeAction>> copies;
  for (auto& m : members_) copies.emplace_back(m.action->clone());
  return new Spawn(std::move(copies));
}

Spawn* Spawn::reverse() const {
  std::vector<Ref<FiniteTimeAction>> back;
  for (auto& m : members_) {
    Ref<FiniteTimeAction> r(m.action->reverse());
    if (!r) return nullptr;
    back.push_back(r);
  }
  return new Spawn(std::move(back));
}

void Spawn::startWithTarget(Node* target) {
  // A target means an earlier run may still be going. Its unfinished members are stopped before
  // they start again; finished ones have had their stop already.
  if (target_)
    for (auto& m : members_)
      if (!m.finished) m.action->stop();
  ActionInterval::startWithTarget(target);
  ++runs_;
  finishedCount_ = 0;
  for (auto& m : members_) {
    m.finished = false;
    m.action->startWithTarget(target);
  }
}

void Spawn::stop() {
  if (target_)
    for (auto& m : members_)
      if (!m.finished) m.action->stop();
  ++runs_;
  ActionInterval::stop();
}

bool Spawn::isDone() const { return finishedCount_ == members_.size(); }

void Spawn::step(float dt) {
  elapsed_ += dt;
  advanceTo(elapsed_ + kSlack >= total_ ? total_ : elapsed_);
}

void Spawn::update(float t) { advanceTo(t >= 1.0f ? total_ : double(t) * total_); }

// Every member gets the same time, measured from the common start. With durations 1 and 2, the
// time 1.5 finishes the first and updates the second with 0.75.
void Spawn::advanceTo(double seconds) {
  const unsigned run = runs_;
  for (auto& m : members_) {
    // Without this, an instant member would fire again on every step until the longest member
    // ends.
    if (m.finished) continue;
    double d = m.action->getDuration();
    if (d > 0 && seconds + kSlack < d) {
      m.action->update(float(std::max(0.0, seconds) / d));
    } else {
      // Shorter members stop at their end and keep it while the longer ones go on.
      m.action->update(1.0f);
      // After a stop or restart from the callback, marking this member finished would spoil the
      // count of the new run, and isDone() compares that count with the number of members.
      if (run != runs_) return;
      m.action->stop();
      m.finished = true;
      ++finishedCount_;
    }
    // A partial update can run callbacks too, for example from an instant action in a nested
    // sequence, so the count is checked after either branch.
    if (run != runs_) return;
  }
}

// --- Repeat ---------------------------------------------------------------------------------------

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : inner_(action), times_(times) {
  total_ = double(inner_->getDuration()) * times_;
  initWithDuration(float(total_));
}

Ref<Repeat> Repeat::create(FiniteTimeAction* action, unsigned times) {
  // Holds the action for the length of the call, so one that came without an owner is released
  // when it is turned down below.
  Ref<FiniteTimeAction> keep(action);
  if (!action) {
    logWarn(kLogTag, "Repeat::create: no action to repeat; no action made");
    return nullptr;
  }
  if (times == 0) {
    logWarn(kLogTag, "Repeat::create: zero repeats; no action made");
    return nullptr;
  }
  return Ref<Repeat>(new Repeat(action, times));
}

Repeat* Repeat::clone() const { return new Repeat(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
  Ref<FiniteTimeAction> r(inner_->reverse());
  // The new Repeat takes its own share in the reverse before r lets go of it.
  return r ? new Repeat(r.get(), times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
  if (innerStarted_) inner_->stop();
  ActionInterval::startWithTarget(target);
  ++runs_;
  round_ = 0;
  inner_->startWithTarget(target);
  innerStarted_ = true;
}

void Repeat::stop() {
  if (innerStarted_) inner_->stop();
  innerStarted_ = false;
  ++runs_;
  ActionInterval::stop();
}

bool Repeat::isDone() const { return round_ >= times_; }

void Repeat::step(float dt) {
  elapsed_ += dt;
  advanceTo(elapsed_ + kSlack >= total_ ? total_ : elapsed_);
}

void Repeat::update(float t) { advanceTo(t >= 1.0f ? total_ : double(t) * total_); }

// Runs whole rounds until the time falls inside one. With an inner length of 2 and 3 rounds, the
// time 5 finishes the first two and updates the third with 0.5. An inner action of no length runs
// all its rounds in the first call.
void Repeat::advanceTo(double seconds) {
  const unsigned run = runs_;
  const double d = inner_->getDuration();
  while (round_ < times_) {
    // Each round starts the inner action afresh, so a relative move goes on from where the last
    // round left the node.
    if (!innerStarted_) {
      inner_->startWithTarget(target_);
      innerStarted_ = true;
    }
    // The start of the round comes from a multiplication, not a running sum, so no error builds up
    // over many rounds.
    double local = seconds - double(round_) * d;
    if (d > 0 && local + kSlack < d) {
      inner_->update(float(std::max(0.0, local) / d));
      return;
    }
    inner_->update(1.0f);
    // After a stop or restart from a callback, round_ and innerStarted_ no longer belong to this
    // call.
    if (run != runs_) return;
    inner_->stop();
    innerStarted_ = false;
    ++round_;
  }
}

// --- RepeatForever --------------------------------------------------------------------------------

RepeatForever::RepeatForever(ActionInterval* action) : inner_(action) {}

Ref<RepeatForever> RepeatForever::create(ActionInterval* action) {
  Ref<ActionInterval> keep(action);
  if (!action) {
    logWarn(kLogTag, "RepeatForever::create: no action to repeat; no action made");
    return nullptr;
  }
  return Ref<RepeatForever>(new RepeatForever(action));
}

RepeatForever* RepeatForever::clone() const { return new RepeatForever(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
  // The inner action must be an interval, so its reverse goes through the cast in
  // reverseInterval().
  Ref<ActionInterval> r = reverseInterval(*inner_);
  return r ? new RepeatForever(r.get()) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
  // The inner action is started together with this one and again after each round, so a target is
  // enough to tell that it is running.
  if (target_) inner_->stop();
  Action::startWithTarget(target);
  ++runs_;
  elapsed_ = 0;
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  if (target_) inner_->stop();
  ++runs_;
  Action::stop();
}

void RepeatForever::step(float dt) {
  const unsigned run = runs_;
  const double d = inner_->getDuration();
  // Ends the round and starts the next; false when a callback stopped this action meanwhile.
  auto nextRound = [&] {
    inner_->update(1.0f);
    // The stop and start below would otherwise bring the inner action back to life after a
    // callback had stopped this one.
    if (run != runs_) return false;
    inner_->stop();
    inner_->startWithTarget(target_);
    return true;
  };
  // Without this case the loop below would run round after round without using up any time, and
  // the last line would divide by zero or nearly so.
  if (d <= kSlack) {
    nextRound();
    elapsed_ = 0;
    return;
  }
  elapsed_ += dt;
  // One long step can hold several rounds: with a length of 0.5 and 1.3 seconds elapsed, two
  // rounds finish and 0.3 is left, which updates the third with 0.6.
  for (int rounds = 0; elapsed_ + kSlack >= d; ++rounds) {
    if (rounds == kMaxRoundsPerStep) {
      // Whole rounds beyond the limit are dropped, but the place within the round is kept, so the
      // action stays in time.
      elapsed_ = std::fmod(elapsed_, d);
      break;
    }
    if (!nextRound()) return;
    // A round may end up to the slack early, which would leave a tiny negative rest.
    elapsed_ = std::max(0.0, elapsed_ - d);
  }
  // The inner action has already been started for this round, so the time left over shows in the
  // same step.
  inner_->update(float(elapsed_ / d));
}

}  // namespace hx
