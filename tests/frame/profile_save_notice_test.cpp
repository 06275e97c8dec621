/*
 * Makes the profile store fail on purpose and checks that the player gets one box about it, can
 * dismiss it and plays on with values kept in memory, while a working store brings up nothing. The
 * notice keeps its state outside the fixture, so it is reset before and after each test. Its box
 * appears only as frames run, so the tests let frames pass between an action and a look at the
 * scene.
 */
#include "frame/profile_save_notice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/director.h"
#include "engine/gfx/label.h"
#include "engine/io/log.h"
#include "engine/ui/button.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

class SaveNoticeTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(720, 1280)));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    // Clears what an earlier test in the same process may have left, since a notice already given
    // would keep the box from appearing here.
    ProfileSaveNotice::resetForTests();
  }
  void TearDown() override {
    ProfileSaveNotice::resetForTests();
    hx::Director::getInstance()->setView(nullptr);
    ProfileTest::TearDown();
  }
  // A file where the profile folder should be: the store can only keep values in memory.
  void breakTheStore() {
    writeAsset("blocker", "x");
    // The path runs through a regular file, so the folder cannot be created whatever rights the
    // process has.
    hx::KeyValueStore::setDirectory((root_ / "assets/blocker/store").string());
  }
  hx::Scene* scene() { return hx::Director::getInstance()->getRunningScene(); }
  // The texts of the labels on the boxes' panels now on the scene, one list per box.
  std::vector<std::vector<std::string>> boxes() {
    std::vector<std::vector<std::string>> out;
    // A box is taken to be a layer directly on the scene whose last child is the panel. Layers
    // without a label there are left out, so an empty result means no box is up.
    for (hx::Node* layer : scene()->getChildren()) {
      if (layer->getChildren().empty()) continue;
      std::vector<std::string> texts;
      for (hx::Node* c : layer->getChildren().back()->getChildren())
        if (auto* l = dynamic_cast<hx::Label*>(c)) texts.push_back(l->getString());
      if (!texts.empty()) out.push_back(texts);
    }
    return out;
  }
  // Gives the first button on a panel, or null when no box is up. The scene owns it, so the
  // pointer is good only while the box stays.
  hx::Button* okButton() {
    for (hx::Node* layer : scene()->getChildren())
      if (!layer->getChildren().empty())
        for (hx::Node* c : layer->getChildren().back()->getChildren())
          if (auto* b = dynamic_cast<hx::Button*>(c)) return b;
    return nullptr;
  }
};

TEST_F(SaveNoticeTest, ABrokenStoreIsToldOnceAndPlayGoesOnFromMemory) {
  hx::LogCapture log;
  breakTheStore();
  ProfileSaveNotice::start();
  frames(40);
  EXPECT_TRUE(boxes().empty()) << "nothing has failed before the store is used";

  // This write is the first use of the store and so the first failure the notice can see.
  profile().addTotalGoldNum(120);
  frames(40);
  // One inner list means exactly one box; title and message follow the order in which the labels
  // were added.
  const std::vector<std::vector<std::string>> want = {{"Progress Not Saved", "Your progress can't be saved\n(disk full or read-only)."}};
  EXPECT_EQ(boxes(), want);
  EXPECT_EQ(profile().getTotalGoldNum(), 120) << "the game goes on from memory";
  EXPECT_EQ(scene()->getChildren().back()->getLocalZOrder(), 100000) << "above every popup";

  hx::Button* ok = okButton();
  ASSERT_NE(ok, nullptr);
  const hx::Vec2 at = ok->getParent()->convertToWorldSpace(ok->getPosition());
  auto* events = hx::Director::getInstance()->getEventDispatcher();
  events->handleTouchBegan(1, at);
  events->handleTouchEnded(1, at);
  frames(2);
  EXPECT_TRUE(boxes().empty());
  bool clicked = false;
  for (const auto& c : audio_.calls()) clicked |= c.op == "playEffect" && c.path == "sound/click_btn.ogg";
  EXPECT_TRUE(clicked);

  // Later failures of the same run, or another check, show nothing more.
  profile().addTotalGoldNum(5);
  // check() still answers true because the store has failed, but the box must not come back.
  EXPECT_TRUE(ProfileSaveNotice::check());
  frames(40);
  EXPECT_TRUE(boxes().empty());
  int told = 0;
  // Each line holding the phrase adds one, so two failures and an extra check must together leave
  // a single such line.
  for (const auto& l : log.lines()) told += l.message.find("telling the player") != std::string::npos;
  EXPECT_EQ(told, 1);
}

TEST_F(SaveNoticeTest, AWorkingStoreShowsNothing) {
  // A write comes first, so that check() judges a store that has really been used.
  profile().addTotalGoldNum(10);
  EXPECT_FALSE(ProfileSaveNotice::check());
  EXPECT_FALSE(ProfileSaveNotice::shown());
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace hexpop
