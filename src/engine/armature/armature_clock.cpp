/*
 * Steps a set of displays and tells an owner when there is something to run. Displays go in
 * through add and out through remove or, once dead, through the pruning that opens advance; wake
 * and the end of advance flip one busy flag, and the hook hears just the changes.
 */
#include "engine/armature/armature_clock.h"

#include <algorithm>

#include "engine/armature/armature_display.h"

namespace hx {

void ArmatureClock::add(ArmatureDisplay* display) {
  if (!display) return;
  // A second entry would advance the display twice per frame.
  for (const auto& w : displays_)
    if (w.get() == display) return;
  displays_.emplace_back(display);
}

void ArmatureClock::remove(ArmatureDisplay* display) {
  displays_.erase(std::remove_if(displays_.begin(), displays_.end(),
                                 [display](const WeakRef<ArmatureDisplay>& w) {
                                   return !w.get() || w.get() == display;
                                 }),
                  displays_.end());
}

void ArmatureClock::prune() {
  displays_.erase(std::remove_if(displays_.begin(), displays_.end(),
                                 [](const WeakRef<ArmatureDisplay>& w) { return !w.get(); }),
                  displays_.end());
}

void ArmatureClock::advance(float dt) {
  prune();
  // A copy: listeners may add and remove displays while we walk.
  std::vector<WeakRef<ArmatureDisplay>> now = displays_;
  for (const auto& w : now) {
    ArmatureDisplay* d = w.get();
    if (!d) continue;
    Ref<ArmatureDisplay> keep(d);  // its listener may drop the last owner
    d->advanceTime(dt);
  }
  // Listeners may have started another play: look after all of them ran.
  bool playing = false;
  // Walks displays_ and not the copy, so that a display added and started by a listener keeps the
  // clock busy.
  for (const auto& w : displays_)
    if (ArmatureDisplay* d = w.get(); d && d->isPlaying()) playing = true;
  if (!playing) setBusy(false);
}

void ArmatureClock::setBusy(bool busy) {
  // busy_ starts true, so wake calls no hook until an idle advance has cleared it.
  if (busy == busy_) return;
  busy_ = busy;
  if (busyHook_) busyHook_(busy);
}

size_t ArmatureClock::size() const {
  return size_t(std::count_if(displays_.begin(), displays_.end(),
                              [](const WeakRef<ArmatureDisplay>& w) { return w.get() != nullptr; }));
}

}  // namespace hx
