// The reward notice of a won tutorial level: when it comes, what confirming it stores, and its texts.
#include <gtest/gtest.h>

#include <functional>

#include "engine/gfx/label.h"
#include "play/game_reward_layer.h"
#include "play/game_success_layer.h"
#include "play_fixture.h"

namespace hexpop::testing {
namespace {

// Wins a level through the play layer and checks the profile before and after the notice is
// confirmed. The win call either opens the level-complete screen at once or leaves a notice in the
// layer's state, and a tap on the notice's button then stores the gift, the step and the level's
// result. notice() reads gm_, so a test sets that first. The text test builds a notice directly,
// with no level behind it.
class RewardNotice : public PlayTest {
 protected:
  GameRewardLayer* notice() { return dynamic_cast<GameRewardLayer*>(gm_->state().rewardLayer.get()); }
  // Taps the centre of the last button found directly under the panel; buttons deeper down or
  // elsewhere do not count. A failed ASSERT leaves only this helper, not the calling test.
  void confirm(GameRewardLayer* n) {
    hx::Button* ok = nullptr;
    std::function<void(hx::Node*)> find = [&](hx::Node* node) {
      for (hx::Node* c : node->getChildren()) {
        if (auto* b = dynamic_cast<hx::Button*>(c); b && c->getParent() == n->getPanel()) ok = b;
        find(c);
      }
    };
    find(n);
    ASSERT_NE(ok, nullptr);
    const hx::Vec2 at = ok->getParent()->convertToWorldSpace(ok->getPosition());
    down(at);
    up(at);
  }
  // Depth-first search that starts with the node itself and compares whole strings, so "+3" does
  // not match a label reading "+30".
  static bool hasText(hx::Node* node, const std::string& text) {
    if (auto* l = dynamic_cast<hx::Label*>(node); l && l->getString() == text) return true;
    for (hx::Node* c : node->getChildren())
      if (hasText(c, text)) return true;
    return false;
  }
};

TEST_F(RewardNotice, WhenItComesAndWhatConfirmingStores) {
  // (step, level won) → (notice kind and count, or none; step after the win)
  struct Case {
    int step, level;
    int kind, count;  // kind -1: no notice
    int stepAfter;
  };
  // The order matters because the profile carries over from case to case: levels 3, 4, 8 and 17
  // each get their notice on their first win, while their stars are still 0. The repeats of 3 and
  // 4 come later.
  const Case cases[] = {
      {1, 3, 0, 20, 2}, {2, 3, -1, 0, 2}, {2, 4, 1, 3, 3}, {4, 8, 2, 3, 5},
      {8, 17, 3, 3, 9}, {1, 4, -1, 0, 1}, {3, 3, -1, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "step " << c.step << " level " << c.level);
    writeLevel(c.level, {{0, 0, 100}, {0, 4, 1}}, 20);
    gm_ = play(c.level);
    ASSERT_NE(gm_, nullptr);
    profile().setLeaderStep(c.step);
    // A stock of 1 shows that the gift is added, not written over: 1 + 20 = 21 in the first case.
    for (int k = 0; k < 4; ++k) profile().setToolNum(k, 1);
    gm_->setShotsLeft(8);
    gm_->setPetsFreed(1);
    gm_->addSuccessLayer(false);
    auto complete = [&] { return scene()->popups().find<GameSuccessLayer>(GameScene::kSuccessSlot); };
    if (c.kind < 0) {
      EXPECT_EQ(notice(), nullptr);
      EXPECT_NE(complete(), nullptr) << "the win is recorded at once";
      EXPECT_EQ(profile().getLeaderStep(), c.stepAfter);
      continue;
    }
    GameRewardLayer* n = notice();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getParent(), gm_);
    EXPECT_EQ(n->getLocalZOrder(), 100);
    EXPECT_EQ(n->getToolKind(), c.kind);
    EXPECT_EQ(n->getToolCount(), c.count);
    EXPECT_TRUE(hasText(n, "+" + std::to_string(c.count)));
    // Nothing of the win is stored before the confirmation.
    EXPECT_EQ(complete(), nullptr);
    EXPECT_EQ(profile().getTollgateStar(c.level), 0);
    EXPECT_LT(profile().getUnLockLevel(), c.level + 1);
    EXPECT_EQ(profile().getLeaderStep(), c.step);

    confirm(n);
    EXPECT_TRUE(played("sound/click_btn.ogg"));
    EXPECT_EQ(profile().getToolNum(c.kind), 1 + c.count);
    EXPECT_EQ(gm_->state().toolNumLabels[c.kind]->getString(), std::to_string(1 + c.count));
    EXPECT_EQ(profile().getLeaderStep(), c.stepAfter);
    EXPECT_EQ(profile().getTollgateStar(c.level), 3);
    EXPECT_EQ(profile().getUnLockLevel(), c.level + 1);
    EXPECT_NE(complete(), nullptr);
    frames(1);
    EXPECT_EQ(notice(), nullptr);
  }
}

TEST_F(RewardNotice, TextsWithFormatsAreFilledSafely) {
  // A damaged table: printf-style sequences beyond the one argument are shown as they stand.
  writeAsset("strings/strings_EN.plist",
             R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
             <key>ToolDec</key><string>%n%s and %s %d</string>
             <key>miaozhunxianDec</key><string>Long line %x</string>
             <key>UseDec</key><string>Use it</string></dict></plist>)");
  hx::Ref<GameRewardLayer> n = GameRewardLayer::create(0, 20);
  ASSERT_NE(n, nullptr);
  // Only the first %s takes the tool's text; the %x inside that text is not read as a format
  // again.
  EXPECT_TRUE(hasText(n.get(), "%nLong line %x and %s %d"));
  EXPECT_TRUE(hasText(n.get(), "Use it"));
  EXPECT_EQ(GameRewardLayer::create(4, 3), nullptr) << "no such tool";
}

}  // namespace
}  // namespace hexpop::testing
