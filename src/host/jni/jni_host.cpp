/*
 * Turns each host operation into a static call on one Java class. A forwarding method passes its
 * HostCall to callVoid or callBoolean, which gets the thread's JNIEnv, looks the method up with
 * find, makes the call and then lets threw clear an exception. callVoid also builds its arguments
 * in a Call, whose strings live until the Java call is over. Failures end in a false result, and
 * reportOnce keeps a method's repeated failures out of the log; its set is shared between threads
 * under a lock.
 */
#include "host/jni/jni_host.h"

#include <tuple>
#include <vector>

#include "engine/io/log.h"
#include "host/jni/java_text.h"

namespace hexpop::jni {
namespace {

constexpr const char* kTag = "host";

// Detaches a thread that threadEnv attached, when the thread ends.
struct Detacher {
  JavaVM* vm = nullptr;
  // vm stays null on threads that were already attached, such as Java's own, so those are left
  // attached here.
  ~Detacher() {
    if (vm) vm->DetachCurrentThread();
  }
};
thread_local Detacher t_detacher;

}  // namespace

JNIEnv* threadEnv(JavaVM* vm) {
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (rc == JNI_OK) return env;
  // Only a detached thread can be helped by attaching; another error, such as an unsupported
  // version, gives null.
  if (rc != JNI_EDETACHED) return nullptr;
#if defined(__ANDROID__)
  // Android's jni.h takes a JNIEnv** here, the desktop JDK's a void**.
  rc = vm->AttachCurrentThread(&env, nullptr);
#else
  rc = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
  if (rc != JNI_OK) {
    hx::logError(kTag, "cannot attach this thread to the Java VM (error " + std::to_string(rc) + ")");
    return nullptr;
  }
  t_detacher.vm = vm;
  return env;
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
  std::u16string u = utf8ToUtf16(text);
  static_assert(sizeof(jchar) == sizeof(char16_t));
  // The length is passed along, so a NUL inside the text does not end it.
  return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

std::string fromJavaString(JNIEnv* env, jstring text) {
  if (!text) return {};
  jsize n = env->GetStringLength(text);
  // n counts UTF-16 units, and GetStringRegion copies into this buffer, so nothing has to be
  // released afterwards.
  std::u16string u(static_cast<size_t>(n), u'\0');
  env->GetStringRegion(text, 0, n, reinterpret_cast<jchar*>(u.data()));
  return utf16ToUtf8(u);
}

// One outgoing call's arguments as Java values; the strings it makes are freed with it, because a
// thread we attached has no Java frame that would free them.
struct JniHost::Call {
  JNIEnv* env;
  std::vector<jobject> locals;
  bool outOfMemory = false;

  explicit Call(JNIEnv* e) : env(e) {}
  ~Call() {
    for (jobject r : locals) env->DeleteLocalRef(r);
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  jint arg(int v) { return v; }
  jboolean arg(bool v) { return v ? JNI_TRUE : JNI_FALSE; }
  jstring arg(const std::string& s) {
    if (outOfMemory) return nullptr;  // no JNI call while its OutOfMemoryError is pending
    jstring j = newJavaString(env, s);
    if (j) locals.push_back(j);
    else outOfMemory = true;
    return j;
  }
};

// NewGlobalRef gives null when memory runs out; find then answers null for each method and the
// calls are skipped.
JniHost::JniHost(JavaVM* vm, JNIEnv* env, jclass hostClass, std::string classPath)
    : vm_(vm), class_(static_cast<jclass>(env->NewGlobalRef(hostClass))), className_(std::move(classPath)) {}

JniHost::~JniHost() {
  if (JNIEnv* env = threadEnv(vm_); env && class_) env->DeleteGlobalRef(class_);
}

void JniHost::reportOnce(const std::string& method, const std::string& what) {
  std::lock_guard<std::mutex> lock(reportedLock_);
  // The key joins method and failure: a method that throws in one call and lacks memory in another
  // is logged twice, but repeats of either are silent.
  if (!reported_.insert(method + " " + what).second) return;
  hx::logWarn(kTag, className_ + "." + method + " " + what);
}

jmethodID JniHost::find(JNIEnv* env, const char* name, const char* signature) {
  if (!class_) return nullptr;
  jmethodID m = env->GetStaticMethodID(class_, name, signature);
  if (!m) {
    // Most JNI functions must not be called with an exception pending, so it is cleared before
    // anything else.
    env->ExceptionClear();  // NoSuchMethodError
    reportOnce(name, std::string("is not a static method ") + signature + " of the host; the call is skipped");
  }
  return m;
}

bool JniHost::threw(JNIEnv* env, const char* name) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  reportOnce(name, "threw; the exception is dropped and the call answers its default");
  return true;
}

template <typename... Args>
bool JniHost::callVoid(HostCall which, const Args&... args) {
  const char* name = hostCall(which).name;
  JNIEnv* env = threadEnv(vm_);
  if (!env) return false;
  jmethodID m = find(env, name, hostCall(which).signature);
  if (!m) return false;
  // Declared ahead of the Java call so that its strings outlive it; its destructor deletes them on
  // each return path below.
  Call call(env);
  // Every argument is converted before the call, so a failed text conversion stops it before
  // anything reaches Java.
  std::tuple values{call.arg(args)...};
  if (call.outOfMemory) {
    env->ExceptionClear();
    reportOnce(name, "got no memory for its text arguments; the call is skipped");
    return false;
  }
  // Unpacks the tuple in parameter order: finishLevel passes jstring, jint, jstring, jstring, as
  // its signature lists them.
  std::apply([&](auto... v) { env->CallStaticVoidMethod(class_, m, v...); }, values);
  return !threw(env, name);
}

bool JniHost::callBoolean(HostCall which) {
  const char* name = hostCall(which).name;
  JNIEnv* env = threadEnv(vm_);
  if (!env) return false;
  jmethodID m = find(env, name, hostCall(which).signature);
  if (!m) return false;
  jboolean v = env->CallStaticBooleanMethod(class_, m);
  // After an exception v has no meaning, so this check comes before v is read.
  if (threw(env, name)) return false;
  return v == JNI_TRUE;
}

void JniHost::startLevel(const std::string& level) { callVoid(HostCall::startLevel, level); }

void JniHost::finishLevel(const std::string& level, int shotsLeft, const std::string& usedTools,
                          const std::string& progress) {
  callVoid(HostCall::finishLevel, level, shotsLeft, usedTools, progress);
}

void JniHost::failLevel(const std::string& level, int quit, int shotsLeft, const std::string& usedTools, bool fired,
                        const std::string& progress) {
  callVoid(HostCall::failLevel, level, quit, shotsLeft, usedTools, fired, progress);
}

bool JniHost::isRewardVedioLoaded() { return callBoolean(HostCall::isRewardVedioLoaded); }
bool JniHost::isInterstitialAdLoaded() { return callBoolean(HostCall::isInterstitialAdLoaded); }
void JniHost::showShiPinGuangGao(int code) { callVoid(HostCall::showShiPinGuangGao, code); }
void JniHost::showChaPingGuangGao(int where) { callVoid(HostCall::showChaPingGuangGao, where); }
void JniHost::showBannerGuangGao(int unlockedLevel) { callVoid(HostCall::showBannerGuangGao, unlockedLevel); }

void JniHost::logEvent(const std::string& name, const std::string& detail) {
  callVoid(HostCall::logEvent, name, detail);
}

void JniHost::showRateDialog(int n) { callVoid(HostCall::showRateDialog, n); }
bool JniHost::getIsRated() { return callBoolean(HostCall::getIsRated); }
void JniHost::setLifeCount(int lives) { callVoid(HostCall::setLifeCount, lives); }
void JniHost::changeScene(int code) { callVoid(HostCall::changeScene, code); }
bool JniHost::showExitDialog() { return callVoid(HostCall::showExitDialog); }

}  // namespace hexpop::jni
