#pragma once
// The library's entry: when the host activity loads it, JNI_OnLoad keeps the JavaVM, registers the
// game's native callbacks on the host class (HEXPOP_HOST_CLASS, a build setting) and makes a
// JniHost for that class the game's host.
#include <jni.h>

namespace hexpop::jni {

// The host class's path, e.g. "com/hexpop/game/HostActivity".
const char* hostClassPath();
// The VM that loaded the library; null before.
JavaVM* javaVM();
// Registers each native callback the class declares, one by one, so a class that lacks some still
// gets the others (each missing one is logged). Returns how many were registered; no Java exception
// is left pending.
int registerHostNatives(JNIEnv* env, jclass hostClass);

}  // namespace hexpop::jni
