/*
 * Finds, reads and writes files using a data root and an ordered list of search folders. A lookup
 * takes the first folder that has the file and remembers hits in found_; each change to the root
 * or the list clears found_ and raises generation_, which TextureCache compares to notice stale
 * names. mutex_ guards this state: methods ending in Locked expect it held, and since it is a
 * plain std::mutex, code under the lock must not call the public methods that take it. File
 * contents are read and written outside the lock.
 */
#include "engine/io/file_utils.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "engine/io/log.h"
#include "engine/io/plist.h"

namespace hx {
namespace fs = std::filesystem;

namespace {

const char* kTag = "files";

// Purely textual, with no disk access: "/a/b/../c" becomes "/a/c/". The closing slash lets
// searchLocked append a file name directly.
std::string asDirectory(const fs::path& p) {
  std::string s = p.lexically_normal().string();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

bool isAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

bool isRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::string builtInRootDirectory() {
#ifdef HEXPOP_INSTALL_DATA_DIR
  return asDirectory(HEXPOP_INSTALL_DATA_DIR);
#else
  return FileUtils::rootForExecutableDirectory(FileUtils::executableDirectory());
#endif
}

std::string joinPaths(const std::vector<std::string>& paths) {
  std::string s;
  for (const auto& p : paths) {
    if (!s.empty()) s += ", ";
    s += p;
  }
  return s.empty() ? "(none)" : s;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils instance;
  return &instance;
}

FileUtils::FileUtils() : builtInRoot_(builtInRootDirectory()), root_(builtInRoot_) {
  // The empty entry stands for the root itself and follows it when setDefaultRoot resolves the
  // entries again.
  paths_.push_back({"", root_});
}

std::string FileUtils::executableDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) {
    // No way to know where our data is; searching "/" makes every lookup fail visibly instead of
    // silently reading whatever the working folder holds.
    logError(kTag, "cannot find the program's folder (/proc/self/exe: " + ec.message() +
                       "); call setDefaultRoot");
    return "/";
  }
  return asDirectory(exe.parent_path());
}

std::string FileUtils::rootForExecutableDirectory(const std::string& exeDir) {
  // A build tree keeps res/ beside the program; an install puts the program in <prefix>/bin and the
  // data in <prefix>/share/hexpop/, wherever the prefix was chosen at install time.
  std::error_code ec;
  const fs::path dir = fs::path(asDirectory(exeDir)).parent_path();  // without the trailing '/'
  if (fs::is_directory(dir / "res", ec)) return asDirectory(dir);
  // For "/opt/app/bin/" this is the data folder under "/opt/app/share"; it counts only when the
  // program's folder is named bin and the data folder has res in it.
  const fs::path installed = dir.parent_path() / "share" / "hexpop";
  if (dir.filename() == "bin" && fs::is_directory(installed / "res", ec)) return asDirectory(installed);
  return asDirectory(dir);
}

std::string FileUtils::getDefaultRoot() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return root_;
}

void FileUtils::setDefaultRoot(const std::string& dir) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (dir.empty())
    root_ = builtInRoot_;
  else if (isAbsolute(dir))
    root_ = asDirectory(dir);
  else
    root_ = asDirectory(fs::path(executableDirectory()) / dir);
  // Entries keep the path as given, so relative ones move with the root: "hd" goes from "/old/hd/"
  // to "/new/hd/". An absolute one stays put.
  for (auto& p : paths_) p.resolved = resolveLocked(p.given);
  found_.clear();
  generation_.fetch_add(1, std::memory_order_release);
}

std::string FileUtils::resolveLocked(const std::string& path) const {
  if (isAbsolute(path)) return asDirectory(path);
  return asDirectory(fs::path(root_) / path);
}

void FileUtils::addLocked(const std::string& path, bool front) {
  SearchPath entry{path, resolveLocked(path)};
  // Compared after resolving, so "img" and "./img" count as one folder; the one already listed
  // keeps its place even when front is set.
  for (const auto& p : paths_)
    if (p.resolved == entry.resolved) return;
  if (front)
    paths_.insert(paths_.begin(), std::move(entry));
  else
    paths_.push_back(std::move(entry));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::lock_guard<std::mutex> lock(mutex_);
  addLocked(path, front);
  found_.clear();
  generation_.fetch_add(1, std::memory_order_release);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The root's entry goes too: unless paths contains "" or the root's own path, relative names are
  // no longer looked up there.
  paths_.clear();
  for (const auto& p : paths) addLocked(p, false);
  found_.clear();
  generation_.fetch_add(1, std::memory_order_release);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  out.reserve(paths_.size());
  for (const auto& p : paths_) out.push_back(p.resolved);
  return out;
}

std::string FileUtils::searchLocked(const std::string& name) const {
  if (name.empty()) return std::string();
  // Returned unchecked, so a non-empty result does not prove that an absolute path exists.
  if (isAbsolute(name)) return name;
  if (auto it = found_.find(name); it != found_.end()) return it->second;
  for (const auto& p : paths_) {
    std::string candidate = p.resolved + name;
    if (isRegularFile(candidate)) {
      found_.emplace(name, candidate);
      return candidate;
    }
  }
  // Misses are not remembered: a tool may create the file a moment later.
  return std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return searchLocked(name);
}

bool FileUtils::isFileExist(const std::string& name) const {
  std::string full = fullPathForFilename(name);
  // Checks the disk again because the path may be an absolute one or a remembered hit whose file
  // has since gone.
  return !full.empty() && isRegularFile(full);
}

bool FileUtils::readFile(const std::string& name, std::string& out, std::string* error,
                         std::string* fullPath) const {
  out.clear();
  std::string full = fullPathForFilename(name);
  if (fullPath) *fullPath = full;
  if (full.empty()) {
    if (error)
      *error = name.empty() ? std::string("empty file name")
                            : name + ": not found in the search paths " + joinPaths(getSearchPaths());
    return false;
  }
  std::error_code ec;
  if (fs::is_directory(full, ec)) {
    if (error) *error = full + ": is a directory, not a file";
    return false;
  }
  std::FILE* f = std::fopen(full.c_str(), "rb");
  if (!f) {
    if (error) *error = full + ": cannot be opened (" + std::strerror(errno) + ")";
    return false;
  }
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and must
  // be asked before fclose.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    out.clear();
    if (error) *error = full + ": read error";
    return false;
  }
  return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
  std::string s;
  // A file that cannot be read and an empty one both give "", with no log line; callers that must
  // tell them apart use readFile.
  readFile(name, s);
  return s;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
  std::string s;
  if (!readFile(name, s)) return {};
  return std::vector<unsigned char>(s.begin(), s.end());
}

bool FileUtils::writeStringToFile(const std::string& content, const std::string& path) const {
  if (path.empty()) {
    logError(kTag, "writeStringToFile: empty path");
    return false;
  }
  fs::path target = isAbsolute(path) ? fs::path(path) : fs::path(getDefaultRoot()) / path;
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) {
    logError(kTag, target.string() + ": cannot create its folder (" + ec.message() + ")");
    return false;
  }
  // Written beside the target so that the rename stays within one file system and replaces the old
  // file in one step; a failed write leaves the old content in place. The process id keeps two
  // running programs from sharing a temporary file.
  std::string tmp = target.string() + ".tmp" + std::to_string(::getpid());
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    logError(kTag, target.string() + ": cannot be written (" + std::strerror(errno) + ")");
    return false;
  }
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  // Buffered bytes may be written out only at the close, so its result counts too; fclose stands
  // first so that it runs even after a short write.
  ok = (std::fclose(f) == 0) && ok;
  if (ok) {
    fs::rename(tmp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    logError(kTag, target.string() + ": write failed");
    return false;
  }
  return true;
}

// Container picks the parser at compile time, while want only chooses the wording of the warning,
// so the two must agree.
template <class Container>
Container FileUtils::readPlistRoot(const std::string& name, Value::Type want) const {
  std::string data, error, full;
  if (!readFile(name, data, &error, &full)) {
    logWarn("plist", error + (want == Value::Type::Map ? "; using an empty dictionary" : "; using an empty array"));
    return Container();
  }
  if constexpr (std::is_same_v<Container, ValueMap>)
    return parsePlistValueMap(data.data(), data.size(), full);
  else
    return parsePlistValueVector(data.data(), data.size(), full);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
  return readPlistRoot<ValueMap>(name, Value::Type::Map);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
  return readPlistRoot<ValueVector>(name, Value::Type::Vector);
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path) const {
  return writeStringToFile(writePlist(Value(map)), path);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vec, const std::string& path) const {
  return writeStringToFile(writePlist(Value(vec)), path);
}

void FileUtils::purgeCache() {
  std::lock_guard<std::mutex> lock(mutex_);
  found_.clear();
  // Counts as a change too, so TextureCache resolves its names afresh, including those that
  // failed.
  generation_.fetch_add(1, std::memory_order_release);
}

}  // namespace hx
