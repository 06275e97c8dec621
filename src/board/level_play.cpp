/*
 * Looks up what a continue code grants, which booster a win hands out and which tutorial step
 * follows a win, from fixed tables and with no state. Steps 1, 2, 4 and 8 stand only in the reward
 * table, so for those leaderStepAfterWin returns the step unchanged.
 */
#include "board/level_play.h"

namespace hexpop::board {

std::optional<ContinueGrant> continueGrant(int code) {
  switch (code) {
    case 1: return ContinueGrant{10, 10, true, false, true};
    case 2: return ContinueGrant{5, 0, true, true, false};
    case 3: return ContinueGrant{10, 11, false, false, false};
    case 4: return ContinueGrant{5, 0, false, false, false};
    default: return std::nullopt;
  }
}

std::optional<RewardNotice> rewardNoticeFor(int step, int level) {
  struct Row {
    int step, level;
    RewardNotice notice;
  };
  // Both numbers must match: step 2 with level 4 gives {1, 3}, step 2 with level 5 nothing.
  static constexpr Row rows[] = {{1, 3, {0, 20}}, {2, 4, {1, 3}}, {4, 8, {2, 3}}, {8, 17, {3, 3}}};
  for (const Row& r : rows)
    if (r.step == step && r.level == level) return r.notice;
  return std::nullopt;
}

int leaderStepAfterWin(int step, int level) {
  // Step 0 moves on whatever level was won.
  if (step == 0) return 1;
  // (step, level won) of the guides that end with the win itself.
  static constexpr int rows[][2] = {{3, 5},   {5, 9},   {6, 11},  {7, 16},  {9, 18},  {10, 21},
                                    {11, 28}, {12, 37}, {13, 47}, {14, 55}, {15, 67}, {16, 77}};
  for (const auto& r : rows)
    if (r[0] == step && r[1] == level) return step + 1;
  return step;
}

}  // namespace hexpop::board
