/*
 * Drives a sample popup through its holder and the engine's event dispatcher with simulated
 * touches. The fixture puts a layer on the running scene, and that layer carries the holder as
 * well as the tests' listeners. A tap becomes a press and a release at the node's world position,
 * so blocked or disabled buttons are exercised as in play, and the popup's counters show which
 * taps got through. Closing and freeing are separate steps: the popup stays in memory after
 * close() until a frame has run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/gfx/sprite.h"
#include "frame/game_events.h"
#include "frame/popup.h"
#include "frame/popup_holder.h"
#include "frame/visible_rect.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

// A sample popup as the screens build theirs: a panel, two buttons that end it (a payout and a leave),
// and one that does not (a video request).
class SamplePopup : public Popup {
 public:
  bool init() {
    addBlocker();
    addPanel(hx::Sprite::create("ui/jiemian_tongyong.png"));
    const hx::Size s = getPanel()->getContentSize();
    // This handler counts but does not close, so the popup is still there after an ending tap and
    // a test can look at its buttons.
    payout = addButton("ui/anniu_shi.png", {s.width / 2 - 100, 100}, 1, Tap::Ends, Click::Before, [this](hx::Button*) {
      ++payouts;
    });
    leave = addButton("ui/anniu_fou.png", {s.width / 2 + 100, 100}, 2, Tap::Ends, Click::After, [this](hx::Button*) {
      ++leaves;
      close();
    });
    video = addButton("ui/CLAIMBtn.png", {s.width / 2, 260}, 3, Tap::Stays, Click::None, [this](hx::Button* b) {
      ++videos;
      // Tap::Stays leaves the buttons enabled, so the handler has to switch off its own button to
      // refuse a second request.
      b->setEnabled(false);
    });
    setRemovalEvent(events::pauseLayerRemoved);
    // Fails when one of the buttons could not be made, because the tests use the three pointers
    // unchecked.
    return payout && leave && video;
  }
  hx::Button *payout = nullptr, *leave = nullptr, *video = nullptr;
  int payouts = 0, leaves = 0, videos = 0;
};

class PopupKitTest : public testing::ProfileTest {
 protected:
  // The base goes first: scene() needs a running scene before the owner layer can be added. View
  // and design size are equal, so one design unit is one view pixel.
  void SetUp() override {
    ProfileTest::SetUp();
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(720, 1280)));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    owner_ = hx::Layer::create();
    scene()->addChild(owner_);
    holder_ = std::make_unique<PopupHolder>(owner_.get());
  }
  // The holder was built on a plain pointer to the layer, so it is destroyed before the layer's
  // reference is dropped.
  void TearDown() override {
    holder_.reset();
    owner_.reset();
    hx::Director::getInstance()->setView(nullptr);
    ProfileTest::TearDown();
  }
  hx::Scene* scene() { return hx::Director::getInstance()->getRunningScene(); }
  SamplePopup* openSample() { return holder_->open("sample", hx::createNode<SamplePopup>(), 10); }
  // A node's position is relative to its parent, so the parent does the conversion; the node must
  // therefore have one. Press and release share the touch id 1 and the same point, which makes
  // them one tap.
  void tap(hx::Node* n) {
    const hx::Vec2 at = n->getParent()->convertToWorldSpace(n->getPosition());
    auto* events = hx::Director::getInstance()->getEventDispatcher();
    events->handleTouchBegan(1, at);
    events->handleTouchEnded(1, at);
  }
  int removals() {
    return removals_;
  }
  void countRemovals() {
    events::listen(owner_.get(), events::pauseLayerRemoved, [this] { ++removals_; });
  }

  hx::Ref<hx::Layer> owner_;
  std::unique_ptr<PopupHolder> holder_;
  int removals_ = 0;
};

TEST_F(PopupKitTest, AnEndingTapDisablesEverySiblingSoASecondTapDoesNothing) {
  SamplePopup* p = openSample();
  ASSERT_NE(p, nullptr);
  tap(p->payout);
  tap(p->payout);
  tap(p->leave);
  // The video button would end nothing itself, yet the earlier payout tap has disabled it too.
  tap(p->video);
  EXPECT_EQ(p->payouts, 1);
  EXPECT_EQ(p->leaves, 0);
  EXPECT_EQ(p->videos, 0);
  EXPECT_FALSE(p->payout->isEnabled());
  EXPECT_FALSE(p->leave->isEnabled());
  EXPECT_FALSE(p->video->isEnabled());
  EXPECT_EQ(audio_.countOf("playEffect"), 1) << "one click for the one accepted tap";
}

TEST_F(PopupKitTest, AVideoRequestEndsNothing) {
  SamplePopup* p = openSample();
  tap(p->video);
  tap(p->video);  // its own handler disabled it
  EXPECT_EQ(p->videos, 1);
  EXPECT_TRUE(p->payout->isEnabled());
  tap(p->payout);
  EXPECT_EQ(p->payouts, 1);
}

TEST_F(PopupKitTest, CloseSendsTheRemovalEventOnceAndTheHolderForgetsThePopup) {
  countRemovals();
  SamplePopup* p = openSample();
  ASSERT_TRUE(holder_->isOpen("sample"));
  tap(p->leave);  // the handler closes the popup while its own tap is being handled
  EXPECT_EQ(removals(), 1);
  // Asked before a frame has run: the holder must forget the popup at close(), not when the node
  // is freed.
  EXPECT_FALSE(holder_->isOpen("sample"));
  EXPECT_EQ(holder_->find<SamplePopup>("sample"), nullptr);
  frames(1);  // the popup is freed; the holder must not reach it
  EXPECT_EQ(holder_->find("sample"), nullptr);
}

TEST_F(PopupKitTest, ALateEventForAClosedPopupFindsNothing) {
  SamplePopup* p = openSample();
  int heard = 0;
  // The listener hangs on the owner layer and so outlives the popup. It looks the popup up by name
  // at each event, since a captured p would dangle once the frame has freed it.
  events::listen(owner_.get(), events::gameContinue, [&](int code) {
    if (auto* open = holder_->find<SamplePopup>("sample")) {
      ++open->payouts;
      heard = code;
    }
  });
  p->close();
  // A second close() must do no harm; p is still valid here because no frame has run.
  p->close();
  frames(1);
  events::send(events::gameContinue, 2);
  EXPECT_EQ(heard, 0);
}

TEST_F(PopupKitTest, TheBlockerSwallowsTouchesMeantForTheScreenBelow) {
  int below = 0;
  hx::Ref<hx::Button> under = hx::Button::create("ui/anniu_shi.png");
  under->setPosition(VisibleRect::center() + hx::Vec2(0, 450));
  under->addTouchEventListener([&](hx::Node*, hx::Button::TouchEventType t) {
    if (t == hx::Button::TouchEventType::ENDED) ++below;
  });
  owner_->addChild(under, 0);
  // This tap shows that the button can be reached without a popup, so a count that stays at 1
  // later is the popup's doing.
  tap(under);
  ASSERT_EQ(below, 1);
  openSample();
  tap(under);
  EXPECT_EQ(below, 1);
}

TEST_F(PopupKitTest, PayloadEventsReachTheirListenersAndForeignOnesWithoutCodeAreDropped) {
  int got = -1, calls = 0;
  events::listen(owner_.get(), events::gameContinue, [&](int code) {
    got = code;
    ++calls;
  });
  events::send(events::gameContinue, 3);
  EXPECT_EQ(got, 3);
  // Sent by name alone, without the integer the listener expects, so calls stays at 1 instead of
  // the listener running with a made-up code.
  hx::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(events::gameContinue.name);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace hexpop
