#pragma once
// A fresh profile on a 1080 x 2340 phone (720 x 1560 design units), with taps in design space.
#include <memory>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "support/profile_fixture.h"

namespace hexpop::testing {

class PhoneTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(1080, 2340)));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
  }
  void TearDown() override {
    hx::Director::getInstance()->setView(nullptr);
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    ProfileTest::TearDown();
  }
  hx::Scene* scene() { return hx::Director::getInstance()->getRunningScene(); }
  // A tap at a point of design space.
  void tap(hx::Vec2 at) {
    auto* events = hx::Director::getInstance()->getEventDispatcher();
    events->handleTouchBegan(1, at);
    events->handleTouchEnded(1, at);
  }
};

}  // namespace hexpop::testing
