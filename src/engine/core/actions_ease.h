#pragma once
// Easing: an action that runs another interval action along a curve of its progress. The curves
// are free functions in hx::easing (t in [0, 1], f(0) = 0, f(1) = 1) so they can be probed alone.
#include "engine/core/action.h"

namespace hx {

namespace easing {
constexpr float kBackOvershoot = 1.70158f;  // back curves overshoot by 10 %
constexpr float kElasticPeriod = 0.3f;

float easeIn(float t, float rate);           // t^rate
float easeOut(float t, float rate);          // 1 - (1 - t)^rate, the mirror of easeIn
float sineIn(float t);
float sineOut(float t);
float backIn(float t);                       // pulls back below 0 first
float backOut(float t);                      // overshoots past 1, then settles
float elasticIn(float t, float period = kElasticPeriod);
float elasticOut(float t, float period = kElasticPeriod);  // springs past 1 and rings down
float bounceIn(float t);
float bounceOut(float t);                    // falls to 1 and bounces on it, smaller each time
}  // namespace easing

// Base of the eased actions: lasts as long as the inner action and hands it the eased progress.
// The inner action ends exactly at its t = 1.
class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  ActionInterval* getInnerAction() const { return inner_.get(); }
  ActionEase* clone() const override = 0;
  virtual float ease(float t) const = 0;

 protected:
  explicit ActionEase(ActionInterval* inner);
  // Null (with a log line naming `call`) when the inner action is missing.
  static bool checkInner(const char* call, ActionInterval* inner);
  // The inner action's reverse, or null when it has none.
  Ref<ActionInterval> reversedInner() const;
  Ref<ActionInterval> inner_;
};

// Polynomial ease with a rate (> 0); 2 is quadratic, 3 cubic.
class EaseIn : public ActionEase {
 public:
  static Ref<EaseIn> create(ActionInterval* action, float rate);
  EaseIn* clone() const override;
  ActionEase* reverse() const override;  // an EaseOut of the reversed action
  float ease(float t) const override { return easing::easeIn(t, rate_); }

 private:
  EaseIn(ActionInterval* a, float rate) : ActionEase(a), rate_(rate) {}
  float rate_;
  friend class EaseOut;
};

class EaseOut : public ActionEase {
 public:
  static Ref<EaseOut> create(ActionInterval* action, float rate);
  EaseOut* clone() const override;
  ActionEase* reverse() const override;
  float ease(float t) const override { return easing::easeOut(t, rate_); }

 private:
  EaseOut(ActionInterval* a, float rate) : ActionEase(a), rate_(rate) {}
  float rate_;
  friend class EaseIn;
};

// The curves without parameters share one shape: create, clone, and a reverse into the mirror curve.
#define HX_DECLARE_EASE(Name, Mirror)                                  \
  class Name : public ActionEase {                                     \
   public:                                                             \
    static Ref<Name> create(ActionInterval* action);                   \
    Name* clone() const override;                                      \
    ActionEase* reverse() const override;                              \
    float ease(float t) const override;                                \
                                                                       \
   private:                                                            \
    explicit Name(ActionInterval* a) : ActionEase(a) {}                \
    friend class Mirror;                                               \
  };

class EaseSineOut;
class EaseBackOut;
class EaseBounceOut;
HX_DECLARE_EASE(EaseSineIn, EaseSineOut)
HX_DECLARE_EASE(EaseSineOut, EaseSineIn)
HX_DECLARE_EASE(EaseBackIn, EaseBackOut)
HX_DECLARE_EASE(EaseBackOut, EaseBackIn)
HX_DECLARE_EASE(EaseBounceIn, EaseBounceOut)
HX_DECLARE_EASE(EaseBounceOut, EaseBounceIn)
#undef HX_DECLARE_EASE

class EaseElasticOut;

// Elastic curves with their period (> 0; shorter rings faster).
class EaseElasticIn : public ActionEase {
 public:
  static Ref<EaseElasticIn> create(ActionInterval* action, float period = easing::kElasticPeriod);
  EaseElasticIn* clone() const override;
  ActionEase* reverse() const override;
  float ease(float t) const override { return easing::elasticIn(t, period_); }

 private:
  EaseElasticIn(ActionInterval* a, float period) : ActionEase(a), period_(period) {}
  float period_;
  friend class EaseElasticOut;
};

class EaseElasticOut : public ActionEase {
 public:
  static Ref<EaseElasticOut> create(ActionInterval* action, float period = easing::kElasticPeriod);
  EaseElasticOut* clone() const override;
  ActionEase* reverse() const override;
  float ease(float t) const override { return easing::elasticOut(t, period_); }
  float getPeriod() const { return period_; }

 private:
  EaseElasticOut(ActionInterval* a, float period) : ActionEase(a), period_(period) {}
  float period_;
  friend class EaseElasticIn;
};

}  // namespace hx
