/*
 * Checks that a texture asked for by bare name follows the search paths in force at that moment,
 * not the name alone. SetUp builds two temporary folders with different pictures called pic.png,
 * and the tests switch or extend the search paths between lookups, so the width of the result, 30
 * or 64, tells which folder it came from. The search paths are global state and are therefore
 * saved before a test and put back after it.
 */
#include "engine/gfx/texture_cache.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/director.h"
#include "engine/gfx/texture.h"
#include "engine/io/file_utils.h"

namespace {

namespace fs = std::filesystem;

// Two asset folders holding different pictures under the same name.
class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hx::Director::getInstance()->reset();
    // The process id keeps test processes that run side by side out of each other's folders.
    root_ = fs::temp_directory_path() / ("hexpop-texcache-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    const fs::path data = fs::path(HEXPOP_SOURCE_DIR) / "tests/data/gfx";
    fs::create_directories(root_ / "a");
    fs::create_directories(root_ / "b");
    fs::copy_file(data / "panel.png", root_ / "a/pic.png");  // 30 x 30
    fs::copy_file(data / "sheet.png", root_ / "b/pic.png");  // 64 x 32
    saved_ = hx::FileUtils::getInstance()->getSearchPaths();
  }
  void TearDown() override {
    hx::FileUtils::getInstance()->setSearchPaths(saved_);
    hx::TextureCache::getInstance()->removeAllTextures();
    fs::remove_all(root_);
  }
  void use(const char* folder, bool front = false) {
    if (front) hx::FileUtils::getInstance()->addSearchPath((root_ / folder).string(), true);
    else hx::FileUtils::getInstance()->setSearchPaths({(root_ / folder).string()});
  }
  fs::path root_;
  std::vector<std::string> saved_;
};

TEST_F(TextureCacheTest, ANameFollowsTheSearchPaths) {
  auto* cache = hx::TextureCache::getInstance();
  use("a");
  hx::Texture* first = cache->addImage("pic.png");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getContentSize().width, 30);
  EXPECT_EQ(cache->addImage("pic.png"), first);  // cached

  use("b", true);
  hx::Texture* second = cache->addImage("pic.png");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getContentSize().width, 64);

  use("a");
  // The same pointer as before: loading the other folder's picture did not push this one out.
  EXPECT_EQ(cache->addImage("pic.png"), first);
}

TEST_F(TextureCacheTest, AMissingNameIsFoundOnceItsFolderIsAdded) {
  auto* cache = hx::TextureCache::getInstance();
  hx::FileUtils::getInstance()->setSearchPaths({(root_ / "nowhere").string()});
  EXPECT_EQ(cache->addImage("pic.png"), nullptr);
  // The second miss makes sure that a remembered failure does not block the lookup after the
  // folder is added.
  EXPECT_EQ(cache->addImage("pic.png"), nullptr);
  use("b", true);
  ASSERT_NE(cache->addImage("pic.png"), nullptr);
}

}  // namespace
