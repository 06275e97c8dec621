#include "frame/game_common_utils.h"

#include <memory>

#include <algorithm>
#include <cctype>
#include <climits>

#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/core/director.h"
#include "engine/core/weak_ref.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_frame_cache.h"
#include "engine/gfx/texture_cache.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"
#include "frame/effect_targets.h"
#include "frame/global_parameter.h"
#include "frame/my_sound_manager.h"
#include "frame/text_numbers.h"
#include "frame/visible_rect.h"

namespace hexpop {
namespace {

constexpr const char* kTag = "ui";
constexpr const char* kFlySound = "sound/flystar.ogg";

// Where effect nodes go: beside the published stage, or on the running scene when the screen that
// published it has gone.
hx::Node* effectParent() {
  if (hx::Node* stage = EffectTargets::stage.get()) {
    if (hx::Node* parent = stage->getParent()) return parent;
  }
  return hx::Director::getInstance()->getRunningScene();
}

void showText(hx::Node* node, const std::string& text) {
  if (auto* label = dynamic_cast<hx::Label*>(node)) {
    label->setString(text);
  } else if (auto* atlas = dynamic_cast<hx::LabelAtlas*>(node)) {
    atlas->setString(text);
  } else if (node) {
    hx::logWarn(kTag, "gold text target is a " + std::string(node->kindName()) + ", not a label; left as it is");
  }
}

// The arrival of a coin: the icon pulses, the gold is credited and the counter shows the total.
void creditGold(int amount) {
  if (hx::Node* icon = EffectTargets::topGoldIcon.get()) {
    const float scale = EffectTargets::goldIconScale;
    icon->runAction(hx::Sequence::create({hx::ScaleTo::create(0.05f, scale + 0.1f).get(),
                                          hx::ScaleTo::create(0.05f, scale).get()}));
  }
  GlobalParameter* profile = GlobalParameter::getInstance();
  profile->addTotalGoldNum(amount);
  showText(EffectTargets::topGoldText.get(), TextNumbers::numberText(profile->getTotalGoldNum()));
}

}  // namespace

// --- labels ---------------------------------------------------------------------------------------

hx::Ref<hx::LabelAtlas> GameCommonUtils::getNumTextAtlas(const std::string& s) {
  return hx::LabelAtlas::create(s, "ui/ziti_shuzi.png", 22, 26, '(');
}

hx::Ref<hx::LabelAtlas> GameCommonUtils::getNumTextAtlas1(const std::string& s) {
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
  if (image.width > 0 && image.height > 0) {
    button->setScaleX(visible.width / image.width);
    button->setScaleY(visible.height / image.height);
  }
  button->setOpacity(125);
  if (callback) button->addTouchEventListener(std::move(callback));
  return button;
}

hx::Ref<hx::Layer> GameCommonUtils::viewPubMessageBox(const std::string& title, const std::string& message,
                                                      hx::Button::TouchCallback onOk,
                                                      hx::Button::TouchCallback onClose, bool showClose) {
  hx::Ref<hx::Sprite> panel = hx::Sprite::create("ui/jiemian_tongyong4.png");
  hx::Ref<hx::Button> ok = hx::Button::create("ui/anniu_shi.png");
  if (!panel || !ok) {
    hx::logWarn(kTag, "viewPubMessageBox \"" + title + "\": panel or OK button picture missing; no box shown");
    return nullptr;
  }
  hx::Ref<hx::Layer> layer = hx::Layer::create();

  if (hx::Ref<hx::Button> dimmer = getFullScreenButton()) {
    const hx::Rect visible = VisibleRect::getVisibleRect();
    dimmer->setPosition(visible.origin + hx::Vec2(visible.size.width, visible.size.height) * 0.5f);
    layer->addChild(dimmer);
  }

  panel->setPosition(VisibleRect::center());
  layer->addChild(panel);
  const hx::Size size = panel->getContentSize();

  if (hx::Ref<hx::Label> t = createGameLabel(title, 50, false)) {
    t->setColor(hx::Color3B::YELLOW);
    t->setPosition(size.width / 2, size.height - 70);
    panel->addChild(t);
  }
  if (hx::Ref<hx::Label> m = createGameLabel(message, 40, false)) {
    m->setAnchorPoint({0.5f, 1.0f});
    m->setPosition(size.width / 2, size.height - 200);
    panel->addChild(m);
  }

  ok->setPosition(size.width / 2, 120);
  if (onOk) ok->addTouchEventListener(std::move(onOk));
  panel->addChild(ok);

  if (showClose) {
    if (hx::Ref<hx::Button> close = hx::Button::create("closeBtn.png")) {
      close->setPosition(size.width - 50, size.height - 50);
      if (onClose) close->addTouchEventListener(std::move(onClose));
      panel->addChild(close);
    }
  }
  return layer;
}

// --- actions --------------------------------------------------------------------------------------

void GameCommonUtils::setMoveNode(hx::Node* node, int dx, int dy, double scale, double duration, double delay) {
  if (!node) {
    hx::logWarn(kTag, "setMoveNode: no node");
    return;
  }
  hx::Ref<hx::Spawn> together =
      hx::Spawn::create({hx::MoveBy::create(float(duration), hx::Vec2(float(dx), float(dy))).get(),
                         hx::ScaleTo::create(float(duration), float(scale)).get()});
  hx::Ref<hx::DelayTime> wait = delay > 0 ? hx::DelayTime::create(float(delay)) : nullptr;
  node->runAction(hx::Sequence::create({together.get(), wait.get(), hx::RemoveSelf::create().get()}));
}

void GameCommonUtils::addShakeAction(hx::Node* node, double dx, double dy) {
  if (!node) {
    hx::logWarn(kTag, "addShakeAction: no node");
    return;
  }
  const hx::Vec2 delta{float(dx), float(dy)};
  node->runAction(hx::Sequence::create({hx::MoveBy::create(0.25f, delta).get(),
                                        hx::MoveBy::create(0.25f, -delta).get()}));
}

hx::Ref<hx::Animate> GameCommonUtils::getAnimationByImage(const std::string& plist, const std::string& prefix,
                                                          int from, int to, float delay, unsigned loops) {
  auto* cache = hx::SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile(plist);  // logs its own faults
  std::vector<hx::Ref<hx::SpriteFrame>> frames;
  for (long long i = from; i <= to; ++i) {
    const std::string name = prefix + std::to_string(i) + ".png";
    if (hx::SpriteFrame* frame = cache->getSpriteFrameByName(name)) {
      frames.emplace_back(frame);
    } else {
      hx::logWarn(kTag, "getAnimationByImage " + plist + ": no frame \"" + name + "\"; left out");
    }
  }
  if (frames.empty()) return nullptr;
  return hx::Animate::create(hx::Animation::createWithSpriteFrames(frames, delay, loops));
}

// --- scene effects --------------------------------------------------------------------------------

void GameCommonUtils::playGoldEffect(const hx::Vec2& p, int amount, float delay) {
  MySoundManager::playSoundEffect(kFlySound);
  hx::Node* parent = effectParent();
  hx::Ref<hx::Sprite> coin = hx::Sprite::create("ui/jiemian_jinbi.png");
  if (!parent || !coin) {
    // Nothing can fly, but the gold was earned: credit it at once.
    hx::logWarn(kTag, std::string("playGoldEffect: ") + (parent ? "no coin picture" : "no scene to show the coin in") +
                          "; " + std::to_string(amount) + " gold credited at once");
    creditGold(amount);
    return;
  }
  coin->setPosition(p);
  parent->addChild(coin, 10);

  // The icon's lower-left corner, in the coin's parent's space (the same as world space when the
  // parent is the scene). Without an icon the coin waits out the last leg where it is.
  const hx::Vec2 dip(p.x, p.y - 30);
  hx::Vec2 goal = dip;
  if (hx::Node* icon = EffectTargets::topGoldIcon.get()) {
    goal = parent->convertToNodeSpace(icon->convertToWorldSpace(hx::Vec2(0, 0)));
  }
  // Earned gold is never lost: if the flight is torn down early (the scene is replaced while the coin
  // flies), the gold is credited when the flight goes away.
  struct PendingGold {
    explicit PendingGold(int a) : amount(a) {}
    PendingGold(const PendingGold&) = delete;
    int amount;
    bool credited = false;
    ~PendingGold() {
      if (!credited) creditGold(amount);
    }
  };
  auto pending = std::make_shared<PendingGold>(amount);
  hx::Ref<hx::DelayTime> wait = delay > 0 ? hx::DelayTime::create(delay) : nullptr;
  coin->runAction(hx::Sequence::create({wait.get(), hx::ScaleTo::create(0.2f, 1.0f).get(),
                                        hx::MoveTo::create(0.4f, dip).get(), hx::MoveTo::create(0.5f, goal).get(),
                                        hx::CallFuncN::create([pending](hx::Node* self) {
                                          self->removeFromParent();
                                          pending->credited = true;
                                          creditGold(pending->amount);
                                        }).get()}));
}

void GameCommonUtils::playRewardEffect(const std::string& image, const hx::Vec2& p, int count, bool confetti) {
  MySoundManager::playSoundEffect(kFlySound);
  hx::Node* parent = effectParent();
  if (!parent) {
    hx::logWarn(kTag, "playRewardEffect " + image + ": no scene to show it in");
    return;
  }
  hx::Ref<hx::Node> holder = hx::Node::create();
  holder->setPosition(p);
  if (hx::Ref<hx::Button> blocker = getFullScreenButton()) {
    // Centred on the screen, whatever p is, so that it covers all of it.
    blocker->setPosition(VisibleRect::center() - p);
    holder->addChild(blocker);
  }

  hx::Ref<hx::Sprite> glow = hx::Sprite::create("ui/light.png");
  if (glow) {
    glow->setScale(0);
    holder->addChild(glow);
  }
  hx::Ref<hx::Sprite> reward = hx::Sprite::create(image);
  if (reward) {
    holder->addChild(reward);
    if (hx::Ref<hx::Label> amount = hx::Label::createWithTTF("x" + std::to_string(count), kFont, 30)) {
      amount->setTextColor(hx::Color4B(255, 255, 255, 255));
      amount->enableOutline(hx::Color4B(57, 136, 156, 255), 3);
      amount->setPosition(reward->getContentSize().width - 20, 20);
      reward->addChild(amount);
    }
  }
  parent->addChild(holder, 50);

  if (confetti) {
    hx::platform::srand(static_cast<unsigned>(hx::platform::time()));
    hx::Ref<hx::Sprite> layer = hx::Sprite::create();
    layer->setName("effectLayer");
    holder->addChild(layer);
    for (int n = 0; n < 30; ++n) {
      // Every draw is made even when a piece's picture is missing, so the others stay the same.
      const std::string pieceImage = "play/" + std::to_string(hx::platform::rand() % 4) + ".png";
      const float h = float(hx::platform::rand() % 700 - 350);
      const float v = float(hx::platform::rand() % 100 + 200);
      std::vector<hx::Ref<hx::FiniteTimeAction>> steps;
      steps.push_back(hx::MoveTo::create(0.1f, hx::Vec2(h, v)));
      for (int fall = 1; fall <= 3; ++fall) {
        const int d = hx::platform::rand() % 100;
        const int s = hx::platform::rand() % 100 <= 50 ? -1 : 1;
        steps.push_back(hx::MoveTo::create(0.4f, hx::Vec2(h + float(s * d), v - 100.0f * float(fall))));
      }
      steps.push_back(hx::ScaleTo::create(0.1f, 0));
      hx::Ref<hx::Sprite> piece = hx::Sprite::create(pieceImage);
      if (!piece) continue;
      std::vector<hx::FiniteTimeAction*> raw;
      for (auto& a : steps) raw.push_back(a.get());
      piece->runAction(hx::Sequence::create(raw));
      layer->addChild(piece);
    }
  }

  hx::WeakRef<hx::Node> burst(holder.get());
  auto removeBurst = hx::CallFunc::create([burst] {
    if (hx::Node* n = burst.get()) n->removeFromParent();
  });
  if (glow) {
    glow->runAction(hx::Sequence::create({hx::ScaleTo::create(0.2f, 2.2f).get(), hx::ScaleTo::create(0.1f, 2.0f).get(),
                                          hx::RotateTo::create(1.0f, 180).get(), hx::RotateTo::create(1.0f, 360).get(),
                                          removeBurst.get()}));
  } else {
    // Without the glow the burst still lasts as long and then goes.
    holder->runAction(hx::Sequence::create({hx::DelayTime::create(2.3f).get(), removeBurst.get()}));
  }
  if (reward) {
    reward->runAction(
        hx::Sequence::create({hx::ScaleTo::create(0.2f, 2.2f).get(), hx::ScaleTo::create(0.1f, 2.0f).get()}));
  }
}

}  // namespace hexpop
