#include "board/bubble.h"

#include <array>
#include <string>

#include "board/bubble_host.h"
#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/gfx/label.h"
#include "engine/gfx/particle_system.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"
#include "frame/asset_tables.h"
#include "frame/game_common_utils.h"
#include "frame/my_sound_manager.h"

namespace hexpop {

namespace {

constexpr const char* kTag = "bubble";
constexpr int kImageCount = 26;
// Where a fallen ball ends (world y) and shows its points.
constexpr float kFallFloor = 400;
constexpr float kPointsRowStep = 45;  // between the rows of a fall's points
constexpr float kPointsFontSize = 36;

// The picture of kind, or "" when it has none.
const std::string& imageOf(int kind) {
  static const std::string none;
  if (kind < 0 || kind >= kImageCount) return none;
  return bubbleImages()[size_t(kind)];
}

// The points label takes the colour of the ball it came from; special kinds keep the atlas colour.
bool labelTint(int kind, hx::Color3B& tint) {
  static const std::array<hx::Color3B, 7> tints = {{{221, 170, 19},
                                                    {6, 195, 198},
                                                    {109, 29, 169},
                                                    {234, 34, 43},
                                                    {61, 197, 40},
                                                    {207, 23, 220},
                                                    {239, 87, 29}}};
  if (kind < 0 || kind >= int(tints.size())) return false;
  tint = tints[size_t(kind)];
  return true;
}

// White letters in a dark outline, so the kind's tint colours them as it did the atlas's digits.
hx::Ref<hx::Label> pointsLabel(const std::string& text) {
  hx::Ref<hx::Label> label = GameCommonUtils::createBaseGameLabel(text, kPointsFontSize);
  if (!label) return nullptr;
  label->setTextColor(hx::Color4B(255, 255, 255, 255));
  label->enableOutline(hx::Color4B(74, 34, 8, 255), 2);
  return label;
}

}  // namespace

float getRemoveTime(int i) {
  static constexpr float kFirstWaves[] = {0.0f, 0.18f, 0.33f, 0.45f, 0.55f};
  if (i < 0) return 0;
  if (i < 5) return kFirstWaves[i];
  return 0.55f + 0.08f * float(i - 5);
}

hx::Ref<Bubble> Bubble::createBubble(int kind) {
  hx::Ref<Bubble> ball(new Bubble());
  ball->init();
  const std::string& picture = imageOf(kind);
  if (picture.empty()) {
    hx::logWarn(kTag, "createBubble: kind " + std::to_string(kind) + " has no picture");
    return nullptr;
  }
  if (!ball->initWithFile(picture)) return nullptr;  // the texture cache has logged the file
  ball->bubbleColor = BUBBLE_COLOR(kind);
  ball->setScale(kBubbleCreateScale);
  return ball;
}

hx::Ref<Bubble> Bubble::randomBubble() { return createBubble(hx::platform::rand() % 4); }

bool Bubble::init() {
  bChongwu = bChange = bHaiDao = bAdd = false;
  rowIndex = columnIndex = -1;
  score = 0;
  removeIndex = 0;
  bubbleColor = BC_NONE;
  return hx::Sprite::init();
}

void Bubble::setBubbleColor(BUBBLE_COLOR kind) {
  // The special kinds' pictures sit smaller in their cell than a plain ball's, so the ball taking
  // over from one of them is brought back to the plain ball's size.
  switch (int(bubbleColor)) {
    case BC_BLOCK:
    case BC_ICE:
      setScale(7.0f / 6.0f);
      break;
    case BC_BOMB:
      setScale(35.0f / 32.0f);
      break;
    case BC_HEDGEHOG:
      setScale(35.0f / 34.0f);
      break;
    default:
      break;
  }
  const std::string& picture = imageOf(int(kind));
  if (picture.empty() || !setTexture(picture)) {
    hx::logWarn(kTag, "setBubbleColor: kind " + std::to_string(int(kind)) + " has no picture; the ball is left blank");
    setTexture(static_cast<hx::Texture*>(nullptr));
  }
  bubbleColor = kind;
}

void Bubble::removeBubbleAction() {
  scheduleOnce([this](float dt) { onRemove(dt); }, getRemoveTime(removeIndex), "onRemove");
}

void Bubble::freePet() {
  if (!bChongwu) return;
  if (BubbleHost* host = BubbleHost::current()) host->freePetAt(getPosition());
}

void Bubble::onRemove(float) {
  freePet();
  // The first ball of the last wave closes the clear; the play layer then forgets the wave, so the
  // rest of that wave passes by.
  if (BubbleHost* host = BubbleHost::current()) host->removalWaveBurst(removeIndex);
  MySoundManager::playSoundEffect("sound/xiaochu.ogg");
  runAction(hx::CallFunc::create([this] { callbackRemoveBubble(); }));
}

void Bubble::callbackRemoveBubble() {
  hx::Node* parent = getParent();
  if (score > 0) {
    addBaoPuoLiZi();
    // The game font, not the fixed-cell digit atlas: "+20" reads as one number, not "+ 2 0".
    if (hx::Ref<hx::Label> label = pointsLabel("+" + std::to_string(score))) {
      label->setAnchorPoint({0.5f, 0.5f});
      hx::Vec2 at = getPosition();
      if (fell_) {
        // Falling balls all end on one line: their points stand in four rows by the ball's cell, so
        // neighbours' points read apart.
        const int row = ((columnIndex + 2 * rowIndex) % 4 + 4) % 4;
        at.y += kPointsRowStep * float(row);
      }
      label->setPosition(at);
      label->setScale(0.8f);
      hx::Color3B tint;
      if (labelTint(int(bubbleColor), tint)) label->setColor(tint);
      if (parent) {
        parent->addChild(label);
        GameCommonUtils::setMoveNode(label, 0, 50, 1.0, 1.0, 0.0);
      }
    }
  }
  removeFromParent();
}

void Bubble::addBaoPuoLiZi() {
  setVisible(false);
  if (int(bubbleColor) > BC_PASS) return;  // gold and the special kinds burst without particles
  hx::Node* parent = getParent();
  if (!parent) return;
  const std::string file = "bubble/baozha_" + std::to_string(int(bubbleColor)) + ".plist";
  if (hx::Ref<hx::ParticleSystemQuad> burst = hx::ParticleSystemQuad::create(file)) {
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(getPosition());
    parent->addChild(burst, 1);
  }
}

void Bubble::stabClear() {
  addBaoPuoLiZi();
  MySoundManager::playSoundEffect("sound/ciwei.ogg");
  score = 0;
  runAction(hx::Sequence::create(
      {hx::DelayTime::create(0.2f).get(), hx::CallFunc::create([this] { callbackRemoveBubble(); }).get()}));
}

void Bubble::downBubbleAction() {
  const hx::Vec2 p = getPosition();
  fell_ = true;
  freePet();
  const float y = getParent() ? getParent()->convertToWorldSpace(p).y : p.y;
  const int h = hx::platform::randomInt(50, 120);
  const int g = hx::platform::randomInt(3, 6);
  // Balls on the left half hop to the right and the others to the left, so the board empties outwards.
  const float dx = float(columnIndex <= 5 ? 50 * g : -50 * g);
  float seconds = (y + float(h) - kFallFloor) / 1000.0f;
  if (seconds < 0) seconds = 0;  // a ball already below the floor just drops to it
  runAction(hx::Sequence::create({hx::JumpBy::create(seconds, {dx, kFallFloor - y}, float(h), 1).get(),
                                  hx::CallFunc::create([this] { callbackRemoveBubble(); }).get()}));
}

}  // namespace hexpop
