/*
 * Gathers the board's plain colours into a list without duplicates and chooses ball kinds from it,
 * with all randomness coming from the caller's draw.
 */
#include "board/colour_rules.h"

#include <algorithm>

namespace hexpop::board {

namespace {
bool listed(const std::vector<int>& colours, int kind) {
  return std::find(colours.begin(), colours.end(), kind) != colours.end();
}
// Callers must pass n of at least 1; with 0 the clamp bounds would be reversed.
int drawIndex(size_t n, const Draw& draw) {
  int i = draw(0, int(n) - 1);
  return std::clamp(i, 0, int(n) - 1);  // a stray draw must never read past the list
}
}  // namespace

void addColour(std::vector<int>& colours, int kind) {
  if (isPlainColour(kind) && !listed(colours, kind)) colours.push_back(kind);
}

std::vector<int> coloursInPlay(const std::vector<int>& kindsInBoardOrder) {
  std::vector<int> colours;
  for (int kind : kindsInBoardOrder) addColour(colours, kind);
  return colours;
}

int colourStillInPlay(const std::vector<int>& colours, int kind) {
  if (colours.empty() || listed(colours, kind)) return kind;
  // The replacement is the list's first entry, not a draw.
  return colours.front();
}

int drawColour(const std::vector<int>& colours, const Draw& draw) {
  if (colours.empty()) return 0;
  return colours[size_t(drawIndex(colours.size(), draw))];
}

std::optional<int> levelOpeningColour(int level, const std::map<int, std::map<int, int>>& layout) {
  if (level == 4) return 0;
  if (layout.empty()) return std::nullopt;
  const std::map<int, int>& lastRow = layout.rbegin()->second;
  if (lastRow.size() < 9) return std::nullopt;
  // Lowest column first; only the last two digits count, so 102 is tested as 2.
  for (const auto& [column, value] : lastRow)
    if (value >= 0 && value % 100 <= BC_ORANGE) return value % 100;
  return std::nullopt;
}

int chooseFromProbes(const std::vector<int>& hitKinds, const std::vector<int>& colours, const Draw& draw) {
  std::vector<int> samples;
  // Duplicates stay, so a colour hit by two probes fills two slots of the draw.
  for (int kind : hitKinds)
    if (isPlainColour(kind)) samples.push_back(kind);
  if (!samples.empty()) return samples[size_t(drawIndex(samples.size(), draw))];
  return drawColour(colours, draw);
}

}  // namespace hexpop::board
