/*
 * Opens level entry popups on a bare map layer and taps the treasure chest in them, at several
 * levels and screen shapes. Rewarded videos are faked: the host reports one as loaded, the request
 * is read from its recorded calls, and the answer is a reward call with code 11, after which the
 * chest opens with a delay. An opening is checked in the profile's reward tools, the sprites on
 * the popup and the chest's own state. The reward tools are cleared before each popup, so what a
 * test reads belongs to its latest one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/armature/armature_display.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/io/platform.h"
#include "frame/game_helper.h"
#include "meta/level_entry_popup.h"
#include "meta/treasure_chest.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

class TreasureChestTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    screen(720, 1280);
  }
  void TearDown() override {
    map_.reset();
    hx::Director::getInstance()->setView(nullptr);
    ProfileTest::TearDown();
  }
  // Can be called again in the middle of a test: the old map leaves the scene, with any popup on
  // it, before the view is replaced, and a fresh map takes its place. Chest pointers from before
  // the call are not to be used afterwards.
  void screen(float w, float h) {
    if (map_) map_->removeFromParent();
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(w, h)));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    map_ = hx::Layer::create();
    hx::Director::getInstance()->getRunningScene()->addChild(map_);
  }
  // The entry popup of level on the map, with unlocked levels up to `unlocked`.
  TreasureChest* popup(int level, int unlocked) {
    profile().setUnlockLevel(unlocked);
    profile().setRewardTools({});  // the popup starts empty-handed
    hx::Ref<LevelEntryPopup> p = hx::createNode<LevelEntryPopup>(level, [] {}, [] {});
    if (!p) return nullptr;
    map_->addChild(p, 20);
    popup_ = p.get();
    // Both this chest and popup_ are raw pointers; the map owns the popup and the popup must stay
    // open for them to be usable.
    return p->chest();
  }
  void tapAt(hx::Vec2 at) {
    auto* d = hx::Director::getInstance()->getEventDispatcher();
    d->handleTouchBegan(1, at);
    d->handleTouchEnded(1, at);
  }
  void tapChest(TreasureChest* chest) { tapAt(chest->chestCentre()); }
  // The message box is looked for on the map and not on the popup, by its node name.
  int messages() const {
    int n = 0;
    for (hx::Node* c : map_->getChildren()) n += c->getName() == "chestMessage";
    return n;
  }
  int rewardSprites() const {
    int n = 0;
    // rfind with position 0 matches at the start alone, so this counts the names that begin with
    // "chestReward", whatever follows.
    for (hx::Node* c : popup_->getChildren()) n += c->getName().rfind("chestReward", 0) == 0;
    return n;
  }
  std::vector<int> rewards() { return profile().getRewardTools(); }

  hx::Ref<hx::Layer> map_;
  LevelEntryPopup* popup_ = nullptr;
};

TEST_F(TreasureChestTest, BelowLevelSixTheChestIsLockedAndEachTouchShowsTheMessage) {
  TreasureChest* chest = popup(5, 5);
  ASSERT_NE(chest, nullptr);
  EXPECT_NE(chest->getIcon()->getTexture()->getPath().find("ui/lock.png"), std::string::npos);
  tapChest(chest);
  EXPECT_EQ(messages(), 1);
  tapChest(chest);
  EXPECT_EQ(messages(), 1) << "the old box gives way to the new one";
  EXPECT_TRUE(rewards().empty());
  EXPECT_EQ(chest->getArmature()->lastAnimationName(), "Idle");
}

TEST_F(TreasureChestTest, LevelSixOpensAtOnceWithoutAVideoAndGivesTheLongLineAndABomb) {
  host_.setAnswer("isRewardVedioLoaded", true);
  TreasureChest* chest = popup(6, 6);
  tapChest(chest);
  EXPECT_TRUE(host_.callsTo("showShiPinGuangGao").empty()) << "videos only from unlocked level 7";
  EXPECT_TRUE(chest->isOpened());
  EXPECT_EQ(rewards(), (std::vector<int>{0, 1}));
  EXPECT_EQ(chest->getArmature()->lastAnimationName(), "Open");
  EXPECT_FALSE(chest->getIcon()->isVisible());
  EXPECT_EQ(rewardSprites(), 2);
  tapChest(chest);
  EXPECT_EQ(rewardSprites(), 2) << "one opening per popup";
}

TEST_F(TreasureChestTest, OneVideoRequestPerPopupAndTwoAnswersOpenItOnce) {
  host_.setAnswer("isRewardVedioLoaded", true);
  // Level 25 has three possible second rewards, so a fixed seed keeps the draws the same from run
  // to run.
  hx::platform::seedRandomEngine(3);
  TreasureChest* chest = popup(25, 25);
  tapChest(chest);
  tapChest(chest);
  ASSERT_EQ(host_.callsTo("showShiPinGuangGao").size(), 1u);
  EXPECT_EQ(host_.callsTo("showShiPinGuangGao")[0].args[0], "11");
  EXPECT_FALSE(chest->isOpened());
  native::getReward(11);
  native::getReward(11);
  // Twenty frames are about 0.33 s, past the 0.2 s delay. The second answer came within that delay
  // and the third, below, comes after the opening; neither may add a reward.
  frames(10);
  frames(10);
  ASSERT_TRUE(chest->isOpened());
  const std::vector<int> first = rewards();
  native::getReward(11);
  frames(20);
  EXPECT_EQ(rewards(), first);
  EXPECT_EQ(rewardSprites(), 2);
  // A new popup may ask again.
  popup_->close();
  TreasureChest* next = popup(25, 25);
  tapChest(next);
  EXPECT_EQ(host_.callsTo("showShiPinGuangGao").size(), 2u);
}

TEST_F(TreasureChestTest, AnAnswerAfterThePopupClosedOpensNothing) {
  host_.setAnswer("isRewardVedioLoaded", true);
  TreasureChest* chest = popup(9, 9);
  tapChest(chest);
  native::getReward(11);  // heard, the opening due 0.2 s later
  popup_->close();
  // Half a second outlasts the 0.2 s delay, so an opening still pending from the closed popup
  // would have shown. The next answer then arrives with no popup open at all.
  frames(30);
  native::getReward(11);
  frames(30);
  EXPECT_TRUE(rewards().empty());
}

TEST_F(TreasureChestTest, TheSecondRewardIsDrawnFromTheToolsTheLevelAllows) {
  struct Case {
    int level;
    std::set<int> kinds;
  };
  for (const Case& c : {Case{6, {1}}, Case{9, {1}}, Case{12, {1, 2}}, Case{18, {1, 2}}, Case{25, {1, 2, 3}}}) {
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
      // The popup's level decides which tools may be drawn, while the unlocked level stays at 6 so
      // that the chest opens at once without a video.
      TreasureChest* chest = popup(c.level, 6);
      tapChest(chest);
      ASSERT_EQ(rewards().size(), 2u);
      EXPECT_EQ(rewards()[0], 0);
      seen.insert(rewards()[1]);
      popup_->close();
    }
    // Comparing whole sets catches a tool that is not allowed as well as one that never comes.
    // With three equally likely kinds, 40 draws would miss a given one with a chance of (2/3)^40,
    // about 1 in 11 million.
    EXPECT_EQ(seen, c.kinds) << "level " << c.level;
  }
}

TEST_F(TreasureChestTest, ATapOnTheChestsCentreOpensItOnEveryScreenShape) {
  // Fitted to a width of 720, these screens are 1440, 1280 and 1560 units high, so the popup is
  // laid out for three different heights.
  for (auto [w, h] : {std::pair{500.f, 1000.f}, {720.f, 1280.f}, {1080.f, 2340.f}}) {
    screen(w, h);
    TreasureChest* chest = popup(6, 6);
    // The miss has to be tapped before the centre, since a chest once opened stays open and could
    // no longer show that the corner does nothing.
    const hx::Vec2 centre = chest->chestCentre();
    // The box's far corner is no part of the chest.
    tapAt(chest->convertToWorldSpace({390, 390}));
    EXPECT_FALSE(chest->isOpened()) << w << " x " << h;
    tapAt(centre);
    EXPECT_TRUE(chest->isOpened()) << w << " x " << h;
  }
}

TEST_F(TreasureChestTest, AChestWhosePopupEndedIgnoresTouchesAndAnswers) {
  host_.setAnswer("isRewardVedioLoaded", true);
  TreasureChest* chest = popup(8, 8);
  // At level 8 with a video loaded a tap would normally send a request. Disabled, the chest must
  // neither ask nor react to an answer that comes anyway.
  chest->setEnabled(false);
  tapChest(chest);
  native::getReward(11);
  frames(30);
  EXPECT_FALSE(chest->isOpened());
  EXPECT_TRUE(host_.callsTo("showShiPinGuangGao").empty());
}

}  // namespace
}  // namespace hexpop
