#pragma once
// The "game" section of scenario dumps.
//
//   gameState, level, scrollRow, shotsLeft, longLine (the long aiming line is on), score, combo,
//   petsFreed, petsRequired, colorList
//   cells       "row,column" -> {kind, pet, changer, pirate, addShots} for every board ball
//   readyKind, waitingKind   the cannon's balls (null when there is none)
//   flying      {x, y, dx, dy} of the ball in flight, screen space; null while none flies
//   aimDots     screen points of the shown aiming dots; aimPath the line's corners, screen space
//   profile     {gold, stars (of this level), unlockedLevel}
//
// The section is null outside a level.
namespace hexpop {

void registerGameDump();

}  // namespace hexpop
