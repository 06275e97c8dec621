// The recording's own lines: the start, touches with the frames between them, and a dialog's
// answer put before the line whose handling asked it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_recorder.h"
#include "engine/core/director.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"

namespace hexpop {
namespace {

TEST(GameRecorder, WritesAReplayableScriptWithAnswersBeforeWhatAsked) {
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "hexpop-recorder-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  hx::KeyValueStore::resetInstance();
  hx::KeyValueStore::setDirectory(dir);
  hx::KeyValueStore::getInstance()->setIntegerForKey("goldNum", 120);
  hx::Director* d = hx::Director::getInstance();
  d->reset();

  const std::string path = dir + "/game.txt";
  {
    GameRecorder r;
    std::string error;
    ASSERT_TRUE(r.open(path, false, error)) << error;
    r.begin(1704067200, 9, 3);
    for (int i = 0; i < 30; ++i) d->drawScene(1.0f / 60);  // half a second
    r.touch(hx::EventDispatcher::TouchPhase::Began, {360.5f, 700.25f});
    d->drawScene(1.0f / 60);
    r.touch(hx::EventDispatcher::TouchPhase::Ended, {361, 701});
    r.answer(true);  // the touch opened a dialog and the player said yes
    r.command("key ESCAPE");
    r.answer(false);
    r.finish();
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string body = text.str();
  body = body.substr(body.find("clock"));
  EXPECT_EQ(body,
            "clock 1704067200\nprofile goldNum 120\nseed 9\nlevel 3\n"
            "wait 0.500000\ndown 360.5 700.25\nwait 0.016667\nhost answer yes\nup 361 701\n"
            "host answer no\nkey ESCAPE\ndump end\n");

  std::string error;
  EXPECT_FALSE(GameRecorder().open(dir + "/no/such/folder/game.txt", false, error))
      << "a file that cannot be written is refused at once";
  // A recording is not overwritten unless asked to, and a write that fails (a full disk) is known
  // afterwards, so the program can say that the recording is not whole.
  EXPECT_FALSE(GameRecorder().open(path, false, error));
  EXPECT_NE(error.find("add --force"), std::string::npos) << error;
  for (const char* target : {path.c_str(), "/dev/full"}) {
    SCOPED_TRACE(target);
    hx::LogCapture log;
    GameRecorder r;
    ASSERT_TRUE(r.open(target, true, error)) << error;
    r.begin(1704067200, 9, 3);
    r.finish();
    EXPECT_EQ(r.failed(), std::string(target) == "/dev/full");
  }
  d->reset();
  hx::KeyValueStore::resetInstance();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hexpop
