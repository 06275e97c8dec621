/*
 * Switches process-wide singletons over to a scratch profile and the null backend, and back again.
 * Both functions work on the same globals, so one world can be open at a time, and close needs the
 * folder that open returned.
 */
#include "headless_world.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/director.h"
#include "engine/io/audio.h"
#include "engine/io/file_utils.h"
#include "engine/io/kv_store.h"
#include "host/host_bridge.h"

namespace hexpop::headless {

namespace fs = std::filesystem;

std::string open(const std::string& name, const std::string& resDir, const std::string& overlayDir,
                 hx::AudioEngine* audio, HostBridge* host) {
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                             : fs::temp_directory_path();
  // The process id keeps parallel runs apart: name "bot" in process 4242 gives
  // "/dev/shm/bot-4242". A second open with the same name in one process wipes the first one's
  // folder.
  const std::string root = (base / (name + "-" + std::to_string(::getpid()))).string();
  fs::remove_all(root, ec);
  // Without an error code this throws when the folder cannot be made, unlike the removal before
  // it.
  fs::create_directories(fs::path(root) / "store");
  hx::KeyValueStore::resetInstance();
  hx::KeyValueStore::setDirectory(root + "/store");
  std::vector<std::string> paths;
  if (!overlayDir.empty()) paths.push_back(overlayDir + "/");
  paths.push_back(resDir + "/");
  hx::FileUtils::getInstance()->setSearchPaths(paths);
  // Audio and host are lent as raw pointers and must outlive the matching close.
  hx::setAudioEngine(audio);
  setHostBridge(host);
  hx::Director* d = hx::Director::getInstance();
  d->reset();
  d->setView(std::make_unique<hx::PlainView>(name, hx::Size(720, 1280)));
  d->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
  return root;
}

void close(const std::string& root) {
  // Scenes go first, while the view, audio and host they may still call are installed.
  hx::Director::getInstance()->reset();
  hx::Director::getInstance()->setView(nullptr);
  hx::setAudioEngine(nullptr);
  setHostBridge(nullptr);
  hx::KeyValueStore::resetInstance();
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace hexpop::headless
