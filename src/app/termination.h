#pragma once
// While a modal dialog of the system runs its own loop, the frame loop never sees the quit event
// that SDL makes of SIGTERM, so a request to end (a session logout, `kill`) would be ignored for as
// long as the dialog stays open. For that long SIGTERM ends the process at once, as it would any
// program; every profile change is already on disk, so nothing is lost.
#include <signal.h>

namespace hexpop {

class TerminationAllowed {
 public:
  TerminationAllowed();
  ~TerminationAllowed();
  TerminationAllowed(const TerminationAllowed&) = delete;
  TerminationAllowed& operator=(const TerminationAllowed&) = delete;

 private:
  struct sigaction previous_ {};
  bool saved_ = false;
};

}  // namespace hexpop
