// The generated skeletal animation files load under their names with the animations the screens play.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/armature/armature_factory.h"
#include "engine/core/director.h"
#include "engine/io/file_utils.h"
#include "engine/io/log.h"

namespace hx {
namespace {

// Loads generated skeleton and atlas pairs and compares them with a table of expected armatures:
// their animation names, their placement around the origin, and which animations end. The fixture
// changes the shared FileUtils search paths to reach the resources and puts the old list back
// afterwards. No test draws through the director; displays are stepped by hand with advanceTime,
// so timing depends only on the steps passed in.
struct Expected {
  const char* name;
  const char* armature;
  std::vector<std::pair<std::string, bool>> animations;  // name, loops
  enum class Origin { Feet, Centre } origin;
};

// The first name is both the file stem under play/ and the key that ties skeleton to atlas in the
// factory; the second is the armature inside the file. List the complete set of animations, since
// an extra one in the file fails the test as well.
const Expected kArmatures[] = {
    {"bear2", "Armature", {{"Idle", true}}, Expected::Origin::Feet},
    {"cookies", "Armature", {{"Idle", true}, {"jiaohuan", false}}, Expected::Origin::Feet},
    {"GrandFinale", "Armature", {{"GrandFinale", false}}, Expected::Origin::Centre},
    {"FTUElight", "FTUElight", {{"newAnimation", true}}, Expected::Origin::Centre},
    {"BubbleBOX", "Armature", {{"Idle", true}, {"Open", false}}, Expected::Origin::Feet},
};

class ArmatureAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->reset();
    saved_ = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(HEXPOP_RES_DIR, true);
    // Purged after each change of paths, here and in TearDown, so that lookups start afresh with
    // the new list.
    FileUtils::getInstance()->purgeCache();
  }
  void TearDown() override {
    Director::getInstance()->reset();
    FileUtils::getInstance()->setSearchPaths(saved_);
    FileUtils::getInstance()->purgeCache();
  }
  std::vector<std::string> saved_;
};

TEST_F(ArmatureAssets, EveryArmatureLoadsWithItsAnimations) {
  for (const auto& e : kArmatures) {
    SCOPED_TRACE(e.name);
    ArmatureFactory factory;
    LogCapture log;  // also catches pictures the skeleton names but the atlas lacks
    std::string base = std::string("play/") + e.name;
    ASSERT_TRUE(factory.loadDragonBonesData(base + "_ske.json", e.name));
    ASSERT_TRUE(factory.loadTextureAtlasData(base + "_tex.json", e.name));
    Ref<ArmatureDisplay> d = factory.buildArmatureDisplay(e.armature, e.name, "");
    ASSERT_TRUE(d);
    for (const auto& l : log.lines()) ADD_FAILURE() << l.message;

    std::vector<std::string> want, got = d->getAnimationNames();
    for (const auto& [name, loops] : e.animations) want.push_back(name);
    std::sort(want.begin(), want.end());
    // Sorting both sides makes the order of animations in the file irrelevant.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);

    // Where the screens put it: characters and the chest stand on their origin, the light and the
    // burst are centred on it.
    Rect r = d->getArmatureBounds();
    ASSERT_GT(r.size.width, 0);
    if (e.origin == Expected::Origin::Feet) {
      EXPECT_NEAR(r.getMinY(), 0, 20);
      EXPECT_GT(r.getMaxY(), 100);
      EXPECT_NEAR(r.getMidX(), 0, 15);
    }

    for (const auto& [name, loops] : e.animations) {
      SCOPED_TRACE(name);
      int events = 0;
      // The display is shared by these passes, and the previous listener holds a reference to an
      // events counter that no longer exists, so it must go before the next play.
      d->removeCompleteListeners();
      d->addCompleteListener([&](ArmatureDisplay*, const std::string&) { ++events; });
      // A count of -1 keeps the number of plays stored in the file, which is what the loops column
      // describes.
      ASSERT_TRUE(d->play(name, -1));
      double t = 0;
      // A looping animation runs the full 10 s without an event; a finite one leaves at its first.
      while (t < 10 && events == 0) {
        d->advanceTime(1 / 60.f);
        t += 1 / 60.0;
        // True on the 30th step only; the tolerance absorbs rounding in the summed sixtieths.
        if (std::abs(t - 0.5) < 1e-6 && e.origin == Expected::Origin::Centre) {
          Rect mid = d->getArmatureBounds();
          EXPECT_NEAR(mid.getMidX(), 0, 10);
          EXPECT_NEAR(mid.getMidY(), 0, 40);
        }
      }
      EXPECT_EQ(events, loops ? 0 : 1);
      if (!loops) {
        EXPECT_LT(t, 2.5);
      }
    }
  }
}

TEST_F(ArmatureAssets, TheCelebrationLastsAboutTwoSecondsAndLeavesNothingBehind) {
  ArmatureFactory factory;
  factory.loadDragonBonesData("play/GrandFinale_ske.json", "GrandFinale");
  factory.loadTextureAtlasData("play/GrandFinale_tex.json", "GrandFinale");
  auto d = factory.buildArmatureDisplay("Armature", "GrandFinale");
  ASSERT_TRUE(d);
  const AnimationData* a = d->getArmatureData().findAnimation("GrandFinale");
  ASSERT_TRUE(a);
  EXPECT_NEAR(a->seconds(), 2.0, 0.5);
  d->play("GrandFinale", 1);
  d->advanceTime(float(a->seconds()) / 2);
  EXPECT_GT(d->getArmatureBounds().size.width, 300);  // in full swing
  // Half the length plus the whole length is 1.5 times the duration, so this step overshoots the
  // end and the last frame is held.
  d->advanceTime(float(a->seconds()));
  EXPECT_TRUE(d->isComplete());
  // The display stays on the play layer after its complete event: its held last frame is empty.
  EXPECT_EQ(d->getArmatureBounds().size.width, 0);
}

}  // namespace
}  // namespace hx
