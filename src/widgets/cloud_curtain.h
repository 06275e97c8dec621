#pragma once
// The cloud curtain that closes over a screen before the scene changes (and opens on the new one).
#include <functional>

#include "engine/core/node.h"

namespace hexpop::CloudCurtain {

// Seconds the closing curtain takes before the scene may change.
inline constexpr float kSeconds = 1.0f;

// The clouds themselves. The caller has added both nodes to its layer; they are filled with clouds,
// moved for 1 s (open false: over the screen; open true: off it) and then removed.
void addClouds(hx::Node* leftNode, hx::Node* rightNode, bool open);

// Closes the curtain over host's screen (two nodes added to host at z-order 100) and runs then
// once, kSeconds later, when the clouds have met; nothing when host is gone by then.
void closeThen(hx::Node* host, std::function<void()> then);

}  // namespace hexpop::CloudCurtain
