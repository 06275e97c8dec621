/*
 * Builds the hand on its first picture and lets a repeating timer swap the two, with the node's
 * tag as the record of which one shows.
 */
#include "widgets/change_hand.h"

#include <string>

#include "engine/core/node.h"

namespace hexpop {

namespace {
constexpr const char* kSwapKey = "handSwap";
std::string handImage(int n) { return "ui/hands" + std::to_string(n) + ".png"; }
}  // namespace

hx::Ref<ChangeHand> ChangeHand::createHand() { return hx::createNode<ChangeHand>(); }

bool ChangeHand::init() {
  if (!initWithFile(handImage(1))) return false;
  setName("hand");
  setAnchorPoint({0, 0.8f});
  // updateHandImg picks the next picture from this tag, so it must match the file loaded above.
  setTag(1);
  schedule([this](float dt) { updateHandImg(dt); }, kSwapSeconds, kSwapKey);
  return true;
}

void ChangeHand::updateHandImg(float) {
  const int next = getTag() == 1 ? 2 : 1;
  // A missing second picture leaves the hand still rather than blank.
  if (setTexture(handImage(next))) setTag(next);
}

void ChangeHand::removeHand() {
  unschedule(kSwapKey);
  removeFromParent();
}

}  // namespace hexpop
