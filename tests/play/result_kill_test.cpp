// A level's result (score, stars, the next level, the life given back) is stored all or nothing:
// the game is killed at random moments while it records win after win, and every time the profile
// holds whole results only.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "play_fixture.h"

namespace hexpop {
namespace {

class ResultKill : public testing::PlayTest {};

TEST_F(ResultKill, AKilledGameKeepsWholeResultsOnly) {
  writeLevel(1, {{0, 0, 100}, {0, 4, 1}, {0, 9, 2}});
  std::srand(unsigned(::getpid()));
  int killedMidResult = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    store().close();  // no open connection crosses the fork; each round starts a new player
    for (const char* f : {"profile.db", "profile.db-wal", "profile.db-shm"}) std::filesystem::remove(root_ / "store" / f);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      GameManager* gm = open(1);
      if (!gm) _exit(2);
      for (int level = 1;; ++level) {
        // Entering the level: the life it costs and which level it is, in one change.
        {
          GlobalParameter::Transaction entry;
          store().setIntegerForKey("test_attempt", level);
          profile().addLifeNum(-5);
          profile().addLifeNum(3);
        }
        gm->tollgateConfig.level = level;
        gm->score = 1000 + level;
        gm->bubbleNum = 8;
        gm->continueNum = 0;
        gm->addSuccessLayer(true);
        if (level == 1 && write(fds[1], &level, sizeof level) != sizeof level) _exit(3);
        if (level == kMaxLevel - 1) _exit(4);  // far more than a round takes
      }
    }
    close(fds[1]);
    int started = 0;
    const ssize_t got = read(fds[0], &started, sizeof started);
    close(fds[0]);
    if (got != ssize_t(sizeof started)) {
      int status = 0;
      waitpid(pid, &status, 0);
      FAIL() << "the child ended before its first result: " << status;
    }
    usleep(useconds_t(10000 + std::rand() % 150000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << status;

    // The last level entered either has its whole result or none of it.
    const int attempt = store().getIntegerForKey("test_attempt");
    const int unlocked = profile().getUnLockLevel();
    ASSERT_GE(attempt, 1);
    if (unlocked == attempt + 1) {
      EXPECT_EQ(profile().getLifeNum(), 4);
      EXPECT_EQ(profile().getBestScore(attempt), 1000 + attempt);
      EXPECT_EQ(profile().getTollgateStar(attempt), 3);
    } else {
      ++killedMidResult;
      EXPECT_EQ(unlocked, attempt);
      EXPECT_EQ(profile().getLifeNum(), 3);
      EXPECT_EQ(profile().getBestScore(attempt), 0);
      EXPECT_EQ(profile().getTollgateStar(attempt), 0);
    }
    for (int level = 1; level < attempt; ++level) {
      ASSERT_EQ(profile().getBestScore(level), 1000 + level) << level;
      ASSERT_EQ(profile().getTollgateStar(level), 3) << level;
    }
  }
  RecordProperty("killedBeforeTheResult", killedMidResult);
}

}  // namespace
}  // namespace hexpop
