#pragma once
// What is on screen follows a change of the visible size at once (a window resize, a rotation, a
// split screen, full screen): the screens and their open popups were laid out against the old
// size, so each piece moves with the edge it was laid out from.
//
// The rule, for the nodes of the screen's full-screen layers (and of the layers inside them): a
// piece in the top third of the old view keeps its distance to the top, one in the middle third to
// the middle, one in the bottom third to the bottom; a piece that covered the whole old view (a
// backdrop, a popup's dimmer) grows to cover the new one, and full-screen layers and scroll views
// take the new size.
#include "engine/core/geometry.h"

namespace hx {
class Node;
}

namespace hexpop {

// Lays root's subtree out again for the visible size after (it was laid out for before).
void followView(hx::Node* root, hx::Size before, hx::Size after);

// Makes the running scene follow every change of the visible size from now on.
void startFollowingView();

}  // namespace hexpop
