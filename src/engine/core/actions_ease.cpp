/*
 * Runs an interval action along a curve by changing only the progress it is given. The eased
 * action keeps the clock: its inherited step() turns elapsed time into t, update() bends t through
 * ease(), and the inner action receives the result through its own update() without ever being
 * stepped here. Starting and stopping are passed on so that the inner action has its target while
 * it is updated. Factories refuse unusable arguments with a warning and a null result, and
 * reverse() pairs the reversed inner action with the mirror curve.
 */
#include "engine/core/actions_ease.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/geometry.h"
#include "engine/io/log.h"

namespace hx {

namespace easing {

// The power curves clamp: a negative base would give NaN when an outer ease overshoots.
float easeIn(float t, float rate) { return std::pow(std::clamp(t, 0.0f, 1.0f), rate); }
float easeOut(float t, float rate) { return 1.0f - std::pow(1.0f - std::clamp(t, 0.0f, 1.0f), rate); }

float sineIn(float t) { return 1.0f - std::cos(t * kPi * 0.5f); }
float sineOut(float t) { return std::sin(t * kPi * 0.5f); }

// The cubic dips to about -0.1 near t = 0.42 before it climbs to 1, so what it drives must accept
// negative progress.
float backIn(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }
float backOut(float t) {
  t -= 1.0f;
  return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

// With period 0.3 the shift is 0.075: the curve first crosses 1 at t = 0.075 and reaches about
// 1.35 at t = 0.15. The ends are returned outright because the envelope is still 2^-10 at t = 1,
// which would leave the result slightly off 1. The period is a divisor and must not be 0.
float elasticOut(float t, float period) {
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  // A sine wave a quarter period late, so it starts at its lowest, in a halving envelope.
  float shift = period / 4.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * 2.0f * kPi / period) + 1.0f;
}
float elasticIn(float t, float period) { return 1.0f - elasticOut(1.0f - t, period); }

float bounceOut(float t) {
  if (t >= 1.0f) return 1.0f;
  // Four parabolas of falling height that touch 1 at 1/2.75, 2/2.75, 2.5/2.75 and 1.
  constexpr float k = 7.5625f, w = 2.75f;
  // k is w squared, so this first fall reaches exactly 1 at t = 1/w. Each later branch moves t to
  // the middle of its own arc and adds that arc's lowest value: t = 0.5 becomes about -0.045 and
  // gives 0.0156 + 0.75 = 0.7656.
  if (t < 1.0f / w) return k * t * t;
  if (t < 2.0f / w) {
    t -= 1.5f / w;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / w) {
    t -= 2.25f / w;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / w;
  return k * t * t + 0.984375f;
}
float bounceIn(float t) { return 1.0f - bounceOut(1.0f - t); }

}  // namespace easing

namespace {
constexpr const char* kLogTag = "action";

// The finiteness test is there for +infinity, which would pass v > 0; NaN fails either way.
bool checkPositive(const char* call, const char* what, float v) {
  if (std::isfinite(v) && v > 0) return true;
  logWarn(kLogTag, std::string(call) + ": " + what + " " + std::to_string(v) + " is not positive; no action made");
  return false;
}
}  // namespace

// Reads the inner duration once, so inner must not be null and a later change to its duration does
// not reach this action.
ActionEase::ActionEase(ActionInterval* inner) : inner_(inner) { initWithDuration(inner->getDuration()); }

bool ActionEase::checkInner(const char* call, ActionInterval* inner) {
  if (inner) return true;
  logWarn(kLogTag, std::string(call) + ": no action to ease; no action made");
  return false;
}

// The cast gives null both for a missing reverse and for one that is not an interval action; in
// the latter case r releases the unwanted object on return.
Ref<ActionInterval> ActionEase::reversedInner() const {
  Ref<FiniteTimeAction> r(inner_->reverse());
  return Ref<ActionInterval>(dynamic_cast<ActionInterval*>(r.get()));
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

// target_ doubles as the "still running" mark and must be read before the base class clears it; a
// second stop() therefore does not reach the inner action.
void ActionEase::stop() {
  if (target_) inner_->stop();
  ActionInterval::stop();
}

// The end bypasses the curve, since rounding could leave ease(1) just off 1. Values from the curve
// are passed on unclamped, below 0 or above 1 included.
void ActionEase::update(float t) { inner_->update(t >= 1.0f ? 1.0f : ease(t)); }

Ref<EaseIn> EaseIn::create(ActionInterval* a, float rate) {
  // Holds the action during the checks, so that a fresh one nobody owns is released when they
  // fail.
  Ref<ActionInterval> keep(a);
  if (!checkInner("EaseIn::create", a) || !checkPositive("EaseIn::create", "rate", rate)) return nullptr;
  return Ref<EaseIn>(new EaseIn(a, rate));
}
EaseIn* EaseIn::clone() const { return new EaseIn(inner_->clone(), rate_); }
// The mirror curve makes the reverse retrace the same motion: at rate 2, t = 0.25 gives 1 - 0.75^2
// = 0.4375, the point the forward run had at t = 0.75, where it was 0.5625 along.
ActionEase* EaseIn::reverse() const {
  Ref<ActionInterval> r = reversedInner();
  return r ? new EaseOut(r.get(), rate_) : nullptr;
}

Ref<EaseOut> EaseOut::create(ActionInterval* a, float rate) {
  Ref<ActionInterval> keep(a);
  if (!checkInner("EaseOut::create", a) || !checkPositive("EaseOut::create", "rate", rate)) return nullptr;
  return Ref<EaseOut>(new EaseOut(a, rate));
}
EaseOut* EaseOut::clone() const { return new EaseOut(inner_->clone(), rate_); }
ActionEase* EaseOut::reverse() const {
  Ref<ActionInterval> r = reversedInner();
  return r ? new EaseIn(r.get(), rate_) : nullptr;
}

Ref<EaseElasticIn> EaseElasticIn::create(ActionInterval* a, float period) {
  Ref<ActionInterval> keep(a);
  if (!checkInner("EaseElasticIn::create", a) || !checkPositive("EaseElasticIn::create", "period", period))
    return nullptr;
  return Ref<EaseElasticIn>(new EaseElasticIn(a, period));
}
EaseElasticIn* EaseElasticIn::clone() const { return new EaseElasticIn(inner_->clone(), period_); }
ActionEase* EaseElasticIn::reverse() const {
  Ref<ActionInterval> r = reversedInner();
  return r ? new EaseElasticOut(r.get(), period_) : nullptr;
}

Ref<EaseElasticOut> EaseElasticOut::create(ActionInterval* a, float period) {
  Ref<ActionInterval> keep(a);
  if (!checkInner("EaseElasticOut::create", a) || !checkPositive("EaseElasticOut::create", "period", period))
    return nullptr;
  return Ref<EaseElasticOut>(new EaseElasticOut(a, period));
}
EaseElasticOut* EaseElasticOut::clone() const { return new EaseElasticOut(inner_->clone(), period_); }
ActionEase* EaseElasticOut::reverse() const {
  Ref<ActionInterval> r = reversedInner();
  return r ? new EaseElasticIn(r.get(), period_) : nullptr;
}

// Mirror's constructor is private, so the two classes of a pair must be friends of each other.
#define HX_DEFINE_EASE(Name, Mirror, curve)                                        \
  Ref<Name> Name::create(ActionInterval* a) {                                      \
    Ref<ActionInterval> keep(a);                                                   \
    if (!checkInner(#Name "::create", a)) return nullptr;                          \
    return Ref<Name>(new Name(a));                                                 \
  }                                                                                \
  Name* Name::clone() const { return new Name(inner_->clone()); }                  \
  ActionEase* Name::reverse() const {                                              \
    Ref<ActionInterval> r = reversedInner();                                       \
    return r ? new Mirror(r.get()) : nullptr;                                      \
  }                                                                                \
  float Name::ease(float t) const { return curve(t); }

HX_DEFINE_EASE(EaseSineIn, EaseSineOut, easing::sineIn)
HX_DEFINE_EASE(EaseSineOut, EaseSineIn, easing::sineOut)
HX_DEFINE_EASE(EaseBackIn, EaseBackOut, easing::backIn)
HX_DEFINE_EASE(EaseBackOut, EaseBackIn, easing::backOut)
HX_DEFINE_EASE(EaseBounceIn, EaseBounceOut, easing::bounceIn)
HX_DEFINE_EASE(EaseBounceOut, EaseBounceIn, easing::bounceOut)
#undef HX_DEFINE_EASE

}  // namespace hx
