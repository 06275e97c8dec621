/*
 * Takes the application through launch, background, foreground and library load, and reads the
 * results from the process-wide singletons: director, file search paths, key-value store and
 * surface attributes. Because these outlive a test, the fixture puts the director, view and scene
 * factory back around each one. A test that wants its own first scene must set the factory before
 * launching. The asset tables are checked at the end by sampling entries where their numbering
 * changes.
 */
#include "frame/game_application.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/io/file_utils.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"
#include "frame/asset_tables.h"

namespace {

using hexpop::GameApplication;

class GameApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* d = hx::Director::getInstance();
    d->reset();
    d->setView(nullptr);
    // The search paths are shared by the whole process, so each test starts from a single empty
    // one and the launch has to add the resource folder itself.
    hx::FileUtils::getInstance()->setSearchPaths({""});
  }
  void TearDown() override {
    // The factories set by the tests capture local variables by reference, so none may stay behind
    // once its test has returned.
    GameApplication::setFirstSceneFactory(nullptr);
    hx::Director::getInstance()->reset();
    hx::Director::getInstance()->setView(nullptr);
  }
};

// Counts frames that actually update, to prove a stopped loop runs nothing.
class CountingScene : public hx::Scene {
 public:
  int updates = 0;
  void update(float) override { ++updates; }
};

TEST_F(GameApplicationTest, StartSequenceMakesTheDesktopWindowAndRunsTheFirstScene) {
  // The test keeps its own reference and the factory hands out another to the same object. That
  // allows the running scene to be compared by address.
  hx::Ref<CountingScene> first(new CountingScene());
  GameApplication::setFirstSceneFactory([&] { return hx::Ref<hx::Scene>(first.get()); });
  GameApplication app;
  ASSERT_TRUE(app.applicationDidFinishLaunching());

  auto* d = hx::Director::getInstance();
  ASSERT_NE(d->getView(), nullptr);
  EXPECT_EQ(d->getView()->getTitle(), "Hexpop");
  EXPECT_EQ(d->getFrameSize(), hx::Size(500, 1000));
  // The design width is fixed at 720 and the height follows the window's shape: 1000 * 720 / 500 =
  // 1440.
  EXPECT_EQ(d->getVisibleSize(), hx::Size(720, 1440));
  EXPECT_FALSE(d->isDisplayStats());
  EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60);
  EXPECT_EQ(d->getRunningScene(), first.get());

  auto paths = hx::FileUtils::getInstance()->getSearchPaths();
  ASSERT_FALSE(paths.empty());
  EXPECT_EQ(paths.back(), hx::FileUtils::getInstance()->getDefaultRoot() + "res/");
}

TEST_F(GameApplicationTest, KeepsASurfaceThePlatformAlreadyMade) {
  auto* d = hx::Director::getInstance();
  d->setView(std::make_unique<hx::PlainView>("phone", hx::Size(1080, 2340)));
  GameApplication app;
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  EXPECT_EQ(d->getView()->getTitle(), "phone");
  // The phone's own shape decides the height here: 2340 * 720 / 1080 = 1560. A replaced view would
  // have given 1440.
  EXPECT_EQ(d->getVisibleSize(), hx::Size(720, 1560));
}

TEST_F(GameApplicationTest, BackgroundStopsFramesAndForegroundResumesTheSameScene) {
  hx::Ref<CountingScene> scene(new CountingScene());
  scene->scheduleUpdate();
  GameApplication::setFirstSceneFactory([&] { return hx::Ref<hx::Scene>(scene.get()); });
  GameApplication app;
  app.applicationDidFinishLaunching();
  auto* d = hx::Director::getInstance();
  d->mainLoop();
  d->mainLoop();
  EXPECT_EQ(scene->updates, 2);

  app.applicationDidEnterBackground();
  // The frame total is compared as well as the updates, so a loop that went on running frames
  // without updating the scene would also fail.
  auto frames = d->getTotalFrames();
  for (int i = 0; i < 10; ++i) d->mainLoop();
  EXPECT_EQ(scene->updates, 2);
  EXPECT_EQ(d->getTotalFrames(), frames);

  app.applicationWillEnterForeground();
  d->mainLoop();
  EXPECT_EQ(scene->updates, 3);
  EXPECT_EQ(d->getRunningScene(), scene.get());
}

// A game sent to the background may be ended there without another word: by then profile.db alone
// (without its -wal beside it) must hold every change.
TEST_F(GameApplicationTest, BackgroundPutsTheProfileLogIntoTheFile) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folders.
  const fs::path dir = fs::temp_directory_path() / ("hexpop-app-" + std::to_string(getpid()));
  fs::remove_all(dir);
  hx::KeyValueStore::setDirectory((dir / "live").string());
  hx::KeyValueStore::getInstance()->setIntegerForKey("goldNum", 640);
  GameApplication app;
  app.applicationDidEnterBackground();
  fs::create_directories(dir / "copy");
  // Only the database file is copied, while the live store is still open. A change that was still
  // in the log alone would be missing from the copy.
  fs::copy_file(dir / "live/profile.db", dir / "copy/profile.db");
  {
    hx::LogCapture quiet;
    EXPECT_EQ(hx::KeyValueStore((dir / "copy").string()).getIntegerForKey("goldNum"), 640);
  }
  // The shared store is let go before its folder is deleted, and later tests do not get this
  // instance.
  hx::KeyValueStore::resetInstance();
  fs::remove_all(dir);
}

TEST_F(GameApplicationTest, SurfaceAttributes) {
  // Start from a surface unlike the game's, so that only initGLContextAttrs can set what is checked.
  hx::SurfaceAttributes other;
  other.red = other.green = other.blue = 5;
  other.alpha = 0;
  other.depth = 16;
  other.stencil = 0;
  other.multisamplingSamples = 4;
  hx::Application::setSurfaceAttributes(other);
  GameApplication app;
  app.initGLContextAttrs();
  auto a = hx::Application::getSurfaceAttributes();
  EXPECT_EQ(a.red, 8);
  EXPECT_EQ(a.green, 8);
  EXPECT_EQ(a.blue, 8);
  EXPECT_EQ(a.alpha, 8);
  EXPECT_EQ(a.depth, 24);
  EXPECT_EQ(a.stencil, 8);
  EXPECT_EQ(a.multisamplingSamples, 0);
  // The attributes are static, so the defaults are put back for whatever runs next.
  hx::Application::setSurfaceAttributes({});
}

TEST(LibraryLoad, LogsOnceAndReplacesTheInstanceBeforeDestroyingTheOld) {
  hx::LogCapture log;
  hexpop::onLibraryLoaded();
  hx::Application* first = hx::Application::getInstance();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].tag, "main");
  EXPECT_EQ(log.lines()[0].level, hx::LogLevel::Debug);

  hexpop::onLibraryLoaded();
  hx::Application* second = hx::Application::getInstance();
  EXPECT_NE(second, nullptr);
  // Two addresses are sure to differ only while both objects exist. If the old instance were
  // destroyed first, the new one could be given the same memory.
  EXPECT_NE(second, first);
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST(AssetTables, MapTilesDecorationsAndBubbles) {
  const auto& tiles = hexpop::mapTileImages();
  EXPECT_EQ(tiles[0], "map/m01.png");
  EXPECT_EQ(tiles[5], "map/m06.png");
  // The six tile pictures repeat: entry 6 starts again at m01, and entry 39 is 39 % 6 = 3, the
  // fourth picture, m04.
  EXPECT_EQ(tiles[6], "map/m01.png");
  EXPECT_EQ(tiles[39], "map/m04.png");
  EXPECT_EQ(hexpop::mapDecorationImages()[3], "map/s3.png");
  const auto& b = hexpop::bubbleImages();
  EXPECT_EQ(b[9], "bubble/bubble_9.png");
  // File numbers and indices part here: entry 10 names picture 11 and entry 17 names picture 18.
  // Entries 18 and 19 are empty, and at 25 the two agree again.
  EXPECT_EQ(b[10], "bubble/bubble_11.png");
  EXPECT_EQ(b[17], "bubble/bubble_18.png");
  EXPECT_TRUE(b[18].empty());
  EXPECT_TRUE(b[19].empty());
  EXPECT_EQ(b[25], "bubble/bubble_25.png");
}

}  // namespace
