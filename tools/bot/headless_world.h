#pragma once
// The process-wide set-up that unattended play shares (the bot, the soak): a scratch profile
// folder, the asset search paths, silent audio, a host and a 720 × 1280 view on the null backend.
#include <string>

namespace hx {
class AudioEngine;
}

namespace hexpop {
class HostBridge;

namespace headless {

// Makes the scratch folder "<tmp>/<name>-<pid>" (in memory-backed /dev/shm when it is writable: the
// profile is written at once on every change) with the profile store in it, searches overlayDir
// (when not empty) before resDir, installs audio and host, and sets the view. Returns the folder.
std::string open(const std::string& name, const std::string& resDir, const std::string& overlayDir,
                 hx::AudioEngine* audio, HostBridge* host);

// Undoes open: scenes and caches, the view, audio and host, the store, and the scratch folder.
void close(const std::string& root);

}  // namespace headless
}  // namespace hexpop
