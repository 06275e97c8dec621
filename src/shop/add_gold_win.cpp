#include "shop/add_gold_win.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/gfx/scale9_sprite.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/game_helper.h"
#include "frame/localized_strings.h"
#include "frame/my_sound_manager.h"

namespace hexpop {

namespace {
// The timer is started and stopped by this one key.
constexpr const char* kTick = "updateAddTime";
}

hx::Ref<AddGoldWin> AddGoldWin::create(int code) { return hx::createNode<AddGoldWin>(code); }

bool AddGoldWin::init(int c) {
  code = c;
  setName("addGoldWin");
  addBlocker();
  hx::Node* panel = addFramePanel("ui/jiemian_tongyong.png", {500, 420});
  if (!panel) return false;
  const float w = 500, h = 420;

  if (hx::Ref<hx::Label> title = GameCommonUtils::createGameLabel(LocalizedStrings::getStringByKey("getCoint"), 53, true)) {
    title->setPosition(w / 2, h - 50);
    panel->addChild(title);
  }
  if (hx::Ref<hx::Sprite> coin = hx::Sprite::create("ui/Coint.png")) {
    coin->setPosition(w / 2 - 60, h / 2 + 30);
    panel->addChild(coin);
  }
  // What the video pays: the host's shower of five 20-gold coins.
  if (hx::Ref<hx::Label> reward = GameCommonUtils::createGameLabel("+" + std::to_string(kVideoGold), 53, true)) {
    reward->setTextColor({255, 234, 0, 255});
    reward->enableOutline({60, 30, 0, 255}, 3);
    reward->setName("goldReward");
    reward->setPosition(w / 2 + 70, h / 2 + 30);
    panel->addChild(reward);
  }
  hx::Button* video = addButton("ui/getGold.png", {w / 2, 120}, 1, Tap::Stays, Click::Before,
                                [this](hx::Button* b) { addGoldCallback(b); });
  if (!video) return false;  // a window without its one offer would only be a dead end
  video->setName("goldVideoBtn");
  videoBtn = video;
  hx::Ref<hx::Scale9Sprite> picture = hx::Scale9Sprite::create("ui/watch-now.png");
  if (picture) {
    picture->setPosition(190, video->getContentSize().height / 2);
    video->addChild(picture, 0, 0);
  }
  if (hx::Button* close = addButton("ui/closeBtn.png", {w - 30, h - 30}, 2, Tap::Ends, Click::Before,
                                    [this](hx::Button* b) { closeGoldWinCallback(b); })) {
    close->setName("goldCloseBtn");
  }
  hx::Ref<hx::Label> countdown = GameCommonUtils::createGameLabel("00:00:00", 41, false);
  if (countdown) {
    countdown->enableBold();
    countdown->setTextColor(hx::Color4B(255, 234, 0, 255));
    countdown->enableOutline(hx::Color4B(0, 0, 0, 200), 2);
    countdown->enableShadow(hx::Color4B(0, 0, 0, 150), hx::Size(0, 0));
    countdown->setPosition(w / 2 + 30, 125);
    countdown->setName("goldCountdown");
    panel->addChild(countdown, 1);
  }

  rewardListener = events::listen(this, events::videoGoldSuccess, [this] { onReward(); });

  offer_.bind(video, picture.get(), countdown.get());
  if (offer_.begin()) schedule([this](float dt) { updateAddTime(dt); }, 1.0f, kTick);
  return true;
}

// The button goes off before the video is requested, so a second tap cannot ask for another. No
// gold is added here.
void AddGoldWin::addGoldCallback(hx::Button*) {
  offer_.markRequested();
  GameHelper::getInstance()->showShiPinGuangGao(code);
}

void AddGoldWin::closeGoldWinCallback(hx::Button*) {
  // Gold from a video still playing arrives through the bridge; without the listener no cooldown
  // starts for it.
  removeRewardListener();
  close();
}

void AddGoldWin::updateAddTime(float dt) {
  if (!offer_.tick(dt)) unschedule(kTick);
}

void AddGoldWin::onReward() {
  // The window removes itself from inside its own listener: it stays alive until this returns, and
  // the listener and the cooldown are dealt with before anything is removed.
  hx::Ref<AddGoldWin> keep(this);
  removeRewardListener();
  // The end time is static and outlives this window: a shop or window opened 18 s later starts its
  // countdown at 42.
  GoldVideoOffer::startCooldown();
  offer_.showAvailability();
  MySoundManager::playSoundEffect("sound/click_btn.ogg");
  endActions();
  close();
}

// A second call finds the reference empty and returns. The dispatcher must let go first, because
// it needs the pointer that reset gives up.
void AddGoldWin::removeRewardListener() {
  if (!rewardListener) return;
  hx::Director::getInstance()->getEventDispatcher()->removeEventListener(rewardListener.get());
  rewardListener.reset();
}

}  // namespace hexpop
