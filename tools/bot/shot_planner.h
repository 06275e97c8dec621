#pragma once
// The bot's choice of a shot. For every aim over the allowed ±75° (1° steps for the perfect player,
// half degrees for one who misses) and for both balls the cannon holds, it follows the shot with the
// flight's own stepping and wall rule at full length, lands it with the board's snap, and scores the
// landing with the board's rules: pets freed, balls cleared and dropped, the board's height. A
// player who misses (player_model.h) weighs each aim by the landings its misses reach, or aims at
// the middle of the best landing's window.
#include <optional>

#include "board/grid.h"
#include "board_view.h"
#include "engine/core/geometry.h"
#include "player_model.h"

namespace hexpop::bot {

// Where a shot fired from `from` (board space) along the unit direction dir comes to rest; nothing
// when it never meets a ball or the ceiling.
std::optional<RowCol> traceShot(const BoardView& board, hx::Vec2 from, hx::Vec2 dir);

// The same with what the aiming line makes of the shot.
struct TracedShot {
  std::optional<RowCol> cell;
  bool bank = false;          // it turned at a side wall
  double pastFirstTurn = 0;   // flight after the first turn up to the landing
};
TracedShot traceShotPath(const BoardView& board, hx::Vec2 from, hx::Vec2 dir);
// Whether the short aiming line (three dots past the first wall) ends before the shot lands.
bool landingHidden(const TracedShot& shot, bool longLine);

// What a ball of `kind` landing in `cell` does, by the board's rules.
struct LandingOutcome {
  bool losesLevel = false;   // next to a game-over ball
  bool stabbed = false;      // cleared nothing next to a hedgehog: the shot is gone
  int cleared = 0;
  int fallen = 0;
  double progress = 0;       // the level's own balls among them (the bot's own count a little)
  int petsFreed = 0;
  int shotsChange = 0;       // pirates (−3) and add-shots balls (+3) among the cleared
  double sameNeighbours = 0; // when nothing clears: touching balls of the shot's kind, more near pets
  int lowestRowAfter = 0;
  double nearPets = 0;       // cleared and fallen balls weighed by how close they were to a pet
  int coverBefore = 0;       // balls between the pets and the open space below, before and after
  int coverAfter = 0;
  int ballsAfter = 0;
};

// For every pet left on the board, the fewest balls a shot would have to clear to reach it from the
// open space under the board; their sum.
int petCover(const BoardView& board);
// coverBefore: petCover(board) when the caller has it already (it is the same for every candidate).
LandingOutcome evaluateLanding(const BoardView& board, RowCol cell, int kind, int coverBefore = -1);
double scoreOutcome(const LandingOutcome& o, const BoardView& board);

struct ShotChoice {
  bool swap = false;    // fire the waiting ball (swap first)
  double angle = 0;     // degrees from straight up, positive to the right
  hx::Vec2 dir;         // unit aim on screen
  RowCol cell;          // where it lands
  double score = 0;
  bool blindBank = false;  // a bank shot whose landing the aiming line does not show
};

struct PlanOptions {
  PlayerModel player;     // the perfect player unless told
  bool longLine = false;  // the long aiming line is on (every landing shows)
};

// The best shot for the ready ball (and, when waitKind ≥ 0, the waiting one). `from` is the fire
// point in board space.
std::optional<ShotChoice> planShot(const BoardView& board, hx::Vec2 from, int readyKind, int waitKind,
                                   const PlanOptions& options = {});

}  // namespace hexpop::bot
