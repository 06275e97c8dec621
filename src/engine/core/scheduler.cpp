#include "engine/core/scheduler.h"

#include <algorithm>
#include <limits>

namespace hx {
namespace {
// Frame steps are floats; a tiny slack keeps 300 steps of 1/60 s at exactly 5 s.
constexpr double kSlack = 1e-6;

// The paused list is a set kept in a vector (each target at most once): erasing swaps the last entry
// in, so a scene's worth of nodes leaving, paused and cleaned up in the same order, stays cheap.
void forgetPause(std::vector<void*>& paused, void* target) {
  auto it = std::find(paused.begin(), paused.end(), target);
  if (it == paused.end()) return;
  *it = paused.back();
  paused.pop_back();
}

template <class Updates>
void sortByPriority(Updates& v) {
  auto byPriority = [](auto& a, auto& b) { return a.priority < b.priority; };
  if (!std::is_sorted(v.begin(), v.end(), byPriority)) std::stable_sort(v.begin(), v.end(), byPriority);
}
}  // namespace

Scheduler::Timer* Scheduler::findTimer(const std::string& key, void* target) {
  for (auto* list : {&timers_, &pendingTimers_})
    for (auto& t : *list)
      if (!t.dead && t.target == target && t.key == key) return &t;
  return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const std::string& key, void* target) const {
  return const_cast<Scheduler*>(this)->findTimer(key, target);
}

void Scheduler::schedule(Callback cb, void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
  if (Timer* t = findTimer(key, target)) {
    t->interval = interval;
    return;
  }
  Timer t;
  t.target = target;
  t.key = key;
  t.cb = std::move(cb);
  t.interval = double(std::max(0.0f, interval));
  t.delay = double(std::max(0.0f, delay));
  t.repeat = repeat;
  t.useDelay = delay > 0;
  t.paused = paused || isTargetPaused(target);
  (updating_ ? pendingTimers_ : timers_).push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, void* target) {
  Timer* t = findTimer(key, target);
  if (!t) return;
  t->dead = true;
  if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const { return findTimer(key, target) != nullptr; }

void Scheduler::unscheduleAllForTarget(void* target) {
  // Every node calls this when it is cleaned up and when it dies, mostly with nothing scheduled:
  // compact only when something was actually ended.
  bool ended = false;
  for (auto* list : {&timers_, &pendingTimers_})
    for (auto& t : *list)
      if (t.target == target && !t.dead) t.dead = ended = true;
  for (auto* list : {&updates_, &pendingUpdates_})
    for (auto& u : *list)
      if (u.target == target && !u.dead) u.dead = ended = true;
  // Forget the pause too: dead nodes left in the list would make it grow with every removed node
  // (and slow every pause check), or pause a newcomer at the same address.
  forgetPause(pausedTargets_, target);
  if (ended && !updating_) compact();
}

void Scheduler::unscheduleAll() {
  for (auto* list : {&timers_, &pendingTimers_})
    for (auto& t : *list) t.dead = true;
  for (auto* list : {&updates_, &pendingUpdates_})
    for (auto& u : *list) u.dead = true;
  pausedTargets_.clear();
  if (!updating_) compact();
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback cb) {
  for (auto* list : {&updates_, &pendingUpdates_})
    for (auto& u : *list)
      if (!u.dead && u.target == target) {
        if (u.priority != priority) {
          u.priority = priority;
          if (!updating_) sortByPriority(updates_);
        }
        return;
      }
  Update u{target, priority, std::move(cb), paused || isTargetPaused(target)};
  (updating_ ? pendingUpdates_ : updates_).push_back(std::move(u));
  if (!updating_) sortByPriority(updates_);
}

void Scheduler::unscheduleUpdate(void* target) {
  bool ended = false;
  for (auto* list : {&updates_, &pendingUpdates_})
    for (auto& u : *list)
      if (u.target == target && !u.dead) u.dead = ended = true;
  if (ended && !updating_) compact();
}

void Scheduler::pauseTarget(void* target) {
  if (!isTargetPaused(target)) pausedTargets_.push_back(target);
  for (auto* list : {&timers_, &pendingTimers_})
    for (auto& t : *list)
      if (t.target == target) t.paused = true;
  for (auto* list : {&updates_, &pendingUpdates_})
    for (auto& u : *list)
      if (u.target == target) u.paused = true;
}

void Scheduler::resumeTarget(void* target) {
  forgetPause(pausedTargets_, target);
  for (auto* list : {&timers_, &pendingTimers_})
    for (auto& t : *list)
      if (t.target == target) t.paused = false;
  for (auto* list : {&updates_, &pendingUpdates_})
    for (auto& u : *list)
      if (u.target == target) u.paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
  return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

size_t Scheduler::timerCount() const {
  size_t n = 0;
  for (auto* list : {&timers_, &pendingTimers_})
    for (auto& t : *list) n += !t.dead;
  return n;
}

double Scheduler::nextDue() const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  for (auto* list : {&updates_, &pendingUpdates_})
    for (auto& u : *list)
      if (!u.dead && !u.paused) return 0;
  if (!(timeScale_ > 0)) return kNever;  // a stopped game time: no timer comes due
  double soonest = kNever;
  for (auto* list : {&timers_, &pendingTimers_})
    for (auto& t : *list) {
      if (t.dead || t.paused) continue;
      const double due = t.useDelay ? t.delay : t.interval;
      soonest = std::min(soonest, std::max(0.0, due - t.elapsed - kSlack) / timeScale_);
    }
  return soonest;
}

void Scheduler::compact() {
  auto deadTimer = [](const Timer& t) { return t.dead; };
  auto deadUpdate = [](const Update& u) { return u.dead; };
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), deadTimer), timers_.end());
  updates_.erase(std::remove_if(updates_.begin(), updates_.end(), deadUpdate), updates_.end());
  for (auto& t : pendingTimers_)
    if (!t.dead) timers_.push_back(std::move(t));
  pendingTimers_.clear();
  bool added = !pendingUpdates_.empty();
  for (auto& u : pendingUpdates_)
    if (!u.dead) updates_.push_back(std::move(u));
  pendingUpdates_.clear();
  if (added) sortByPriority(updates_);
}

void Scheduler::update(float frameDt) {
  double dt = double(frameDt) * timeScale_;
  updating_ = true;
  // Indices, not iterators: callbacks may append (to the pending lists) but never erase.
  for (size_t i = 0; i < updates_.size(); ++i) {
    if (updates_[i].dead || updates_[i].paused) continue;
    Callback cb = updates_[i].cb;  // a copy survives the entry being unscheduled inside the call
    ++runs_;
    cb(float(dt));
  }
  for (size_t i = 0; i < timers_.size(); ++i) {
    Timer* t = &timers_[i];
    if (t->dead || t->paused) continue;
    t->elapsed += dt;
    double due = t->useDelay ? t->delay : t->interval;
    if (t->elapsed + kSlack < due) continue;
    double fired = t->elapsed;
    // Keep the remainder so that an every-n-seconds timer keeps its average rate.
    t->elapsed = std::min(t->elapsed - due, t->interval);
    if (t->elapsed < 0) t->elapsed = 0;
    t->useDelay = false;
    ++t->timesRun;
    bool last = t->repeat != kRepeatForever && t->timesRun > t->repeat;
    if (last) t->dead = true;
    Callback cb = t->cb;
    ++runs_;
    cb(float(fired));
  }
  updating_ = false;
  compact();
  sortByPriority(updates_);  // a priority changed from inside a call-back
}

}  // namespace hx
