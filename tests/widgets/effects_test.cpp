#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture_cache.h"
#include "engine/ui/button.h"
#include "frame/effect_targets.h"
#include "frame/game_common_utils.h"
#include "support/profile_fixture.h"
#include "widgets/cloud_curtain.h"
#include "widgets/coin_effects.h"

namespace hexpop {
namespace {

class EffectsTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    setFrame({1080, 2340});
    EffectTargets::reset();
  }
  void TearDown() override {
    EffectTargets::reset();
    hx::Director::getInstance()->setView(nullptr);
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    ProfileTest::TearDown();
  }
  void setFrame(hx::Size frame) {
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", frame));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
  }
  hx::Scene* scene() { return hx::Director::getInstance()->getRunningScene(); }
  // A screen that publishes its gold counter, as the map and the level do: a screen layer holding
  // the stage, which holds the icon and the label. The screen sits off the origin so that a coin
  // aimed at the icon's local spot instead of its place on screen would miss.
  void publishScreen() {
    screen_ = hx::Layer::create();
    screen_->setPosition(0, 40);
    scene()->addChild(screen_);
    stage_ = hx::Node::create();
    screen_->addChild(stage_);
    icon_ = hx::Sprite::create("ui/jiemian_jinbi.png");
    icon_->setPosition(600, 1400);
    icon_->setScale(0.8f);
    stage_->addChild(icon_);
    text_ = GameCommonUtils::createBaseGameLabel("0", 30);
    stage_->addChild(text_);
    EffectTargets::stage = stage_.get();
    EffectTargets::topGoldIcon = icon_.get();
    EffectTargets::topGoldText = text_.get();
    EffectTargets::goldIconScale = 0.8f;
  }
  int effectsPlayed(const std::string& path) const {
    int n = 0;
    for (const auto& c : audio_.calls()) n += c.op == "playEffect" && c.path == path;
    return n;
  }
  hx::Ref<hx::Layer> screen_;
  hx::Ref<hx::Node> stage_;
  hx::Ref<hx::Sprite> icon_;
  hx::Ref<hx::Label> text_;
};

TEST_F(EffectsTest, CloudCurtainRowsAndMoves) {
  struct Case {
    hx::Size frame;
    bool open;
    size_t rows;  // visible height ÷ 80, rounded up
  };
  const Case cases[] = {{{1080, 1920}, false, 16}, {{1080, 1920}, true, 16}, {{1080, 2340}, false, 20}};
  const hx::Size cloud = hx::TextureCache::getInstance()->addImage("ui/yun.png")->getContentSize();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frame.height << (c.open ? " open" : " close"));
    setFrame(c.frame);
    const float W = 720;
    hx::Ref<hx::Node> left = hx::Node::create(), right = hx::Node::create();
    scene()->addChild(left);
    scene()->addChild(right);
    CloudCurtain::addClouds(left, right, c.open);
    ASSERT_EQ(left->getChildrenCount(), 6 * c.rows);
    ASSERT_EQ(right->getChildrenCount(), 6 * c.rows);
    // Row 1, its second cloud on each side (i = 1 and i = 7, k = 0 and 6).
    const float off = c.open ? 0 : W;
    EXPECT_EQ(left->getChildren()[7]->getPosition(), hx::Vec2(-off, cloud.height * 0.75f));
    EXPECT_EQ(right->getChildren()[7]->getPosition(),
              hx::Vec2(W - cloud.width * 2 + off, cloud.height * 0.25f));
    frames(30);  // halfway: closing brings the clouds in, opening takes them out
    EXPECT_EQ(left->getPosition(), hx::Vec2(c.open ? -W / 2 : W / 2, 0));
    EXPECT_EQ(right->getPosition(), hx::Vec2(c.open ? W * 1.5f : W / 2, 0));
    frames(29);
    EXPECT_EQ(right->getParent(), scene());
    frames(1);
    EXPECT_EQ(left->getParent(), nullptr);
    EXPECT_EQ(right->getParent(), nullptr);
  }
}

TEST_F(EffectsTest, CoinPaysOnArrivalOnly) {
  struct Case {
    const char* what;
    float delay;
    bool published;     // a live screen set the targets (else the last one was destroyed)
    bool iconGoesAway;  // the screen's icon is destroyed while the coin flies
  };
  const Case cases[] = {{"plain", 0, true, false},
                        {"delayed", 0.5f, true, false},
                        {"icon destroyed in flight", 0, true, true},
                        {"screen gone: the coin flies on the scene", 0.25f, false, false}};
  int gold = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.published) publishScreen();
    const int arrival = int(66 + c.delay * 60);  // 1.1 s plus the delay, in frames of 1/60 s
    CoinEffects::playGoldEffect({200, 300}, 20, c.delay);
    // Beside the stage, or on the running scene once the screen that published it has gone.
    hx::Node* parent = c.published ? static_cast<hx::Node*>(screen_.get()) : scene();
    hx::Ref<hx::Node> coin = parent->getChildren().back();
    ASSERT_NE(dynamic_cast<hx::Sprite*>(coin.get()), nullptr);
    EXPECT_EQ(coin->getLocalZOrder(), 10);
    frames(30);
    if (c.iconGoesAway) {
      icon_->removeFromParent();
      icon_.reset();
    }
    frames(arrival - 31);
    EXPECT_EQ(profile().getTotalGoldNum(), gold);
    EXPECT_EQ(coin->getParent(), parent);
    frames(1);
    gold += 20;
    EXPECT_EQ(profile().getTotalGoldNum(), gold);
    EXPECT_EQ(coin->getParent(), nullptr);
    if (c.published) {
      EXPECT_EQ(text_->getString(), std::to_string(gold));
    }
    if (icon_) {
      // It landed on the icon's lower-left corner, then the icon pulsed from its own scale.
      EXPECT_EQ(parent->convertToWorldSpace(coin->getPosition()), icon_->convertToWorldSpace({0, 0}));
      frames(3);
      EXPECT_FLOAT_EQ(icon_->getScale(), 0.9f);
      frames(3);
      EXPECT_FLOAT_EQ(icon_->getScale(), 0.8f);
    }
    if (screen_) screen_->removeFromParent();
    screen_.reset();
    stage_.reset();
    icon_.reset();
    text_.reset();
    frames(1);
  }
  EXPECT_EQ(effectsPlayed("sound/flystar.ogg"), 4);
}

TEST_F(EffectsTest, RewardBurstScattersConfettiThatFallsAndEnds) {
  publishScreen();
  const hx::Vec2 p(360, 700);
  CoinEffects::playRewardEffect("ui/jiemian_jinbi.png", p, 5, true);
  hx::Node* holder = screen_->getChildren().back();
  EXPECT_EQ(holder->getLocalZOrder(), 50);
  EXPECT_EQ(holder->getPosition(), p);
  ASSERT_FALSE(holder->getChildren().empty());
  EXPECT_NE(dynamic_cast<hx::Button*>(holder->getChildren().front()), nullptr);  // swallows touches
  hx::Node* pieces = holder->getChildByName("effectLayer");
  ASSERT_NE(pieces, nullptr);
  ASSERT_EQ(pieces->getChildrenCount(), 30u);

  // Each piece is one of the four confetti pictures; it lands somewhere in a band above the burst
  // (700 wide, 200 to 300 up), then falls 100 while drifting at most 100 sideways.
  auto* textures = hx::TextureCache::getInstance();
  std::vector<hx::Texture*> confetti;
  for (int k = 0; k < 4; ++k) confetti.push_back(textures->addImage("play/" + std::to_string(k) + ".png"));
  for (hx::Node* piece : pieces->getChildren()) {
    hx::Texture* t = static_cast<hx::Sprite*>(piece)->getTexture();
    EXPECT_NE(std::find(confetti.begin(), confetti.end(), t), confetti.end());
  }
  frames(6);
  std::vector<hx::Vec2> landing;
  for (hx::Node* piece : pieces->getChildren()) {
    const hx::Vec2 at = piece->getPosition();
    EXPECT_GE(at.x, -350);
    EXPECT_LT(at.x, 350);
    EXPECT_GE(at.y, 200);
    EXPECT_LT(at.y, 300);
    landing.push_back(at);
  }
  frames(24);
  for (size_t i = 0; i < landing.size(); ++i) {
    const hx::Vec2 at = pieces->getChildren()[i]->getPosition();
    EXPECT_NEAR(at.y, landing[i].y - 100, 1e-3) << "piece " << i;
    EXPECT_LE(std::abs(at.x - landing[i].x), 100 + 1e-3) << "piece " << i;
  }

  frames(137 - 30);
  EXPECT_EQ(holder->getParent(), screen_.get());
  frames(1);  // 2.3 s: the glow has turned twice and takes everything with it
  EXPECT_EQ(screen_->getChildren().back(), stage_.get());

  CoinEffects::playRewardEffect("ui/jiemian_jinbi.png", p, 5, false);
  EXPECT_EQ(screen_->getChildren().back()->getChildByName("effectLayer"), nullptr);
}

}  // namespace
}  // namespace hexpop

namespace hexpop {
namespace {

TEST_F(EffectsTest, ACoinTornDownInFlightStillPays) {
  CoinEffects::playGoldEffect({200, 300}, 20, 0);
  frames(10);
  EXPECT_EQ(profile().getTotalGoldNum(), 0);
  // The screen goes away mid-flight: the earned gold must not go with it.
  hx::Director::getInstance()->replaceScene(hx::Scene::create());
  frames(2);
  EXPECT_EQ(profile().getTotalGoldNum(), 20);
  frames(120);
  EXPECT_EQ(profile().getTotalGoldNum(), 20);
}

}  // namespace
}  // namespace hexpop
