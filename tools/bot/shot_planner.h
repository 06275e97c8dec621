#pragma once
// The bot's choice of a shot. For every aim in 1° steps over the allowed ±75° and for both balls the
// cannon holds, it follows the shot with the flight's own stepping and wall rule at full length (the
// aiming line a player sees is shorter above level 8), lands it with the board's snap, and scores
// the landing with the board's rules: pets freed, balls cleared and dropped, the board's height.
#include <optional>

#include "board/grid.h"
#include "board_view.h"
#include "engine/core/geometry.h"

namespace hexpop::bot {

// Where a shot fired from `from` (board space) along the unit direction dir comes to rest; nothing
// when it never meets a ball or the ceiling.
std::optional<RowCol> traceShot(const BoardView& board, hx::Vec2 from, hx::Vec2 dir);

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
};

// The best shot for the ready ball (and, when waitKind ≥ 0, the waiting one). `from` is the fire
// point in board space.
std::optional<ShotChoice> planShot(const BoardView& board, hx::Vec2 from, int readyKind, int waitKind);

}  // namespace hexpop::bot
