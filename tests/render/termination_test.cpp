#include "app/termination.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hexpop {
namespace {

void onlyNote(int) {}  // as SDL's handler: the signal becomes an event the loop reads later

// A child blocked in a dialog (here: a read that never returns) is told to end: it must end by the
// signal itself, not go on once the handler returns.
int endedBy(bool allowed) {
  int ready[2], never[2];
  if (pipe(ready) != 0 || pipe(never) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    struct sigaction note {};
    note.sa_handler = onlyNote;
    sigemptyset(&note.sa_mask);
    sigaction(SIGTERM, &note, nullptr);
    char c;
    if (allowed) {
      TerminationAllowed dialog;
      if (write(ready[1], "r", 1) != 1) _exit(2);
      if (read(never[0], &c, 1) < 0) _exit(3);
    } else {
      if (write(ready[1], "r", 1) != 1) _exit(2);
      if (read(never[0], &c, 1) < 0) _exit(3);
    }
    _exit(0);
  }
  char c;
  if (read(ready[0], &c, 1) != 1) return -1;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  close(never[1]);
  return WIFSIGNALED(status) ? WTERMSIG(status) : 1000 + WEXITSTATUS(status);
}

TEST(TerminationAllowed, SigtermEndsTheProgramWhileADialogIsOpen) {
  EXPECT_EQ(endedBy(true), SIGTERM);
  EXPECT_EQ(endedBy(false), 1003) << "outside a dialog the program's own handler keeps the signal";

  struct sigaction before {}, after {};
  sigaction(SIGTERM, nullptr, &before);
  { TerminationAllowed dialog; }
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(before.sa_handler, after.sa_handler) << "the program's handler is back after the dialog";
}

}  // namespace
}  // namespace hexpop
