/*
 * Puts the profile store into states it can't fully use (no folder, damaged file, newer file,
 * locked file) and checks which box the player then sees on the running scene. Each test starts
 * the notice, makes the store do some work through the profile, runs frames and reads the label
 * texts back from the scene. The notice's state outlives a single test or case, so it is reset
 * before each one. The last test checks that a working store shows no box.
 */
#include "widgets/profile_save_notice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/director.h"
#include "engine/gfx/label.h"
#include "engine/io/log.h"
#include "engine/ui/button.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

// Binary mode keeps the bytes exact, which the header offsets patched below rely on. A file that
// can't be opened gives an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// The stream replaces the old contents and is a temporary, so the file is closed by the end of the
// statement, before the store opens it.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
// A profile at level 12 with 300 gold.
void writeProfile(const std::string& dir) {
  // Both objects are locals: the batch ends before the store, and both are gone when the caller
  // reads or patches the raw file.
  hx::KeyValueStore store(dir);
  hx::KeyValueStore::Transaction batch(store);
  store.setIntegerForKey("unlockLevel", 12);
  store.setIntegerForKey("goldNum", 300);
  for (int i = 1; i < 12; ++i) store.setIntegerForKey("level_" + std::to_string(i) + "_bestStar", 3);
}

class SaveNoticeTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(720, 1280)));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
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
    hx::KeyValueStore::setDirectory((root_ / "assets/blocker/store").string());
  }
  hx::Scene* scene() { return hx::Director::getInstance()->getRunningScene(); }
  // The texts of the labels on the boxes' panels now on the scene, one list per box.
  std::vector<std::vector<std::string>> boxes() {
    std::vector<std::vector<std::string>> out;
    for (hx::Node* layer : scene()->getChildren()) {
      // back() on an empty child list is undefined, so childless layers are passed over first.
      if (layer->getChildren().empty()) continue;
      std::vector<std::string> texts;
      for (hx::Node* c : layer->getChildren().back()->getChildren())
        if (auto* l = dynamic_cast<hx::Label*>(c)) texts.push_back(l->getString());
      // A layer whose last child holds no labels is not counted as a box.
      if (!texts.empty()) out.push_back(texts);
    }
    return out;
  }
  // Takes the first button found in scene order, so it suits a scene with one box; null when there
  // is none.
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

  profile().addTotalGoldNum(120);
  frames(40);
  const std::vector<std::vector<std::string>> want = {{"Progress Not Saved", "Your progress can't be saved\n(disk full or read-only)."}};
  EXPECT_EQ(boxes(), want);
  EXPECT_EQ(profile().getTotalGoldNum(), 120) << "the game goes on from memory";
  EXPECT_EQ(scene()->getChildren().back()->getLocalZOrder(), 100000) << "above every popup";

  hx::Button* ok = okButton();
  ASSERT_NE(ok, nullptr);
  // The button's position is in its panel's space, while the touches are sent in world
  // coordinates.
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
  // check() still answers true after the box was dismissed, so its result doesn't mean that a box
  // is on screen.
  EXPECT_TRUE(ProfileSaveNotice::check());
  frames(40);
  EXPECT_TRUE(boxes().empty());
  int told = 0;
  for (const auto& l : log.lines()) told += l.message.find("telling the player") != std::string::npos;
  EXPECT_EQ(told, 1);
}

// What the store did with the profile when it opened it, or while it played, is told in the
// game's own box, each once: never a silent new player.
TEST_F(SaveNoticeTest, ARepairedNewerOrHeldProfileIsTold) {
  struct Case {
    const char* what;
    void (*make)(const std::string& dir);  // the profile folder, before the game opens it
    std::vector<std::string> box;
  };
  const Case cases[] = {
      {"a wrong count in the header",
       [](const std::string& dir) {
         writeProfile(dir);
         std::string bytes = readFile(dir + "/profile.db");
         // Byte 39 is the low byte of a four-byte big-endian count, so flipping 0x40 turns a count
         // of 0 into 64. The stored values are untouched, which is why level 12 and 300 gold can
         // be recovered.
         bytes[39] = static_cast<char>(bytes[39] ^ 0x40);  // the freelist count
         writeFile(dir + "/profile.db", bytes);
       },
       {"Progress Repaired", "Your saved game was damaged.\nRecovered: level 12, 300 gold."}},
      {"nothing readable",
       [](const std::string& dir) { writeFile(dir + "/profile.db", std::string(8192, 'x')); },
       {"Progress Lost", "Your saved game was damaged\nand could not be read."}},
      {"a newer version's file",
       [](const std::string& dir) {
         writeProfile(dir);
         std::string bytes = readFile(dir + "/profile.db");
         // Byte 63 is the lowest of the four, so with the upper three at zero the version reads 2.
         bytes[63] = 2;  // user_version, big-endian at offset 60
         writeFile(dir + "/profile.db", bytes);
       },
       {"Update Needed", "Saved by a newer version.\nUpdate to save progress."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hx::LogCapture log;
    // The case's name doubles as its folder, so no case opens a file left by another.
    const std::string dir = (root_ / c.what).string();
    std::filesystem::create_directories(dir);
    c.make(dir);
    hx::KeyValueStore::setDirectory(dir);
    GlobalParameter::resetForTests();
    // Without this the notice would count as already given after the first case, and the later
    // boxes would not appear.
    ProfileSaveNotice::resetForTests();
    ProfileSaveNotice::start();
    // The value is ignored: the read is there to make the store open the file, since nothing is
    // told before the store is used.
    profile().getTotalGoldNum();
    frames(40);
    EXPECT_EQ(boxes(), std::vector<std::vector<std::string>>{c.box});
    frames(40);
    EXPECT_EQ(boxes().size(), 1u) << "once";
    // A new scene drops this case's box, so the next case counts from none.
    hx::Director::getInstance()->runWithScene(hx::Scene::create());
  }

  // Another copy holds the lock past the wait: the change waits and the player is told.
  hx::LogCapture log;
  const std::string dir = (root_ / "held").string();
  hx::KeyValueStore::setDirectory(dir);
  ProfileSaveNotice::resetForTests();
  ProfileSaveNotice::start();
  profile().addTotalGoldNum(50);
  hx::KeyValueStore other(dir);
  {
    // The lock lasts to the end of this block, so the 25 gold is added and the frames run while
    // the other store still holds it.
    hx::KeyValueStore::Transaction hold(other);
    store().setLockWait(20, 5);
    profile().addTotalGoldNum(25);
    frames(40);
  }
  EXPECT_EQ(boxes(), (std::vector<std::vector<std::string>>{
                         {"Game In Use", "Another copy of the game\nholds your progress."}}));
  // 50 stored before the lock plus 25 added during it: the change that had to wait is not lost.
  EXPECT_EQ(profile().getTotalGoldNum(), 75);
}

TEST_F(SaveNoticeTest, AWorkingStoreShowsNothing) {
  profile().addTotalGoldNum(10);
  EXPECT_FALSE(ProfileSaveNotice::check());
  EXPECT_FALSE(ProfileSaveNotice::shown());
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace hexpop
