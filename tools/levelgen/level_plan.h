#pragma once
// The difficulty curve: for each designed level (11..400) its slot on the curve and the first-try
// win rate the careful player should have there, how many colours, rows and pets it has, its shape,
// colour pattern and theme, which special kinds it features and how many shots it gives. Shots are
// not planned here: they are calibrated on the bot's player models (shots.h).
//
// Every ten starts with a breather and ends on a harder level; a real hard level comes every 12 or
// 13 levels; the level ending in 5 is a set piece built around one mechanic; every 50th is a
// milestone, and level 400 the finale with every kind.
#include <cstdint>
#include <vector>

namespace levelgen {

constexpr int kLevelCount = 400;
constexpr int kFirstDesignedLevel = 11;

// The special kinds a level can feature. Marker kinds carry a plain colour under them.
enum class Feature { Block, Lightning, Ice, Hedgehog, ColourChanger, Pirate, AddShots, GameOver, RowChanger,
                     Bomb, Dragon, ColourBubble, PassThrough, Gold };
constexpr int kFeatureCount = 14;

// How a featured kind is laid out: scattered in mirrored pairs, stacked in a column either side of
// the middle, along rows under the pets, as two walls down the board, or guarding the pets (two or
// three cells from one, where shots at it land: a shot at a pet must then be placed to the ball).
enum class Arrangement { Scattered, Column, Row, Walls, Guard };

struct FeatureCount {
  Feature feature;
  int count;
  Arrangement arrangement = Arrangement::Scattered;
  bool scheduled = true;  // by the curve (lesson, set piece, guard, a kind due back), not a random extra
};

enum class Slot { Breather, Normal, EndOfTen, Hard };

struct LevelPlan {
  int level = 0;
  Slot slot = Slot::Normal;
  double target = 0.7;    // the careful player's first-try win rate the shots are calibrated to
  double hardness = 0;    // 0 (gentle) .. 1 (the hardest board of the game): size and pets
  bool teaching = false;  // a tutorial guide explains a new kind here
  bool milestone = false; // every 50th
  int setPiece = -1;      // index into the set pieces (setPieceName), or −1
  int colours = 3;        // plain colours in play, 3..7
  int rows = 7;           // rows of the board
  int pets = 1;
  int shape = 0;          // index into the shape list (shapes.h)
  int pattern = 0;        // index into the colour patterns (painter.h)
  int theme = 0;          // index into the colour themes (painter.h)
  double mix = 0;         // share of balls given a stray colour (smaller groups: harder)
  int maxGroup = 9;       // same-colour groups are broken above this size
  std::vector<FeatureCount> features;
  int variant = 0;        // which draw of the level's random choices this is
};

const char* slotName(Slot slot);
const char* featureName(Feature f);
const char* setPieceName(int index);

// The level's plan. variant < 0 takes the level's chosen draw (variants.inc); any other value forces
// that draw, so a designer can try others. Shapes and the kinds that must come back follow from the
// levels before (no outline more than three times in twenty levels; every taught kind back within
// three levels of its lesson and then at least every eight), so plans are made in order; only the
// scheduled kinds count there, so another draw of one level never changes the levels after it.
LevelPlan planLevel(int level, std::uint64_t seed, int variant = -1);
// The draw chosen for a level: 0 unless another fitted its slot better.
int chosenVariant(int level);

}  // namespace levelgen
