#pragma once
// Asset files by name: an ordered list of search paths, reading text and bytes, and property lists.
//
// Every relative path is taken against the default root, the folder that holds the program's data:
// the directory of the running executable when res/ is beside it (a build tree), else
// <prefix>/share/hexpop/ for a program installed as <prefix>/bin/hexpop, or the folder the build
// defines as HEXPOP_INSTALL_DATA_DIR. The working folder is never searched, so the game finds its assets the
// same way whatever folder it is started from.
//
// At start the search paths hold the default root alone; the game appends "res" after it.
// Search paths are kept as given, so changing the default root moves the relative ones with it.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/io/value.h"

namespace hx {

class FileUtils {
 public:
  // The process-wide instance; never null.
  static FileUtils* getInstance();

  // The default root, absolute, ending in '/'.
  std::string getDefaultRoot() const;
  // Replaces the default root (tests, the desktop program's data folder). A relative dir is taken
  // against the executable's directory; "" goes back to the built-in choice.
  void setDefaultRoot(const std::string& dir);
  // The directory of the running executable (from /proc/self/exe), ending in '/'.
  static std::string executableDirectory();
  // The default root for a program in exeDir (as described at the top), from what is on disk.
  static std::string rootForExecutableDirectory(const std::string& exeDir);

  // Adds a search path at the end (or at the front). A relative path is taken against the default
  // root ("res" means <root>/res/); an absolute one stays as it is. A path already present is not
  // added twice.
  void addSearchPath(const std::string& path, bool front = false);
  // Replaces the whole list (the default root is not kept unless listed, e.g. as "").
  void setSearchPaths(const std::vector<std::string>& paths);
  // The search paths as absolute directories ending in '/', in search order.
  std::vector<std::string> getSearchPaths() const;

  // The first search path holding a regular file of that name, joined with the name; "" when none
  // does. An absolute name is returned unchanged without looking at the disk.
  std::string fullPathForFilename(const std::string& name) const;
  // Whether the name resolves to an existing regular file.
  bool isFileExist(const std::string& name) const;

  // The whole file; "" (or no bytes) when it is missing or unreadable. These do not log: the caller
  // knows what the file was for and reports it. Use readFile to learn why a read failed.
  std::string getStringFromFile(const std::string& name) const;
  std::vector<unsigned char> getDataFromFile(const std::string& name) const;
  // Reads the whole file into out. On failure returns false and sets error, when given, to a
  // message naming the file ("strings/a.plist: not found in the search paths /x/, /x/res/").
  // fullPath, when given, receives the resolved path.
  bool readFile(const std::string& name, std::string& out, std::string* error = nullptr,
                std::string* fullPath = nullptr) const;

  // Writes content to path (relative paths under the default root), creating missing folders. The
  // data goes to a temporary file first and is renamed into place, so a reader never sees half a
  // file. Logs and returns false on failure. For tools and tests; the game writes no files.
  bool writeStringToFile(const std::string& content, const std::string& path) const;

  // The root dictionary / array of a property-list file (see plist.h). A missing or damaged file
  // gives an empty container and one warning naming the file and the fault.
  ValueMap getValueMapFromFile(const std::string& name) const;
  ValueVector getValueVectorFromFile(const std::string& name) const;
  // Writes a property-list file, as writeStringToFile does.
  bool writeValueMapToFile(const ValueMap& map, const std::string& path) const;
  bool writeValueVectorToFile(const ValueVector& vec, const std::string& path) const;

  // Forgets the remembered name lookups (call after adding or removing files under a search path).
  void purgeCache();
  // Goes up whenever a name may resolve differently than before: the search paths or the root
  // changed, or the lookups were purged. Caches keyed by a name as given compare it to know when
  // to forget what the name stood for.
  uint64_t lookupGeneration() const { return generation_.load(std::memory_order_acquire); }

 private:
  FileUtils();
  FileUtils(const FileUtils&) = delete;
  FileUtils& operator=(const FileUtils&) = delete;

  struct SearchPath {
    std::string given;     // as the caller wrote it
    std::string resolved;  // absolute, ending in '/'
  };
  std::string resolveLocked(const std::string& path) const;
  void addLocked(const std::string& path, bool front);
  std::string searchLocked(const std::string& name) const;
  template <class Container>
  Container readPlistRoot(const std::string& name, Value::Type want) const;

  mutable std::mutex mutex_;
  std::string builtInRoot_;
  std::string root_;
  std::vector<SearchPath> paths_;
  mutable std::unordered_map<std::string, std::string> found_;
  std::atomic<uint64_t> generation_{0};
};

}  // namespace hx
