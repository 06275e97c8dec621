#include "app/termination.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hexpop {
namespace {

void onlyNote(int) {}  // as SDL's handler: the signal becomes an event the loop reads later

// A child blocked in a dialog (here: a read from a pipe) is told to end. The signal number when it
// ended by the signal; -1 when it went on (the handler took the signal and the read came back).
int endedBy(bool allowed) {
  int ready[2], wait[2];
  if (pipe(ready) != 0 || pipe(wait) != 0) return -100;
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    close(wait[1]);
    struct sigaction note {};
    note.sa_handler = onlyNote;
    sigemptyset(&note.sa_mask);
    sigaction(SIGTERM, &note, nullptr);
    char c;
    if (allowed) {
      TerminationAllowed dialog;
      if (write(ready[1], "r", 1) != 1) _exit(2);
      (void)!read(wait[0], &c, 1);
    } else {
      if (write(ready[1], "r", 1) != 1) _exit(2);
      (void)!read(wait[0], &c, 1);
    }
    _exit(0);
  }
  close(ready[1]);
  close(wait[0]);
  char c;
  if (read(ready[0], &c, 1) != 1) return -100;
  kill(pid, SIGTERM);
  // A signal taken by the handler just before the read leaves it waiting: the closed pipe ends it.
  close(wait[1]);
  close(ready[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

TEST(TerminationAllowed, SigtermEndsTheProgramWhileADialogIsOpen) {
  EXPECT_EQ(endedBy(true), SIGTERM);
  EXPECT_EQ(endedBy(false), -1) << "outside a dialog the program's own handler keeps the signal";

  struct sigaction before {}, after {};
  sigaction(SIGTERM, nullptr, &before);
  { TerminationAllowed dialog; }
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(before.sa_handler, after.sa_handler) << "the program's handler is back after the dialog";
}

}  // namespace
}  // namespace hexpop
