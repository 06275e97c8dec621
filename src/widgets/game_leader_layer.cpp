/*
 * Builds a guide as one layer whose children are stacked by z-order: an invisible button that
 * holds back touches, the light, the darkening with its hole, the text box, the hand and, on top,
 * the layer that listens for touches. A guide made from a GuideSpec goes through the four-argument
 * create first, so init has finished before the row's own settings are applied. A touch that meets
 * the closing rule leads to close(), which sends "leaderClose" and removes the guide; leaving the
 * screen then takes the hand away in onExit.
 */
#include "widgets/game_leader_layer.h"

#include <cmath>

#include "engine/armature/armature_display.h"
#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/gfx/clipping_node.h"
#include "engine/gfx/label.h"
#include "engine/gfx/scale9_sprite.h"
#include "engine/gfx/sprite.h"
#include "frame/game_common_utils.h"
#include "frame/game_events.h"
#include "frame/global_parameter.h"
#include "frame/localized_strings.h"
#include "frame/visible_rect.h"
#include "widgets/change_hand.h"
#include "widgets/tutorial_table.h"

namespace hexpop {

namespace {
constexpr float kMaskSize = 109;   // "ui/guidemask.png" is a filled circle this wide
constexpr float kLightRadius = 50;  // the light's radius at scale 1
constexpr int kClipZ = 10;
constexpr int kTextZ = 15;  // above the darkening (kClipZ), under the hand
constexpr int kHandZ = 20;
const hx::Color4B kTextColour(92, 44, 0, 255);
// The closing rule has to see a touch before the blocker does, so the listening layer stands above
// the guide's other children.
constexpr int kTouchZ = 200;
}  // namespace

hx::Ref<GameLeaderLayer> GameLeaderLayer::create(double radius, hx::Vec2 holePos, const std::string& text,
                                                 hx::Vec2 textPos) {
  return hx::createNode<GameLeaderLayer>(radius, holePos, text, textPos);
}

hx::Ref<GameLeaderLayer> GameLeaderLayer::create(const GuideSpec& spec) {
  const std::string text = spec.textKey.empty() ? std::string() : LocalizedStrings::getStringByKey(spec.textKey.c_str());
  hx::Ref<GameLeaderLayer> guide = create(spec.radius, spec.hole, text, spec.textPos);
  if (!guide) return nullptr;
  // Setting these after init works because neither is read there: the key only serves its getter,
  // and the flag is looked at when a touch begins.
  guide->textKey_ = spec.textKey;
  guide->closingTouchPlays_ = spec.closingTouchPlays;
  if (!spec.picture.empty()) {
    if (hx::Ref<hx::Sprite> picture = hx::Sprite::create(spec.picture)) {
      picture->setPosition(spec.picturePos);
      picture->setScale(spec.pictureScale);
      guide->addChild(picture, kHandZ);
    }
  }
  // Without a hole there is no hand, and the call then does nothing.
  if (spec.handLeft) guide->setHandLeft();
  return guide;
}

bool GameLeaderLayer::init(double r, hx::Vec2 hole, const std::string& text, hx::Vec2 textPos) {
  setName("leaderLayer");
  text_ = text;
  const hx::Rect visible = VisibleRect::getVisibleRect();
  const hx::Vec2 corner = VisibleRect::leftBottom();

  // Invisible, but it keeps every touch from the screens below while the guide is up.
  if (hx::Ref<hx::Button> blocker = GameCommonUtils::getFullScreenButton([](hx::Node*, hx::Button::TouchEventType) {})) {
    blocker->setPosition(VisibleRect::center());
    blocker->setOpacity(0);
    addChild(blocker);
  }
  // Hung in the clip when there is a hole, or straight on the guide when there is only text; with
  // neither it is dropped and the screen stays bright.
  hx::Ref<hx::LayerColor> dark = hx::LayerColor::create({0, 0, 0, 125}, visible.size.width, visible.size.height);
  bool darkShown = false;

  // Radius 0 comes in here too: mask and light shrink to nothing, so the whole screen is dark, but
  // the hand still points at the spot.
  if (r >= 0) {
    GlobalParameter* profile = GlobalParameter::getInstance();
    profile->loadDragonArmatureData("play/FTUElight_ske.json", "FTUElight");
    profile->loadDragonTexture("play/FTUElight_tex.json", "FTUElight");
    hx::Ref<hx::ArmatureDisplay> glow = profile->buildDragonArmatureDisplay("FTUElight", "FTUElight", "");
    if (glow) {
      light = glow.get();
      addChild(glow);
    }
    // Inverted, the clip leaves the darkening out where the stencil is; the alpha threshold makes
    // the gap follow the picture's circle, not its square.
    hx::Ref<hx::ClippingNode> clip = hx::ClippingNode::create();
    clip->setInverted(true);
    clip->setAlphaThreshold(0);
    clip->setPosition(corner);
    addChild(clip, kClipZ);
    clip->addChild(dark, 1);
    darkShown = true;
    if (hx::Ref<hx::Sprite> mask = hx::Sprite::create("ui/guidemask.png")) {
      // The picture is 109 wide, so radius 60 gives 120 / 109, about 1.1, and a hole 120 across.
      mask->setScale(float(2 * r / kMaskSize));
      // The mask is placed inside the clip, which itself sits at the corner: with the corner at
      // (0, 50), a hole at (300, 400) becomes (300, 350).
      mask->setPosition(hole - corner);
      clip->setStencil(mask.get());
    }
    holeRadius = r;
    holePos = hole;
    if (hx::Ref<ChangeHand> h = ChangeHand::createHand()) {
      h->setPosition(hole.x + 10, hole.y);
      addChild(h, kHandZ);
      hand = h.get();
    }
    if (light) {
      light->setScale(float(r / kLightRadius));
      light->setPosition(hole);
      light->play("newAnimation", 0);
    }
  }

  if (!text.empty()) {
    if (!darkShown) {
      dark->setPosition(corner);
      addChild(dark, 1);
    }
    // The box and its words stand above the darkening, opaque, in dark letters: they must read.
    if (hx::Ref<hx::Scale9Sprite> box = hx::Scale9Sprite::create("ui/tipbg.png")) {
      box->setContentSize({440, 200});
      box->setPosition(textPos);
      box->setName("guideTextBox");
      addChild(box, kTextZ);
      if (hx::Ref<hx::Label> label = GameCommonUtils::createGameLabel(text, 31, false)) {
        label->setTextColor(kTextColour);
        label->setDimensions(360, 180);
        label->setAlignment(hx::TextHAlignment::CENTER, hx::TextVAlignment::CENTER);
        // The middle of the 440 by 200 box; the 360 by 180 text area leaves 40 free at each side
        // and 10 above and below.
        label->setPosition(220, 100);
        box->addChild(label);
      }
    }
  }

  hx::Ref<hx::Layer> touchLayer = hx::Layer::create();
  addChild(touchLayer, kTouchZ);
  hx::Ref<hx::EventListenerTouchOneByOne> listener = hx::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](hx::Touch* t, hx::Event* e) { return onTouchBegan(t, e); };
  listener->onTouchEnded = [this](hx::Touch* t, hx::Event* e) { onTouchEnded(t, e); };
  // Tying the listener to touchLayer ties it to this guide, which both callbacks point to without
  // owning.
  hx::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, touchLayer.get());
  return true;
}

// The cast holds because init stores nothing but a ChangeHand in this reference; null without a
// hole or once the hand is gone.
ChangeHand* GameLeaderLayer::getHand() const { return static_cast<ChangeHand*>(hand.get()); }

void GameLeaderLayer::setHandLeft() {
  hx::Node* h = hand.get();
  if (!h) return;
  // A half turn about the upright axis: the hand mirrors about its anchor and points leftwards.
  hx::WeakRef<hx::Node> target(h);
  // The turn is added to the current angle, so a second call undoes the first (0, 180, 360). The
  // hand is held weakly because it may be gone when the delay ends.
  h->runAction(hx::Sequence::create({hx::DelayTime::create(0.01f), hx::CallFunc::create([target] {
                                       if (hx::Node* n = target.get()) n->setRotationY(n->getRotationY() + 180);
                                     })}));
}

bool GameLeaderLayer::onTouchBegan(hx::Touch* touch, hx::Event*) {
  // Tested before the hole, so a guide that asks for a drag closes wherever the touch begins.
  if (closingTouchPlays_ && !closed_) {
    close();
    return false;  // on to the board below: this touch is the drag the guide asked for
  }
  if (holeRadius > 0 && !closed_) {
    const hx::Vec2 p = touch->getLocation();
    // A square test with its edges included: a hole at (300, 400) with radius 60 accepts x 240 to
    // 360 and y 340 to 460, so the corners outside the drawn circle count too.
    if (std::fabs(p.x - holePos.x) <= holeRadius && std::fabs(p.y - holePos.y) <= holeRadius) close();
  }
  // Claiming the touch is what brings its end to onTouchEnded, where a guide without a hole
  // closes.
  return true;
}

void GameLeaderLayer::onTouchEnded(hx::Touch*, hx::Event*) {
  // A negative radius never reaches holeRadius, which stays 0, so both kinds of guide without a
  // hole pass this test.
  if (holeRadius <= 0) close();
}

void GameLeaderLayer::close() {
  if (closed_) return;
  // Set before the event goes out, so a listener that calls close() again returns at once and the
  // event is not repeated.
  closed_ = true;
  hx::Ref<GameLeaderLayer> keep(this);  // the listeners of "leaderClose" may drop the last reference
  events::send(events::leaderClose);
  removeFromParent();
}

void GameLeaderLayer::onExit() {
  hx::Layer::onExit();
  if (auto* h = getHand()) h->removeHand();
  hand.reset();
}

}  // namespace hexpop
