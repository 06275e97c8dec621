/*
 * Checks the path from a level to a verdict: a bot's printed line becomes a BotGame, games are
 * summed up per player and turned into a suggested shot count, and boards that plainly cannot be
 * won get warnings. The parsing, figures and board tests work on values in memory. The VerdictRun
 * tests instead launch the bot at HEXPOP_BOT through a VerdictRunner, which works in the
 * background: start it, poll running(), then read result().
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "editor/verdict.h"

namespace hexpop::editor {
namespace {

TEST(BotLines, ParsedAsTheBotPrintsThem) {
  BotGame g;
  ASSERT_TRUE(parseBotLine("level 40 seed 7 won shots 9/13 left 4 need 9 stars 2 score 1924 sim 15.0s wall 0.006s", g));
  EXPECT_EQ(g.seed, 7);
  EXPECT_TRUE(g.won);
  EXPECT_EQ(g.shotsUsed, 9);
  EXPECT_EQ(g.shotsGiven, 13);
  EXPECT_EQ(g.left, 4);
  EXPECT_EQ(g.need, 9);
  EXPECT_EQ(g.stars, 2);
  // g still holds the won game from above, so a false here shows that parsing overwrites the old
  // outcome.
  ASSERT_TRUE(parseBotLine("level 3 seed 1 lost shots 12/12 left 0 need 0 stars 0 score 80 sim 9.1s wall 0.004s stuck", g));
  EXPECT_FALSE(g.won);
  for (const char* bad : {"summary: won 17 of 20", "level 3 seed 1 drawn shots 1/2 left 0 need 0 stars 0", "", "level x"})
    EXPECT_FALSE(parseBotLine(bad, g)) << bad;
}

TEST(VerdictFigures, SummaryAndSuggestion) {
  auto game = [](bool won, int need, int left, int stars) {
    BotGame g;
    g.won = won, g.need = need, g.left = left, g.stars = stars;
    return g;
  };
  // The lost game counts towards the win rate (3 of 4) but not the other figures: the needs 10, 12
  // and 14 give median 12, the spare shots (5 + 1 + 3) / 3 = 3, and one win in three has three
  // stars.
  const std::vector<BotGame> games = {game(true, 10, 5, 3), game(true, 14, 1, 1), game(false, 0, 0, 0), game(true, 12, 3, 2)};
  const PlayerVerdict v = summarize("careful", games);
  EXPECT_EQ(v.won, 3);
  EXPECT_DOUBLE_EQ(v.winRate, 0.75);
  EXPECT_EQ(v.medianNeed, 12);
  EXPECT_EQ(v.hardestNeed, 14);
  EXPECT_DOUBLE_EQ(v.spareShots, 3.0);
  EXPECT_DOUBLE_EQ(v.threeStarShare, 1.0 / 3);
  // Half of four games: the second-fewest need (12), less the game's bonus of five.
  EXPECT_EQ(suggestShots(games, 5, 0.5), 7);
  // Three of four games must be won, so the third-fewest need counts: 14 - 5 = 9.
  EXPECT_EQ(suggestShots(games, 5, 0.75), 9);
  EXPECT_EQ(suggestShots(games, 0, 1.0), std::nullopt);  // one game is never won
  EXPECT_EQ(suggestShots({}, 0, 0.5), std::nullopt);
  // No games must give a plain zero, not the NaN of 0 / 0.
  EXPECT_EQ(summarize("casual", {}).winRate, 0.0);
}

EditLevel walledPet() {
  // A pet in row 2 behind a ring of stone balls that hangs from the ceiling.
  EditLevel lv;
  lv.number = 30;
  lv.shots = 30;
  // Keys are {row, column} from zero. The pet, 104, sits at {1, 4}, and its six neighbours are {0,
  // 4}, {0, 5}, {1, 3}, {1, 5}, {2, 4} and {2, 5}, all 7. Taking any one of them away opens the
  // ring.
  lv.cells = {{{0, 3}, 7}, {{0, 4}, 7}, {{0, 5}, 7}, {{1, 3}, 7}, {{1, 4}, 104}, {{1, 5}, 7}, {{2, 4}, 7}, {{2, 5}, 7},
              {{0, 0}, 3}, {{0, 1}, 3}, {{0, 8}, 1}, {{0, 9}, 1}, {{1, 0}, 2}, {{2, 3}, 7}, {{2, 6}, 2}};
  return lv;
}

TEST(BoardWarnings, PlainlyUnwinnableBoards) {
  EditLevel none;
  none.cells = {{{0, 0}, 3}};
  ASSERT_EQ(boardWarnings(none).size(), 1u);
  EXPECT_NE(boardWarnings(none)[0].find("no pets"), std::string::npos);
  const std::vector<std::string> walled = boardWarnings(walledPet());
  ASSERT_EQ(walled.size(), 1u);
  // Warnings count from one, so cell {1, 4} reads as row 2, column 5.
  EXPECT_NE(walled[0].find("row 2, column 5 is walled in"), std::string::npos) << walled[0];
  // An open pet is no warning.
  EditLevel open = walledPet();
  open.cells.erase({2, 4});
  EXPECT_TRUE(boardWarnings(open).empty());
}

// Blocks until the run ends and returns a copy of the verdict, so the caller may start the same
// runner again. There is no time limit: a run that never ends hangs the test.
Verdict runToEnd(VerdictRunner& r, const EditLevel& level, int seeds) {
  VerdictRunner::Settings s;
  s.botPath = HEXPOP_BOT;
  s.resDir = HEXPOP_RES_DIR;
  s.seeds = seeds;
  r.start(level, s);
  while (r.running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return *r.result();
}

// The real bot on levels no one can win: the walled-in pet and a level with too few shots.
TEST(VerdictRun, LevelsThatCannotBeWon) {
  VerdictRunner r;
  const Verdict walled = runToEnd(r, walledPet(), 3);
  ASSERT_TRUE(walled.error.empty()) << walled.error;
  ASSERT_EQ(walled.players.size(), 3u);
  for (const PlayerVerdict& p : walled.players) {
    EXPECT_TRUE(p.available) << p.player;
    EXPECT_EQ(p.games, 3) << p.player;
    EXPECT_EQ(p.won, 0) << p.player;
  }
  // With no game won at all, no shot count can be suggested.
  EXPECT_FALSE(walled.suggestedShots);
  ASSERT_FALSE(walled.warnings.empty());
  EXPECT_NE(walled.warnings[0].find("walled in"), std::string::npos);
  EXPECT_FLOAT_EQ(r.progress(), 1.0f);

  // Two pets under a wall of colours, with one shot: the best game needs more.
  EditLevel few;
  few.number = 30;
  few.shots = 1;
  // Even rows hold ten cells and odd rows nine. Colours come in pairs that shift by one each row:
  // row 0 starts 0 0 1 1 2 2, row 1 starts 1 1 2 2 0 0.
  for (int row = 0; row < 6; ++row)
    for (int c = 0; c < 9 + (row % 2 == 0); ++c) few.cells[{row, c}] = (row + c / 2) % 3;
  // The pets replace colours the loop has already put there, so they must be set after it.
  few.cells[{1, 2}] = 100;
  few.cells[{1, 6}] = 100;
  const Verdict tooFew = runToEnd(r, few, 3);
  ASSERT_TRUE(tooFew.error.empty()) << tooFew.error;
  EXPECT_EQ(tooFew.players[0].won, 0);
  bool warned = false;
  // Looks through all the warnings, so the test does not depend on their order.
  for (const std::string& w : tooFew.warnings) warned |= w.find("too few shots") != std::string::npos;
  EXPECT_TRUE(warned) << (tooFew.warnings.empty() ? "no warnings" : tooFew.warnings[0]);
  // Unlike the walled board, this one can be won with more shots, so a suggestion is due although
  // the first player won nothing.
  ASSERT_TRUE(tooFew.suggestedShots);
  EXPECT_GT(*tooFew.suggestedShots, 1);
}

TEST(VerdictRun, CancelStopsTheChildrenAndAMissingBotIsNamed) {
  VerdictRunner r;
  VerdictRunner::Settings s;
  s.botPath = HEXPOP_BOT;
  s.resDir = HEXPOP_RES_DIR;
  // Many seeds, so the run is still going when cancel() comes.
  s.seeds = 400;
  EditLevel lv = walledPet();
  lv.cells.erase({2, 4});
  r.start(lv, s);
  r.cancel();
  // Checked without polling: cancel() must have stopped the run by the time it returns, and must
  // leave a result behind.
  EXPECT_FALSE(r.running());
  ASSERT_TRUE(r.result());
  EXPECT_TRUE(r.result()->cancelled);
  EXPECT_FALSE(r.result()->suggestedShots);

  s.botPath = "";
  // The same runner starts again after a cancel, with the same level and settings but for the
  // path.
  r.start(lv, s);
  while (r.running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_NE(r.result()->error.find("not found"), std::string::npos);
  s.botPath = "/nonexistent/hexpop-bot";
  r.start(lv, s);
  while (r.running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(r.result()->error.empty());
}

}  // namespace
}  // namespace hexpop::editor
