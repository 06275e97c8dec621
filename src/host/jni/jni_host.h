#pragma once
// The phone's host: every operation is a static method of one Java class, looked up by name and
// JNI signature at each call. A method that is missing (or has another signature) or that throws
// leaves no Java exception behind; the call answers its default and the game goes on.
//
// Calls may come from any thread: a thread the JVM does not know is attached on its first call and
// detached when it ends. The class is held as a global reference, since FindClass on such a thread
// would search the system class loader and miss the application's classes.
#include <jni.h>

#include <mutex>
#include <set>
#include <string>

#include "host/host_bridge.h"
#include "host/jni/host_methods.h"

namespace hexpop::jni {

class JniHost : public HostBridge {
 public:
  // Takes its own global reference to hostClass; env is the calling thread's. classPath names the
  // class in log lines.
  JniHost(JavaVM* vm, JNIEnv* env, jclass hostClass, std::string classPath);
  ~JniHost() override;
  JniHost(const JniHost&) = delete;
  JniHost& operator=(const JniHost&) = delete;

  void startLevel(const std::string& level) override;
  void finishLevel(const std::string& level, int shotsLeft, const std::string& usedTools,
                   const std::string& progress) override;
  void failLevel(const std::string& level, int quit, int shotsLeft, const std::string& usedTools, bool fired,
                 const std::string& progress) override;
  bool isRewardVedioLoaded() override;
  bool isInterstitialAdLoaded() override;
  void showShiPinGuangGao(int code) override;
  void showChaPingGuangGao(int where) override;
  void showBannerGuangGao(int unlockedLevel) override;
  void logEvent(const std::string& name, const std::string& detail) override;
  void showRateDialog(int n) override;
  bool getIsRated() override;
  void setLifeCount(int lives) override;
  void changeScene(int code) override;
  // The back key: the activity's exit dialog (showExitDialog). False when the class has no such
  // method or it threw, so the caller can fall back.
  bool showExitDialog();

 private:
  struct Call;
  // The method, or null (with the exception cleared and the failure logged).
  jmethodID find(JNIEnv* env, const char* name, const char* signature);
  // True when the call threw; the exception is then cleared and logged.
  bool threw(JNIEnv* env, const char* name);
  // False when the method is missing, threw or its arguments could not be made.
  template <typename... Args>
  bool callVoid(HostCall which, const Args&... args);
  bool callBoolean(HostCall which);
  // Logs a host method's failure once per method, so a missing banner call does not flood the log.
  void reportOnce(const std::string& method, const std::string& what);

  JavaVM* vm_;
  jclass class_;  // global reference
  std::string className_;
  std::mutex reportedLock_;
  std::set<std::string> reported_;
};

// JNIEnv of the calling thread, attaching it to vm when it has none (null when that fails).
JNIEnv* threadEnv(JavaVM* vm);

// A Java string of the game's UTF-8 text (a local reference; null when out of memory).
jstring newJavaString(JNIEnv* env, const std::string& text);
// The UTF-8 text of a Java string; "" for null.
std::string fromJavaString(JNIEnv* env, jstring text);

}  // namespace hexpop::jni
