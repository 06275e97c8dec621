#pragma once
// One running copy of the game per profile folder: a second copy on the same folder would show
// values the first one changes under it, so it refuses to start instead. The claim is a lock on
// <folder>/hexpop.lock, held for as long as the object lives and let go by the system when the
// process ends however it ends.
#include <string>

namespace hexpop {

class ProfileClaim {
 public:
  ProfileClaim() = default;
  ~ProfileClaim();
  ProfileClaim(const ProfileClaim&) = delete;
  ProfileClaim& operator=(const ProfileClaim&) = delete;

  static constexpr const char* kFileName = "hexpop.lock";

  // False, with a line for the player, only when another running copy holds the folder. A folder
  // that cannot take the lock file is no reason to refuse: the store then says what it can do.
  bool take(const std::string& folder, std::string& error);

 private:
  int fd_ = -1;
};

}  // namespace hexpop
