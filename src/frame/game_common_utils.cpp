/*
 * Builds the game's shared labels, popup dimmer and small actions from engine parts. The label and
 * button helpers hand back a new object for the caller to place, while setMoveNode and
 * addShakeAction start their action on the given node at once and only log a warning when it is
 * null.
 */
#include "frame/game_common_utils.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/core/director.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_frame_cache.h"
#include "engine/gfx/texture_cache.h"
#include "engine/io/log.h"
#include "frame/visible_rect.h"

namespace hexpop {
namespace {

constexpr const char* kTag = "ui";

}  // namespace

// --- labels ---------------------------------------------------------------------------------------

hx::Ref<hx::LabelAtlas> GameCommonUtils::getNumTextAtlas(const std::string& s) {
  // The last argument is the character in the first cell, and the others follow in character
  // order: '0' (48) minus '(' (40) gives cell 8.
  return hx::LabelAtlas::create(s, "ui/ziti_shuzi.png", 22, 26, '(');
}

hx::Ref<hx::LabelAtlas> GameCommonUtils::getNumTextAtlas1(const std::string& s) {
  // Cells start at '0' here, so the text must hold digits only: '-' or '/' would come before the
  // first cell.
  return hx::LabelAtlas::create(s, "ui/ziti_shuzi1.png", 42, 53, '0');
}

hx::Ref<hx::Label> GameCommonUtils::createBaseGameLabel(const std::string& s, float size) {
  return hx::Label::createWithTTF(s, kFont, size, hx::Size(0, 0), hx::TextHAlignment::LEFT,
                                  hx::TextVAlignment::TOP);
}

hx::Ref<hx::Label> GameCommonUtils::createGameLabel(const std::string& s, float size, bool style) {
  hx::Ref<hx::Label> label = createBaseGameLabel(s, size);
  if (!label) return nullptr;
  if (style) {
    label->setTextColor(hx::Color4B(255, 234, 59, 255));
    label->enableOutline(hx::Color4B(161, 104, 2, 163), 3);
  } else {
    label->setTextColor(hx::Color4B(143, 72, 0, 255));
    label->enableOutline(hx::Color4B(255, 225, 159, 163), 1);
    label->enableShadow(hx::Color4B(255, 255, 255, 140), hx::Size(1, -2), 0);
  }
  return label;
}

// --- popups ---------------------------------------------------------------------------------------

hx::Ref<hx::Button> GameCommonUtils::getFullScreenButton(hx::Button::TouchCallback callback) {
  hx::Ref<hx::Button> button = hx::Button::create("ui/black.png");
  if (!button) return nullptr;
  const hx::Size image = button->getContentSize();
  const hx::Size visible = VisibleRect::getVisibleRect().size;
  // Guards the division for a picture without a size; the button then keeps its own scale. Each
  // axis is scaled separately, so a picture 10 wide on a visible width of 720 gets a factor of 72
  // whatever its height.
  if (image.width > 0 && image.height > 0) {
    button->setScaleX(visible.width / image.width);
    button->setScaleY(visible.height / image.height);
  }
  button->setOpacity(125);
  if (callback) button->addTouchEventListener(std::move(callback));
  return button;
}

// --- actions --------------------------------------------------------------------------------------

void GameCommonUtils::setMoveNode(hx::Node* node, int dx, int dy, double scale, double duration, double delay) {
  if (!node) {
    hx::logWarn(kTag, "setMoveNode: no node");
    return;
  }
  // Held in a local reference because the raw pointer is used in a later statement. The two
  // actions inside can be temporaries, since those live until the end of this full expression.
  hx::Ref<hx::Spawn> together =
      hx::Spawn::create({hx::MoveBy::create(float(duration), hx::Vec2(float(dx), float(dy))).get(),
                         hx::ScaleTo::create(float(duration), float(scale)).get()});
  // Without a delay this is null and goes into the list below as such, so the code relies on
  // Sequence::create accepting a null entry. With duration 0.5 and delay 0.2 the node is removed
  // after 0.7 s; callers should not count on a raw pointer to it after that.
  hx::Ref<hx::DelayTime> wait = delay > 0 ? hx::DelayTime::create(float(delay)) : nullptr;
  node->runAction(hx::Sequence::create({together.get(), wait.get(), hx::RemoveSelf::create().get()}));
}

void GameCommonUtils::addShakeAction(hx::Node* node, double dx, double dy) {
  if (!node) {
    hx::logWarn(kTag, "addShakeAction: no node");
    return;
  }
  const hx::Vec2 delta{float(dx), float(dy)};
  // Both moves are relative and cancel out, so the caller need not pass or restore the node's
  // position.
  node->runAction(hx::Sequence::create({hx::MoveBy::create(0.25f, delta).get(),
                                        hx::MoveBy::create(0.25f, -delta).get()}));
}

hx::Ref<hx::Animate> GameCommonUtils::getAnimationByImage(const std::string& plist, const std::string& prefix,
                                                          int from, int to, float delay, unsigned loops) {
  auto* cache = hx::SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile(plist);  // logs its own faults
  std::vector<hx::Ref<hx::SpriteFrame>> frames;
  // The counter is wider than int so that a to of INT_MAX still ends the loop. With from greater
  // than to nothing is collected and the result is null.
  for (long long i = from; i <= to; ++i) {
    // The number is not padded: prefix "a_" and i = 3 give "a_3.png", not "a_03.png".
    const std::string name = prefix + std::to_string(i) + ".png";
    if (hx::SpriteFrame* frame = cache->getSpriteFrameByName(name)) {
      frames.emplace_back(frame);
    } else {
      // A gap shortens the animation instead of leaving a pause: five frames at 0.1 s with one
      // missing run 0.4 s per loop.
      hx::logWarn(kTag, "getAnimationByImage " + plist + ": no frame \"" + name + "\"; left out");
    }
  }
  if (frames.empty()) return nullptr;
  return hx::Animate::create(hx::Animation::createWithSpriteFrames(frames, delay, loops));
}

}  // namespace hexpop
