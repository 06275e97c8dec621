#pragma once
// Which colours are in play and which colour a new cannon ball gets: plain functions over the board's
// kinds, the level's layout and the kinds the aiming probes hit. The caller runs the probes and owns
// the random engine; `draw(lo, hi)` answers a uniform int in lo..hi inclusive.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/geometry.h"
#include "frame/bubble_color.h"

namespace hexpop::board {


using Draw = std::function<int(int lo, int hi)>;

// Appends kind when it is a plain colour not listed yet; the list keeps the order of first sight.
void addColour(std::vector<int>& colours, int kind);

// The colours in play of a board whose kinds are given in board order (rows, then columns).
std::vector<int> coloursInPlay(const std::vector<int>& kindsInBoardOrder);

// A waiting ball's colour as it enters the cannon: the list's first colour when kind has left the
// board, otherwise kind unchanged (also when nothing is in play, so the cannon never goes empty).
int colourStillInPlay(const std::vector<int>& colours, int kind);

// A uniform pick from colours; 0 when there are none.
int drawColour(const std::vector<int>& colours, const Draw& draw);

// The first ready ball of a level when the level itself decides it: level 4 always opens with
// yellow; otherwise a last layout row of 9 or more cells gives its first plain cell (marker hundreds
// stripped). Nothing when the probes should decide. `layout` is row → column → cell value.
std::optional<int> levelOpeningColour(int level, const std::map<int, std::map<int, int>>& layout);

// The aiming probes of a colour choice: twenty screen points across the middle line of the visible
// area (its origin not added), probed one after another from the cannon.
constexpr int kColourProbes = 20;
inline hx::Vec2 colourProbeTarget(int i, hx::Size visible) {
  return {visible.width * float(i) / kColourProbes, visible.height * 0.5f};
}

// The colour of a new cannon ball from the kinds the probes hit first (probes that hit nothing are
// left out): one hit drawn uniformly among the plain ones, so a colour comes as often as the probes
// reach it; with no plain hit, a colour in play; with none in play, 0.
int chooseFromProbes(const std::vector<int>& hitKinds, const std::vector<int>& colours, const Draw& draw);

}  // namespace hexpop::board
