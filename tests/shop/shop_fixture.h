#pragma once
// The shop's popups on a 720 x 1280 screen over an empty layer, with counters of the events they
// send and taps delivered where a player's finger would land.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/io/platform.h"
#include "frame/game_events.h"
#include "shop/add_gold_win.h"
#include "support/profile_fixture.h"

namespace hexpop::testing {

class ShopTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(720, 1280)));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    AddGoldWin::delayTime = 0;
    owner_ = hx::Layer::create();
    hx::Director::getInstance()->getRunningScene()->addChild(owner_);
    events::listen(owner_.get(), events::toolNumChanged, [this] { ++toolEvents_; });
    events::listen(owner_.get(), events::goldNumChanged, [this] { ++goldEvents_; });
  }
  void TearDown() override {
    owner_.reset();
    AddGoldWin::delayTime = 0;
    hx::Director::getInstance()->setView(nullptr);
    ProfileTest::TearDown();
  }
  template <class T>
  T* add(hx::Ref<T> popup) {
    if (popup) owner_->addChild(popup, 20);
    return popup.get();
  }
  void tap(hx::Node* n) {
    ASSERT_NE(n, nullptr);
    const hx::Vec2 at = n->getParent()->convertToWorldSpace(n->getPosition());
    auto* dispatcher = hx::Director::getInstance()->getEventDispatcher();
    dispatcher->handleTouchBegan(1, at);
    dispatcher->handleTouchEnded(1, at);
  }
  void videoReady(bool ready) { host_.setAnswer("isRewardVedioLoaded", ready); }
  // Seconds of the virtual clock with the frames that fill them.
  void seconds(double s) {
    const int n = int(s * 60 + 0.5);
    for (int i = 0; i < n; ++i) {
      hx::platform::advanceVirtualTime(1.0 / 60);
      frames(1);
    }
  }

  hx::Ref<hx::Layer> owner_;
  int toolEvents_ = 0, goldEvents_ = 0;
};

}  // namespace hexpop::testing
