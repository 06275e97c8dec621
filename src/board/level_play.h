#pragma once
// What a level gives at its start and what its end earns: shots, the long aiming line, the extra
// shots of a continue, the stars of a win, and the tutorial bookkeeping that winning certain levels
// does. Plain functions over numbers; the play layer applies them.
#include <optional>

namespace hexpop::board {

// Levels above 19 give five shots more than their file says.
constexpr bool bonusShotsLevel(int level) { return level > 19; }
constexpr int startingShots(int level, int fireBubble) { return fireBubble + (bonusShotsLevel(level) ? 5 : 0); }
// The first eight levels are played with the long aiming line.
constexpr bool startsWithLongLine(int level) { return level <= 8; }

// Stars of a won level from the shots left when the last pet was freed; any continue gives one.
constexpr int starsForWin(int shotsLeft, int continues) {
  if (continues > 0) return 1;
  return shotsLeft > 7 ? 3 : (shotsLeft > 3 ? 2 : 1);
}
// The shots that may still be fired before a win would earn one star fewer; −1 when one star is
// all that is left to earn.
constexpr int shotsToSpareForStars(int shotsLeft, int continues) {
  if (continues > 0) return -1;
  return shotsLeft > 7 ? shotsLeft - 7 : (shotsLeft > 3 ? shotsLeft - 3 : -1);
}

// What a "gameContinue" code grants.
struct ContinueGrant {
  int shots = 0;           // shots added
  int purchaseType = 0;    // "Purchase" analytics type; 0: no event
  bool resumesPlay = false;  // play goes back to state 2 (the continue offer was open)
  bool removesOffer = false; // the continue offer leaves the scene
  bool offersBomb = false;   // a free bomb booster comes with it
};
// Codes: 1 continue offer paid with gold, 2 continue offer's video, 3 buy-shots window paid with
// gold, 4 the cannon's free-shots video. Nothing for any other code.
std::optional<ContinueGrant> continueGrant(int code);

// The booster a won tutorial level hands out through the reward notice (step s, level won).
struct RewardNotice {
  int toolKind;
  int count;
};
std::optional<RewardNotice> rewardNoticeFor(int step, int level);

// The tutorial step after a win that advances it by itself; the steps that a reward notice
// advances, and every other win, keep the step.
int leaderStepAfterWin(int step, int level);
// Winning level 6 marks the reward-box guide done.
constexpr bool winMarksRewardBoxLeader(int level, bool alreadyDone) { return level == 6 && !alreadyDone; }

}  // namespace hexpop::board
