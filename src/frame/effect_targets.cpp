/*
 * Holds the process-wide storage of the effect targets; reset() restores the same values the
 * definitions start with.
 */
#include "frame/effect_targets.h"

namespace hexpop {

hx::WeakRef<hx::Node> EffectTargets::stage;
hx::WeakRef<hx::Node> EffectTargets::topGoldIcon;
hx::WeakRef<hx::Node> EffectTargets::topGoldText;
float EffectTargets::goldIconScale = 1.0f;

void EffectTargets::reset() {
  stage.reset();
  topGoldIcon.reset();
  topGoldText.reset();
  goldIconScale = 1.0f;
}

}  // namespace hexpop
