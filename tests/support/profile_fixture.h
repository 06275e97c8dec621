/*
 * Gives each test a private world: a store and an asset folder under a temporary root, a fixed
 * clock, and singletons put back to their start. SetUp readies the folders and the engine before
 * it resets the game's own singletons; TearDown resets both again and deletes the root. In
 * between, a test writes assets, steps frames and looks at the profile or the store.
 */
#pragma once
// A fresh player on a temporary store, with a recording host and silent audio, and an asset folder
// of the test's own in front of the search paths.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/io/audio.h"
#include "engine/io/file_utils.h"
#include "engine/io/kv_store.h"
#include "engine/io/platform.h"
#include "frame/global_parameter.h"
#include "frame/my_sound_manager.h"
#include "host/recording_host.h"

namespace hexpop::testing {

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart, the counter the tests within one process.
    root_ = std::filesystem::temp_directory_path() /
            ("hexpop-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "store");
    std::filesystem::create_directories(root_ / "assets");
    hx::KeyValueStore::resetInstance();
    hx::KeyValueStore::setDirectory((root_ / "store").string());
    hx::FileUtils::getInstance()->setSearchPaths({(root_ / "assets").string() + "/", HEXPOP_RES_DIR "/"});
    hx::setAudioEngine(&audio_);
    hx::platform::setVirtualTime(1'798'000'000);  // 2026-12-23, a fixed day
    hx::Director::getInstance()->reset();
    hx::Director::getInstance()->runWithScene(hx::Scene::create());
    GlobalParameter::resetForTests();
    MySoundManager::resetForTests();
  }
  void TearDown() override {
    GlobalParameter::resetForTests();
    MySoundManager::resetForTests();
    hx::Director::getInstance()->reset();
    // audio_ dies with the fixture, so the engine must let go of its address here.
    hx::setAudioEngine(nullptr);
    hx::KeyValueStore::resetInstance();
    hx::platform::useRealTime();
    std::filesystem::remove_all(root_);
  }
  // Writes a file into the test's asset folder.
  void writeAsset(const std::string& rel, const std::string& text) {
    auto p = root_ / "assets" / rel;
    std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(p.c_str(), "wb");
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  // Each step is a sixtieth of a second: frames(90) plays 1.5 seconds.
  void frames(int n) {
    for (int i = 0; i < n; ++i) hx::Director::getInstance()->drawScene(1.0f / 60);
  }
  GlobalParameter& profile() { return *GlobalParameter::getInstance(); }
  hx::KeyValueStore& store() { return *hx::KeyValueStore::getInstance(); }

  std::filesystem::path root_;
  ScopedRecordingHost host_;
  hx::RecordingAudio audio_;
  static inline int counter_ = 0;
};

}  // namespace hexpop::testing
