#include "widgets/coin_effects.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/core/director.h"
#include "engine/core/weak_ref.h"
#include "engine/gfx/label.h"
#include "engine/gfx/label_atlas.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"
#include "engine/ui/button.h"
#include "frame/effect_targets.h"
#include "frame/game_common_utils.h"
#include "frame/global_parameter.h"
#include "frame/my_sound_manager.h"
#include "frame/text_numbers.h"
#include "frame/visible_rect.h"

namespace hexpop::CoinEffects {
namespace {

constexpr const char* kTag = "ui";
constexpr const char* kFlySound = "sound/flystar.ogg";
constexpr const char* kFont = GameCommonUtils::kFont;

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

void playGoldEffect(const hx::Vec2& p, int amount, float delay) {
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

void playRewardEffect(const std::string& image, const hx::Vec2& p, int count, bool confetti) {
  MySoundManager::playSoundEffect(kFlySound);
  hx::Node* parent = effectParent();
  if (!parent) {
    hx::logWarn(kTag, "playRewardEffect " + image + ": no scene to show it in");
    return;
  }
  hx::Ref<hx::Node> holder = hx::Node::create();
  holder->setPosition(p);
  if (hx::Ref<hx::Button> blocker = GameCommonUtils::getFullScreenButton()) {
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

}  // namespace hexpop::CoinEffects
