#pragma once
// Where the flying-coin and reward effects go: the screen now shown publishes its gold counter
// here (the level when it is set up, the map when it is built). The in-game scene takes these
// over as its own statics, e.g.
//   static inline hx::WeakRef<hx::Node>& stage = EffectTargets::stage;
// so the effects never need to know which screen is up.
//
// The references are weak: when a screen goes away its targets read null instead of dangling, and
// the effects fall back (the running scene as parent, no icon pulse, no label update) while the
// gold is still credited.
#include "engine/core/node.h"
#include "engine/core/weak_ref.h"

namespace hexpop {

struct EffectTargets {
  // A node whose parent receives the effect nodes.
  static hx::WeakRef<hx::Node> stage;
  // The gold icon of the top bar; the coins fly to its lower-left corner.
  static hx::WeakRef<hx::Node> topGoldIcon;
  // The label showing the gold total: an hx::Label or an hx::LabelAtlas.
  static hx::WeakRef<hx::Node> topGoldText;
  // The icon's normal scale, which its arrival pulse returns to.
  static float goldIconScale;

  // Forgets every target and sets the scale back to 1 (a fresh process starts like this).
  static void reset();
};

}  // namespace hexpop
