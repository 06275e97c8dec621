#pragma once
// Timers owned by targets (nodes, or any object that unschedules itself before it dies). Callbacks may
// schedule and unschedule anything, including themselves, while they run.
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace hx {

class Scheduler {
 public:
  using Callback = std::function<void(float)>;
  static constexpr unsigned kRepeatForever = UINT_MAX - 1;

  // Every `interval` seconds (0 = every frame); runs 1 + repeat times (kRepeatForever = endless);
  // the first run comes after `delay` (or after one interval when delay is 0). Re-scheduling an
  // existing key of the same target only changes its interval.
  void schedule(Callback cb, void* target, float interval, unsigned repeat, float delay, bool paused,
                const std::string& key);
  void schedule(Callback cb, void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(cb), target, interval, kRepeatForever, 0, paused, key);
  }
  void unschedule(const std::string& key, void* target);
  bool isScheduled(const std::string& key, void* target) const;
  void unscheduleAllForTarget(void* target);
  void unscheduleAll();

  // Per-frame update of a target; lower priorities run first.
  void scheduleUpdate(void* target, int priority, bool paused, Callback cb);
  void unscheduleUpdate(void* target);

  void pauseTarget(void* target);
  void resumeTarget(void* target);
  bool isTargetPaused(void* target) const;

  void setTimeScale(float s) { timeScale_ = s; }
  float getTimeScale() const { return timeScale_; }

  // Runs one frame: per-frame updates by priority, then timers in the order they were made.
  void update(float dt);

  size_t timerCount() const;
  // Seconds of the game's frame time until the next callback is due: 0 when one runs every frame,
  // infinity when none is waiting. What the loop may sleep through when nothing else moves.
  double nextDue() const;
  // Callbacks run so far; a step that ran none changed nothing through the scheduler.
  unsigned long long runCount() const { return runs_; }
  // Called from inside a callback that looked and changed nothing (a poll): its run is not counted.
  void noteQuietRun() {
    if (updating_ && runs_ > 0) --runs_;
  }

 private:
  struct Timer {
    void* target = nullptr;
    std::string key;
    Callback cb;
    double interval = 0, delay = 0, elapsed = 0;
    unsigned repeat = 0, timesRun = 0;
    bool useDelay = false;
    bool paused = false;
    bool dead = false;
  };
  struct Update {
    void* target;
    int priority;
    Callback cb;
    bool paused;
    bool dead = false;
  };
  Timer* findTimer(const std::string& key, void* target);
  const Timer* findTimer(const std::string& key, void* target) const;
  void compact();

  std::vector<Timer> timers_;
  std::vector<Timer> pendingTimers_;
  std::vector<Update> updates_;
  std::vector<Update> pendingUpdates_;
  std::vector<void*> pausedTargets_;
  bool updating_ = false;
  float timeScale_ = 1.0f;
  unsigned long long runs_ = 0;
};

}  // namespace hx
