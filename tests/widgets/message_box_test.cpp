/*
 * Taps every button of a message box, built with and without its close button, and checks that
 * each tap reaches its own callback once and leaves the box on the scene.
 */
#include "widgets/message_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frame/visible_rect.h"
#include "support/phone_fixture.h"

namespace hexpop {
namespace {

using Phase = hx::Button::TouchEventType;

class MessageBoxTest : public testing::PhoneTest {
 protected:
  static hx::Vec2 worldCentre(hx::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
};

TEST_F(MessageBoxTest, MessageBoxButtonsOnlyCallTheirCallbacks) {
  for (bool showClose : {false, true}) {
    SCOPED_TRACE(showClose);
    int ok = 0, close = 0;
    // A tap sends a began and an ended touch, so counting only ENDED makes one tap count as one.
    auto box = MessageBox::viewPubMessageBox("Note", "Not enough gold", [&](hx::Node*, Phase p) { ok += p == Phase::ENDED; },
                                             [&](hx::Node*, Phase p) { close += p == Phase::ENDED; }, showClose);
    ASSERT_TRUE(box);
    scene()->addChild(box);
    // The panel is taken as the box's last child and the buttons in child order, so the checks
    // below need the OK button added before the close button.
    hx::Node* panel = box->getChildren().back();
    std::vector<hx::Button*> buttons;
    for (hx::Node* c : panel->getChildren())
      if (auto* b = dynamic_cast<hx::Button*>(c)) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), showClose ? 2u : 1u);
    EXPECT_EQ(worldCentre(panel), VisibleRect::center());
    EXPECT_EQ(buttons[0]->getPosition(), hx::Vec2(panel->getContentSize().width / 2, 120));
    for (hx::Button* b : buttons) tap(worldCentre(b));
    frames(2);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(close, showClose ? 1 : 0);
    EXPECT_EQ(box->getParent(), scene());  // removing it is the caller's business
    box->removeFromParent();
  }
}

}  // namespace
}  // namespace hexpop
