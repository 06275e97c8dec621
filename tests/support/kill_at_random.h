#pragma once
// Kills a game at a random moment of a change it makes over and over, to show the change is stored
// all or nothing. rounds times: a child runs loop (which never returns) and calls ready() after its
// first whole change; the parent kills it at a random moment after that and check() looks at the
// profile it left. The store must be closed before each fork: no open connection crosses it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "engine/io/kv_store.h"

namespace hexpop::testing {

inline void killAtRandom(int rounds, const std::function<void(const std::function<void()>& ready)>& loop,
                         const std::function<void(int round)>& check) {
  std::srand(unsigned(::getpid()));
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    hx::KeyValueStore::getInstance()->close();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      bool told = false;
      loop([&] {
        int one = 1;
        if (!told && write(fds[1], &one, sizeof one) != sizeof one) _exit(3);
        told = true;
      });
      _exit(4);
    }
    close(fds[1]);
    int one = 0;
    const ssize_t got = read(fds[0], &one, sizeof one);
    close(fds[0]);
    usleep(useconds_t(10000 + std::rand() % 150000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_EQ(got, ssize_t(sizeof one)) << "the child ended before its first change: " << status;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << status;
    check(round);
  }
}

}  // namespace hexpop::testing
