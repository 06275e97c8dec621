// The phone library inside a real JVM: the test starts the VM, the Java host class loads the library
// (so JNI_OnLoad runs as on the phone), and every call is checked on the Java side.
#include <jni.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "engine/io/log.h"
#include "frame/game_helper.h"
#include "host/jni/jni_host.h"
#include "host/jni/jni_library.h"
#include "host/jvm_fixture.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

using Call = std::vector<std::string>;  // method name, then the arguments as Java wrote them

// Runs the tests against one JVM shared by all of them. The Java host class keeps a record of the
// calls it gets, so SetUp clears it before the bridge is set; a test then calls GameHelper and
// reads back javaCalls(), or goes the other way with callBack().
class JniTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    // If the VM did not start, this ends SetUp before env_ is set, and GoogleTest then skips the
    // test body, which would use a null env_.
    ASSERT_EQ(jvm_.error, "");
    env_ = jvm_.env;
    callStatic("reset", "()V");
    setHostBridge(jvm_.jniHost);
  }

  void callStatic(const char* name, const char* signature) {
    env_->CallStaticVoidMethod(jvm_.host, env_->GetStaticMethodID(jvm_.host, name, signature));
    ASSERT_FALSE(env_->ExceptionCheck()) << name;
  }
  void setAnswer(const char* field, bool value) {
    env_->SetStaticBooleanField(jvm_.host, env_->GetStaticFieldID(jvm_.host, field, "Z"), value);
  }
  // The callback made from Java code, as the activity makes it.
  void callBack(const std::string& name, int value = 0, const std::string& text = "") {
    // One Java method stands for all the callbacks: the name picks one, and value and text are
    // passed even where it takes neither.
    jmethodID m = env_->GetStaticMethodID(jvm_.host, "callBack", "(Ljava/lang/String;ILjava/lang/String;)V");
    jstring jname = env_->NewStringUTF(name.c_str());
    // NewStringUTF expects modified UTF-8, which has no four-byte sequences, so text that may hold
    // an emoji goes through the library's own conversion. The names are plain ASCII and need none.
    jstring jtext = jni::newJavaString(env_, text);
    env_->CallStaticVoidMethod(jvm_.host, m, jname, value, jtext);
    env_->DeleteLocalRef(jname);
    env_->DeleteLocalRef(jtext);
    ASSERT_FALSE(env_->ExceptionCheck()) << name;
  }
  // What Java recorded, its texts read back as UTF-8 bytes made by Java itself.
  std::vector<Call> javaCalls() {
    std::vector<Call> out;
    // An array of calls, each an array of texts, each text a byte array, which keeps JNI's
    // modified UTF-8 out of the comparison.
    jmethodID m = env_->GetStaticMethodID(jvm_.host, "recordedCalls", "()[[[B");
    auto calls = static_cast<jobjectArray>(env_->CallStaticObjectMethod(jvm_.host, m));
    // ADD_FAILURE is used since an ASSERT cannot leave a function that returns a value.
    // ExceptionDescribe also clears the exception, so later JNI calls are allowed again.
    if (env_->ExceptionCheck() || !calls) {
      env_->ExceptionDescribe();
      ADD_FAILURE() << "recordedCalls failed";
      return out;
    }
    for (jsize i = 0; i < env_->GetArrayLength(calls); ++i) {
      auto call = static_cast<jobjectArray>(env_->GetObjectArrayElement(calls, i));
      Call c;
      for (jsize k = 0; k < env_->GetArrayLength(call); ++k) {
        auto bytes = static_cast<jbyteArray>(env_->GetObjectArrayElement(call, k));
        std::string s(size_t(env_->GetArrayLength(bytes)), '\0');
        env_->GetByteArrayRegion(bytes, 0, jsize(s.size()), reinterpret_cast<jbyte*>(s.data()));
        c.push_back(s);
        env_->DeleteLocalRef(bytes);
      }
      out.push_back(c);
      env_->DeleteLocalRef(call);
    }
    env_->DeleteLocalRef(calls);
    return out;
  }

  Jvm& jvm_ = Jvm::get();
  JNIEnv* env_ = nullptr;
};

TEST_F(JniTest, EveryOperationReachesItsJavaMethodWithItsArguments) {
  struct Case {
    const char* what;
    std::function<void(GameHelper&)> call;
    // Everything Java should have recorded, in order; an empty list means that the call must not
    // get through.
    std::vector<Call> java;
  };
  // Levels travel as text with 1000 added: 1 becomes "1001", 400 becomes "1400". Java writes each
  // argument as text, so false is compared as "false". usedToolsText leaves out tools with a count
  // of 0: {2, 0, 0, 0} with 5 moves gives "item1=2;moves=5". The helper drops the banner call at
  // unlock level 5 and passes it on at 6.
  const Case cases[] = {
      {"startLevel", [](GameHelper& h) { h.startLevel(1); }, {{"startLevel", "1001"}}},
      {"finishLevel",
       [](GameHelper& h) { h.finishLevel(12, 3, usedToolsText({2, 0, 0, 0}, 5), progressText(3, 3)); },
       {{"finishLevel", "1012", "3", "item1=2;moves=5", "3/3"}}},
      {"failLevel lost", [](GameHelper& h) { h.failLevel(7, 0, 0, "", true, progressText(1, 4)); },
       {{"failLevel", "1007", "0", "0", "", "true", "1/4"}}},
      {"failLevel quit", [](GameHelper& h) { h.failLevel(400, 1, 9, "item4=1", false, "0/2"); },
       {{"failLevel", "1400", "1", "9", "item4=1", "false", "0/2"}}},
      {"isEnableShowAD", [](GameHelper& h) { h.isEnableShowAD(); }, {{"isRewardVedioLoaded"}}},
      {"isEnableShowChaPingAD", [](GameHelper& h) { h.isEnableShowChaPingAD(); }, {{"isInterstitialAdLoaded"}}},
      {"showShiPinGuangGao", [](GameHelper& h) { h.showShiPinGuangGao(13); }, {{"showShiPinGuangGao", "13"}}},
      {"showChaPingGuangGao", [](GameHelper& h) { h.showChaPingGuangGao(2); }, {{"showChaPingGuangGao", "2"}}},
      {"logEvent", [](GameHelper& h) { h.logEvent("Purchase", "type,10,level,7"); },
       {{"logEvent", "Purchase", "type,10,level,7"}}},
      {"logEvent beyond ASCII", [](GameHelper& h) { h.logEvent("Gr\xC3\xBC\xC3\x9F", "\xE2\x9C\x93 \xF0\x9F\x98\x80"); },
       {{"logEvent", "Gr\xC3\xBC\xC3\x9F", "\xE2\x9C\x93 \xF0\x9F\x98\x80"}}},
      {"showRateDialog", [](GameHelper& h) { h.showRateDialog(0); }, {{"showRateDialog", "0"}}},
      {"getIsRated", [](GameHelper& h) { h.getIsRated(); }, {{"getIsRated"}}},
      {"setLifeCount", [](GameHelper& h) { h.setLifeCount(4); }, {{"setLifeCount", "4"}}},
      {"changeScene", [](GameHelper& h) { h.changeScene(12); }, {{"changeScene", "12"}}},
      {"banner at level 5", [this](GameHelper& h) { profile().setUnlockLevel(5), h.showBannerGuangGao(); }, {}},
      {"banner at level 6", [this](GameHelper& h) { profile().setUnlockLevel(6), h.showBannerGuangGao(); },
       {{"showBannerGuangGao", "6"}}},
  };
  for (const Case& c : cases) {
    callStatic("reset", "()V");
    c.call(*GameHelper::getInstance());
    EXPECT_FALSE(env_->ExceptionCheck()) << c.what;
    EXPECT_EQ(javaCalls(), c.java) << c.what;
  }
}

TEST_F(JniTest, QuestionsAnswerWhatJavaSaysAndNoWhenItThrows) {
  auto& h = *GameHelper::getInstance();
  EXPECT_FALSE(h.isEnableShowAD());
  EXPECT_FALSE(h.isEnableShowChaPingAD());
  EXPECT_FALSE(h.getIsRated());
  setAnswer("rewardVideoLoaded", true);
  setAnswer("interstitialLoaded", true);
  setAnswer("rated", true);
  EXPECT_TRUE(h.isEnableShowAD());
  EXPECT_TRUE(h.isEnableShowChaPingAD());
  EXPECT_TRUE(h.getIsRated());

  hx::LogCapture log;
  // From here the Java methods throw. The loaded flag is still set to true, so the false below
  // comes from the failed call and not from Java's answer.
  setAnswer("failing", true);
  EXPECT_FALSE(h.isEnableShowAD());
  h.startLevel(3);
  h.startLevel(3);
  // A pending exception would make most further JNI calls illegal, so the host has to clear it
  // after each call.
  EXPECT_FALSE(env_->ExceptionCheck());
  EXPECT_EQ(javaCalls().size(), 9u);  // six answers, then three calls that reached Java and threw
  EXPECT_TRUE(log.contains("HostActivity.startLevel threw"));
  EXPECT_EQ(log.lines().size(), 2u);  // once per method
}

TEST_F(JniTest, MissingOrMistypedHostMethodsAnswerTheirDefaults) {
  jni::JniHost partial(jvm_.vm, env_, jvm_.partial, "com/hexpop/game/PartialHost");
  setHostBridge(&partial);
  // Above the level 5 at which the helper holds the banner back, so that showBannerGuangGao is
  // also looked up in the class.
  profile().setUnlockLevel(10);
  hx::LogCapture log;
  for (int round = 0; round < 2; ++round) {
    auto& h = *GameHelper::getInstance();
    h.startLevel(1);
    h.finishLevel(1, 2, "", "1/1");
    h.failLevel(1, 0, 0, "", false, "0/1");
    EXPECT_FALSE(h.isEnableShowAD());
    EXPECT_FALSE(h.isEnableShowChaPingAD());
    h.showShiPinGuangGao(11);
    h.showChaPingGuangGao(0);
    h.showBannerGuangGao();
    h.logEvent("Purchase", "type,9,level,3");
    h.showRateDialog(3);
    EXPECT_FALSE(h.getIsRated());
    h.setLifeCount(5);
    h.changeScene(11);
    // A failed GetStaticMethodID leaves NoSuchMethodError pending; it must be gone before the next
    // JNI call.
    ASSERT_FALSE(env_->ExceptionCheck());
  }
  EXPECT_EQ(javaCalls(), std::vector<Call>{});
  EXPECT_TRUE(log.contains("PartialHost.startLevel is not a static method (Ljava/lang/String;)V"));
  EXPECT_TRUE(log.contains("PartialHost.getIsRated is not a static method ()Z"));
  EXPECT_EQ(log.lines().size(), 13u);  // each of the thirteen once, not once per call
}

TEST_F(JniTest, CallsFromAThreadTheJvmDoesNotKnowStillArrive) {
  // A new std::thread has no JNIEnv, so the bridge must attach it to the VM before it can call
  // Java; env_ belongs to the test's thread.
  std::thread worker([] {
    GameHelper::getInstance()->startLevel(7);
    GameHelper::getInstance()->logEvent("Purchase", "type,11,level,7");
  });
  worker.join();
  EXPECT_EQ(javaCalls(), (std::vector<Call>{{"startLevel", "1007"}, {"logEvent", "Purchase", "type,11,level,7"}}));
}

TEST_F(JniTest, EveryCallbackFromJavaDispatchesItsEvent) {
  // Every event in the table below has a listener, so a reward that sends the wrong one of them is
  // heard too.
  const char* kEvents[] = {"openBox",          "lifeReFill",   "gameContinue", "goldRewardVideo",
                           "VideoGoldSuccess", "RewardDoubleVideo", "DaliyDoubleVideo", "LuckyVideo",
                           "MambaVideo",       "SpinVideo",    "VideoInitSuccess", "userRated",
                           "appResume",        "exitSure"};
  std::vector<std::string> heard;  // event name, with ":payload" when there is one
  for (const char* e : kEvents) {
    hx::Director::getInstance()->getEventDispatcher()->addCustomEventListener(e, [&heard](hx::EventCustom* ev) {
      std::string s = ev->getEventName();
      // The payload is read as an int, which holds for the one event that carries one: reward 13
      // gives "gameContinue:2", 15 gives "gameContinue:4".
      if (ev->getUserData()) s += ":" + std::to_string(*static_cast<int*>(ev->getUserData()));
      heard.push_back(s);
    });
  }
  struct Case {
    const char* callback;
    int value;
    std::vector<std::string> events;
    bool createsHelper;
  };
  // Codes 10, 27 and -16 are rewards without an event: nothing may be heard, but the helper is
  // still created. Codes 16 to 21 share one event. userRated is the one callback that sends its
  // event without creating the helper.
  const Case cases[] = {
      {"getReward", 10, {}, true},
      {"getReward", 11, {"openBox"}, true},
      {"getReward", 12, {"lifeReFill"}, true},
      {"getReward", 13, {"gameContinue:2"}, true},
      {"getReward", 14, {"goldRewardVideo"}, true},
      {"getReward", 15, {"gameContinue:4"}, true},
      {"getReward", 16, {"VideoGoldSuccess"}, true},
      {"getReward", 17, {"VideoGoldSuccess"}, true},
      {"getReward", 18, {"VideoGoldSuccess"}, true},
      {"getReward", 19, {"VideoGoldSuccess"}, true},
      {"getReward", 20, {"VideoGoldSuccess"}, true},
      {"getReward", 21, {"VideoGoldSuccess"}, true},
      {"getReward", 22, {"RewardDoubleVideo"}, true},
      {"getReward", 23, {"DaliyDoubleVideo"}, true},
      {"getReward", 24, {"LuckyVideo"}, true},
      {"getReward", 25, {"MambaVideo"}, true},
      {"getReward", 26, {"SpinVideo"}, true},
      {"getReward", 27, {}, true},
      {"getReward", -16, {}, true},
      {"initShiPinSuccess", 0, {"VideoInitSuccess"}, true},
      {"chapingComplete", 1, {}, true},
      {"userRated", 0, {"userRated"}, false},
      {"appResume", 0, {"appResume"}, true},
      {"sureExitGame", 0, {"exitSure"}, true},
  };
  for (const Case& c : cases) {
    std::string what = std::string(c.callback) + "(" + std::to_string(c.value) + ")";
    // The callback must meet no helper, or the check with peekInstance, which creates none, would
    // not show who made it.
    GameHelper::resetForTests();
    heard.clear();
    callBack(c.callback, c.value);
    EXPECT_EQ(heard, c.events) << what;
    EXPECT_EQ(GameHelper::peekInstance() != nullptr, c.createsHelper) << what;
  }
}

TEST_F(JniTest, PackageNameArrivesAndALaterOneReplacesIt) {
  GameHelper::resetForTests();
  callBack("setPackageName", 0, "com.example.hexpop");
  EXPECT_EQ(GameHelper::getInstance()->getPackageName(), "com.example.hexpop");
  // The emoji is a surrogate pair in Java; it has to come back as one four-byte sequence, not as
  // the two three-byte ones that modified UTF-8 would give.
  callBack("setPackageName", 0, "com.example.h\xC3\xA9xpop\xF0\x9F\x98\x80");
  EXPECT_EQ(GameHelper::getInstance()->getPackageName(), "com.example.h\xC3\xA9xpop\xF0\x9F\x98\x80");
}

TEST_F(JniTest, AHostClassLackingSomeNativesGetsTheOthers) {
  hx::LogCapture log;
  // RegisterNatives raises NoSuchMethodError for a native that the class does not declare; the
  // missing ones may only be logged, with no exception left behind.
  EXPECT_EQ(jni::registerHostNatives(env_, jvm_.partial), 2);  // it declares getReward and appResume
  EXPECT_FALSE(env_->ExceptionCheck());
  EXPECT_TRUE(log.contains("no native sureExitGame()V"));
  int refills = 0;
  hx::Director::getInstance()->getEventDispatcher()->addCustomEventListener("lifeReFill",
                                                                            [&](hx::EventCustom*) { ++refills; });
  // Calling through the partial class proves that its getReward is really bound; 12 is the reward
  // that sends lifeReFill.
  env_->CallStaticVoidMethod(jvm_.partial, env_->GetStaticMethodID(jvm_.partial, "getReward", "(I)V"), 12);
  EXPECT_FALSE(env_->ExceptionCheck());
  EXPECT_EQ(refills, 1);
  EXPECT_STREQ(jni::hostClassPath(), "com/hexpop/game/HostActivity");
  EXPECT_EQ(jni::javaVM(), jvm_.vm);
}

}  // namespace
}  // namespace hexpop
