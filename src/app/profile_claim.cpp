#include "app/profile_claim.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/io/log.h"

namespace hexpop {

ProfileClaim::~ProfileClaim() {
  if (fd_ >= 0) ::close(fd_);
}

bool ProfileClaim::take(const std::string& folder, std::string& error) {
  std::string dir = folder;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string path = dir + kFileName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    hx::logWarn("main", path + ": cannot take the profile's lock (" + std::strerror(errno) + "); starting anyway");
    return true;
  }
  // A record lock (not flock): it also holds on network folders, and tools can take it too.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_SETLK, &lock) != 0) {
    const int why = errno;
    ::close(fd);
    if (why == EACCES || why == EAGAIN) {
      error = "another copy of Hexpop is running on the profile in " + dir + "; close it first";
      return false;
    }
    hx::logWarn("main", path + ": cannot lock it (" + std::strerror(why) + "); starting anyway");
    return true;
  }
  fd_ = fd;
  return true;
}

}  // namespace hexpop
