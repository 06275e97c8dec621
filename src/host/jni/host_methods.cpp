/*
 * Renders the two host method tables as one Markdown table, outgoing calls first, then native
 * callbacks.
 */
#include "host/jni/host_methods.h"

namespace hexpop::jni {

std::string hostClassContract(const std::string& classPath) {
  std::string out = "The host class `" + classPath + "` (it extends SDL2's `org.libsdl.app.SDLActivity`):\n\n";
  out += "| Kind | Method | JNI signature | What it is for |\n|---|---|---|---|\n";
  // Rows follow the array's order, so an entry added to kHostCalls appears here without a change.
  for (const HostMethod& m : kHostCalls)
    out += std::string("| `public static` | `") + m.name + "` | `" + m.signature + "` | " + m.purpose + " |\n";
  for (const HostMethod& m : kNativeCallbacks)
    out += std::string("| `public static native` | `") + m.name + "` | `" + m.signature + "` | " + m.purpose + " |\n";
  return out;
}

}  // namespace hexpop::jni
