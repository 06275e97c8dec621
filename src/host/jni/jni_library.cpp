#include "host/jni/jni_library.h"

#include <exception>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/director.h"
#include "engine/io/log.h"
#include "host/host_callbacks.h"
#include "host/jni/jni_host.h"
#include "host/jni/phone_program_host.h"

#ifndef HEXPOP_HOST_CLASS
#error "HEXPOP_HOST_CLASS (the host activity's JNI class path) is a build setting"
#endif

namespace hexpop::jni {
namespace {

constexpr const char* kTag = "host";
// Written once in onLoad, before the class lookup, so javaVM() works even when the host class is
// not found.
JavaVM* g_vm = nullptr;

// A C++ exception must not unwind into the JVM; a callback that fails is logged and dropped.
template <typename F>
void guarded(const char* callback, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    hx::logError(kTag, std::string(callback) + " failed: " + e.what());
  } catch (...) {
    hx::logError(kTag, std::string(callback) + " failed");
  }
  // What the host's answer changed is drawn on the next frame, even on a still screen.
  hx::Director::getInstance()->requestFrame();
}

void JNICALL nSetPackageName(JNIEnv* env, jclass, jstring name) {
  guarded("setPackageName", [&] { hostCallbacks().setPackageName(fromJavaString(env, name)); });
}
void JNICALL nGetReward(JNIEnv*, jclass, jint code) {
  guarded("getReward", [&] { hostCallbacks().getReward(code); });
}
void JNICALL nInitShiPinSuccess(JNIEnv*, jclass) {
  guarded("initShiPinSuccess", [] { hostCallbacks().initShiPinSuccess(); });
}
void JNICALL nChapingComplete(JNIEnv*, jclass, jint value) {
  guarded("chapingComplete", [&] { hostCallbacks().chapingComplete(value); });
}
void JNICALL nUserRated(JNIEnv*, jclass) {
  guarded("userRated", [] { hostCallbacks().userRated(); });
}
void JNICALL nAppResume(JNIEnv*, jclass) {
  guarded("appResume", [] { hostCallbacks().appResume(); });
}
void JNICALL nSureExitGame(JNIEnv*, jclass) {
  guarded("sureExitGame", [] { hostCallbacks().sureExitGame(); });
}

// In the order of kNativeCallbacks.
void* const kCallbackFunctions[] = {
    reinterpret_cast<void*>(nSetPackageName), reinterpret_cast<void*>(nGetReward),
    reinterpret_cast<void*>(nInitShiPinSuccess), reinterpret_cast<void*>(nChapingComplete),
    reinterpret_cast<void*>(nUserRated), reinterpret_cast<void*>(nAppResume),
    reinterpret_cast<void*>(nSureExitGame),
};
// Catches a missing or extra entry at compile time, but not two swapped ones: those would bind a
// Java name to the wrong function.
static_assert(std::size(kCallbackFunctions) == std::size(kNativeCallbacks));

}  // namespace

const char* hostClassPath() { return HEXPOP_HOST_CLASS; }
JavaVM* javaVM() { return g_vm; }

int registerHostNatives(JNIEnv* env, jclass hostClass) {
  int registered = 0;
  for (size_t i = 0; i < std::size(kNativeCallbacks); ++i) {
    const HostMethod& c = kNativeCallbacks[i];
    // JNINativeMethod has non-const char* fields in some JNI headers, hence the casts; the strings
    // themselves are not modified.
    JNINativeMethod m{const_cast<char*>(c.name), const_cast<char*>(c.signature), kCallbackFunctions[i]};
    if (env->RegisterNatives(hostClass, &m, 1) == JNI_OK) {
      ++registered;
    } else {
      // A pending exception must be cleared before the next RegisterNatives call in the loop.
      env->ExceptionClear();  // NoSuchMethodError
      hx::logWarn(kTag, std::string("the host class declares no native ") + c.name + c.signature +
                            "; that callback will not reach the game");
    }
  }
  return registered;
}

static jint onLoad(JavaVM* vm) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  g_vm = vm;
  // Looked up here because FindClass in JNI_OnLoad uses the class loader that loaded the library;
  // on a thread attached later it may not see the app's classes.
  jclass cls = env->FindClass(hostClassPath());
  if (!cls) {
    // Without its class the game still runs, with a host that answers every question with no.
    env->ExceptionClear();
    hx::logError(kTag, std::string("host class ") + hostClassPath() + " not found; adverts, rating and analytics are off");
    setProgramHost(std::make_unique<PhoneProgramHost>(nullptr));
    return JNI_VERSION_1_6;
  }
  registerHostNatives(env, cls);
  // Lives as long as the library, which the JVM does not unload while the game runs.
  static JniHost* host = new JniHost(vm, env, cls, hostClassPath());
  // The bridge is installed first, as PhoneProgramHost expects its host to be the game's already.
  setHostBridge(host);
  setProgramHost(std::make_unique<PhoneProgramHost>(host));
  env->DeleteLocalRef(cls);
  return JNI_VERSION_1_6;
}

}  // namespace hexpop::jni

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) { return hexpop::jni::onLoad(vm); }
