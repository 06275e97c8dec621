// The phone library's own entry, run as SDL's phone glue runs it: the library is loaded by the JVM,
// then SDL_main is called in it. Offscreen with a short scenario it plays level 1's opening.
#include <SDL.h>
#include <jni.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "host/jni/host_methods.h"
#include "host/jni/jni_library.h"
#include "host/jvm_fixture.h"
#include "host/program_host.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class PhoneEntryTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    ASSERT_EQ(jvm_.error, "");
    env_ = jvm_.env;
    env_->CallStaticVoidMethod(jvm_.host, env_->GetStaticMethodID(jvm_.host, "reset", "()V"));
    setHostBridge(jvm_.jniHost);
  }
  // The entry with these options after the program name; its exit code.
  int runEntry(std::vector<std::string> args) {
    args.insert(args.begin(), "app_process");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return SDL_main(int(args.size()), argv.data());
  }
  // How many times Java recorded a call of this name.
  int javaCalls(const char* name) {
    jmethodID m = env_->GetStaticMethodID(jvm_.host, "recordedCalls", "()[[[B");
    auto calls = static_cast<jobjectArray>(env_->CallStaticObjectMethod(jvm_.host, m));
    int n = 0;
    for (jsize i = 0; calls && i < env_->GetArrayLength(calls); ++i) {
      auto call = static_cast<jobjectArray>(env_->GetObjectArrayElement(calls, i));
      auto first = static_cast<jbyteArray>(env_->GetObjectArrayElement(call, 0));
      std::string s(size_t(env_->GetArrayLength(first)), '\0');
      env_->GetByteArrayRegion(first, 0, jsize(s.size()), reinterpret_cast<jbyte*>(s.data()));
      n += s == name;
      env_->DeleteLocalRef(first);
      env_->DeleteLocalRef(call);
    }
    return n;
  }

  Jvm& jvm_ = Jvm::get();
  JNIEnv* env_ = nullptr;
};

TEST_F(PhoneEntryTest, TheEntryPlaysLevelOnesOpeningOffscreenAndExitsZero) {
  fs::path dir = root_ / "entry";
  fs::create_directories(dir);
  std::ofstream(dir / "opening.txt") << "profile leaderStep 1\nlevel 1\nwait 1.6\ndump opening\nexpect game.gameState == 2\n"
                                        "expect game.level == 1\nexpect game.shotsLeft == 20\n"
                                        "down 360 700\nwait 0.2\nup 360 700\nwait 0.2\ndump fired\n"
                                        "expect game.shotsLeft == 19\n";
  int rc = runEntry({"--offscreen", "--assets", HEXPOP_RES_DIR, "--scenario", (dir / "opening.txt").string(), "--out",
                     (dir / "out").string()});
  EXPECT_EQ(rc, 0);
  std::string opening = readFile(dir / "out" / "opening.json");
  EXPECT_NE(opening.find("\"gameState\""), std::string::npos) << opening.substr(0, 200);
  // Level 1 told the Java host it started, through the same library.
  EXPECT_GE(javaCalls("startLevel"), 1);
}

TEST_F(PhoneEntryTest, BadOptionsEndTheEntryWithTheUsageCode) {
  EXPECT_EQ(runEntry({"--renderer", "vulkan"}), 2);
  EXPECT_EQ(runEntry({"--offscreen", "--renderer", "gpu"}), 2) << "offscreen frames are software only";
}

TEST_F(PhoneEntryTest, TheBackKeyAsksTheHostClassForItsExitDialog) {
  ProgramHost* host = programHost();
  ASSERT_NE(host, nullptr) << "loading the library installs the phone's program host";
  host->askExit();
  EXPECT_EQ(javaCalls("showExitDialog"), 1);
  EXPECT_FALSE(hx::Director::getInstance()->isEndRequested()) << "the game waits for the player's answer";
}

// The README's table for whoever builds the phone app is the bridge's own table.
TEST(PhoneReadme, HostClassTableIsTheOneTheBridgeUses) {
  std::string readme = readFile(HEXPOP_SOURCE_DIR "/README.md");
  std::string table = jni::hostClassContract(jni::hostClassPath());
  EXPECT_NE(readme.find(table), std::string::npos)
      << "README.md's host class table is out of date; it should read:\n" << table;
  std::string sdl = "built and tested against SDL " + std::to_string(SDL_MAJOR_VERSION) + "." +
                    std::to_string(SDL_MINOR_VERSION) + "." + std::to_string(SDL_PATCHLEVEL);
  EXPECT_NE(readme.find(sdl), std::string::npos) << "README.md should say: " << sdl;
}

}  // namespace
}  // namespace hexpop
