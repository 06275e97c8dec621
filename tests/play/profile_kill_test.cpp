// Profile changes that span several values are stored all or nothing: the game is killed at random
// moments while it makes the same change over and over, and every time the profile holds whole
// changes only. One test per change the in-level screens make: a level's result (score, stars,
// the next level, the life given back) and the reward notice's gift (the stock and the step).
#include <gtest/gtest.h>
#include <functional>

#include "play/game_reward_layer.h"
#include "play/game_success_layer.h"
#include "play_fixture.h"
#include "support/kill_at_random.h"

namespace hexpop {
namespace {

class ProfileKill : public testing::PlayTest {
 protected:
  using Loop = std::function<void(const std::function<void()>& ready)>;
  void killAtRandom(int rounds, const Loop& loop, const std::function<void(int)>& check) {
    testing::killAtRandom(rounds, loop, check);
  }
};

TEST_F(ProfileKill, AKilledGameKeepsWholeLevelResultsOnly) {
  writeLevel(1, {{0, 0, 100}, {0, 4, 1}, {0, 9, 2}});
  auto loop = [&](const std::function<void()>& ready) {
    GameManager* gm = open(1);
    if (!gm) _exit(2);
    for (int level = 1; level < kMaxLevel; ++level) {  // far more than a round takes
      // Entering the level: the life it costs and which level it is, in one change.
      {
        GlobalParameter::Transaction entry;
        store().setIntegerForKey("test_attempt", level);
        profile().addLifeNum(-5);
        profile().addLifeNum(3);
      }
      gm->setLevelNumber(level);
      gm->setScore(1000 + level);
      gm->setShotsLeft(8);
      gm->setContinuesTaken(0);
      gm->addSuccessLayer(true);
      ready();
    }
  };
  auto check = [&](int) {
    // The last level entered either has its whole result or none of it.
    const int attempt = store().getIntegerForKey("test_attempt");
    const int unlocked = profile().getUnLockLevel();
    ASSERT_GE(attempt, 1);
    if (unlocked == attempt + 1) {
      EXPECT_EQ(profile().getLifeNum(), 4);
      EXPECT_EQ(profile().getBestScore(attempt), 1000 + attempt);
      EXPECT_EQ(profile().getTollgateStar(attempt), 3);
    } else {
      EXPECT_EQ(unlocked, attempt);
      EXPECT_EQ(profile().getLifeNum(), 3);
      EXPECT_EQ(profile().getBestScore(attempt), 0);
      EXPECT_EQ(profile().getTollgateStar(attempt), 0);
    }
    for (int level = 1; level < attempt; ++level) {
      ASSERT_EQ(profile().getBestScore(level), 1000 + level) << level;
      ASSERT_EQ(profile().getTollgateStar(level), 3) << level;
    }
    // The next round starts a new player.
    store().close();
    for (const char* f : {"profile.db", "profile.db-wal", "profile.db-shm"}) std::filesystem::remove(root_ / "store" / f);
  };
  killAtRandom(6, loop, check);
}

TEST_F(ProfileKill, AKilledRewardNoticeNeverGivesTheGiftWithoutItsStep) {
  writeLevel(1, {{0, 0, 100}, {0, 4, 1}, {0, 9, 2}});
  constexpr int kStep = 100;  // past every guide: a win leaves the step as it is
  constexpr int kGift = 3;
  profile().setLeaderStep(kStep);
  auto loop = [&](const std::function<void()>& ready) {
    GameManager* gm = open(1);
    if (!gm) _exit(2);
    gm->setShotsLeft(8);
    for (;;) {
      if (!gm->openRewardNotice(1, kGift)) _exit(5);
      auto* notice = dynamic_cast<GameRewardLayer*>(gm->state().rewardLayer.get());
      if (!notice) _exit(5);
      hx::Button* ok = nullptr;
      for (hx::Node* c : notice->getPanel()->getChildren())
        if (auto* b = dynamic_cast<hx::Button*>(c)) ok = b;
      if (!ok) _exit(6);
      const hx::Vec2 at = ok->getParent()->convertToWorldSpace(ok->getPosition());
      down(at);
      up(at);
      // The level-complete screen the notice leads to goes, so that the next notice takes the tap.
      if (GameScene* s = scene())
        if (GameSuccessLayer* done = s->popups().find<GameSuccessLayer>(GameScene::kSuccessSlot)) done->close();
      frames(1);
      ready();
    }
  };
  auto check = [&](int) {
    const int gifts = profile().getLeaderStep() - kStep;
    EXPECT_GT(gifts, 0);
    EXPECT_EQ(profile().getToolNum(1), kGift * gifts);
  };
  killAtRandom(5, loop, check);
}

}  // namespace
}  // namespace hexpop
