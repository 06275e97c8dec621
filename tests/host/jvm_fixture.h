#pragma once
// The phone library inside a real JVM, made once per test process: the VM starts with the test's
// Java host classes, and the host class loads the library (so JNI_OnLoad runs as on the phone).
#include <jni.h>

#include <string>

#include "host/host_bridge.h"
#include "host/jni/jni_host.h"

namespace hexpop {

// One VM per process, made on first use and kept: a JVM cannot be started twice.
struct Jvm {
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  jclass host = nullptr;     // global references
  jclass partial = nullptr;
  jni::JniHost* jniHost = nullptr;  // the host JNI_OnLoad installed
  std::string error;

  static Jvm& get() {
    static Jvm jvm;
    return jvm;
  }

 private:
  Jvm() {
    std::string classPath = "-Djava.class.path=" HEXPOP_HOST_JAVA_CLASSES;
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
      error = "the JVM did not start";
      return;
    }
    host = globalClass("com/hexpop/game/HostActivity");
    partial = globalClass("com/hexpop/game/PartialHost");
    if (!host || !partial) return;
    jmethodID load = env->GetStaticMethodID(host, "loadGame", "(Ljava/lang/String;)V");
    jstring path = env->NewStringUTF(HEXPOP_JNI_LIBRARY);
    env->CallStaticVoidMethod(host, load, path);
    env->DeleteLocalRef(path);
    if (env->ExceptionCheck()) {
      env->ExceptionDescribe();
      error = "System.load(" HEXPOP_JNI_LIBRARY ") failed";
      return;
    }
    jniHost = dynamic_cast<jni::JniHost*>(&hostBridge());
    if (!jniHost) error = "loading the library did not install its host";
  }
  jclass globalClass(const char* name) {
    jclass local = env->FindClass(name);
    if (!local) {
      env->ExceptionDescribe();
      error = std::string("no class ") + name + " on " HEXPOP_HOST_JAVA_CLASSES;
      return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
  }
};

}  // namespace hexpop
