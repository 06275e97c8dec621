#pragma once
// The levels that teach a special kind. The tutorial's guide on each points at a fixed screen point
// (design screen 720 × 1280, after the opening scroll); the taught ball must sit in the cell there.
#include <optional>

namespace levelgen {

// What a cell must hold to show the taught kind.
enum class Taught { Block, Lightning, Ice, Hedgehog, ColourChanger, Pirate, AddShots, GameOver, RowChanger };

struct Teaching {
  int level;
  Taught kind;
  double x, y;  // the guide's point on the design screen
};

constexpr Teaching kTeachings[] = {
    {11, Taught::Block, 210, 620},         {16, Taught::Lightning, 465, 680},
    {21, Taught::Ice, 75, 680},            {28, Taught::Hedgehog, 125, 980},
    {37, Taught::ColourChanger, 140, 680}, {47, Taught::Pirate, 270, 620},
    {55, Taught::AddShots, 115, 680},      {67, Taught::GameOver, 425, 680},
    {77, Taught::RowChanger, 680, 620},
};

// The first level on which a kind may appear (its teaching level).
constexpr int firstLevelOf(Taught kind) {
  for (const Teaching& t : kTeachings)
    if (t.kind == kind) return t.level;
  return 1;
}

inline std::optional<Teaching> teachingOf(int level) {
  for (const Teaching& t : kTeachings)
    if (t.level == level) return t;
  return std::nullopt;
}

}  // namespace levelgen
