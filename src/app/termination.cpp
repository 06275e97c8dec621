/*
 * Gives SIGTERM its default action for the object's lifetime, then restores the previous action if
 * one was saved.
 */
#include "app/termination.h"

namespace hexpop {

TerminationAllowed::TerminationAllowed() {
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  saved_ = sigaction(SIGTERM, &plain, &previous_) == 0;
}

TerminationAllowed::~TerminationAllowed() {
  if (saved_) sigaction(SIGTERM, &previous_, nullptr);
}

}  // namespace hexpop
