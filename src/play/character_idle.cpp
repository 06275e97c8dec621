/*
 * Each finished animation decides what follows: a finished idle arms a one-shot timer that plays
 * it again, and anything else leads straight back to the idle. playOnce therefore relies on the
 * listener that start installs.
 */
#include "play/character_idle.h"

#include <memory>

#include "engine/armature/armature_display.h"

namespace hexpop {

void CharacterIdle::start(hx::ArmatureDisplay* who, std::vector<float> rests) {
  if (!who) return;
  if (rests.empty()) rests.push_back(0);
  auto next = std::make_shared<size_t>(0);
  who->setEventsEnabled(true);
  who->removeCompleteListeners();
  who->addCompleteListener([rests = std::move(rests), next](hx::ArmatureDisplay* d, const std::string& name) {
    if (name != kIdle) {
      d->play(kIdle, 1);
      return;
    }
    const float rest = rests[*next % rests.size()];
    *next += 1;
    // On the character itself, so the rest ends with it (and pauses with it).
    d->scheduleOnce([d](float) { d->play(kIdle, 1); }, rest, kRestKey);
  });
  // A rest left over from an earlier start would replay the idle midway.
  who->unschedule(kRestKey);
  who->play(kIdle, 1);
}

void CharacterIdle::playOnce(hx::ArmatureDisplay* who, const std::string& animation) {
  if (!who) return;
  who->unschedule(kRestKey);
  who->setEventsEnabled(true);
  who->play(animation, 1);
}

}  // namespace hexpop
