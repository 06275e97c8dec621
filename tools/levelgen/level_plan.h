#pragma once
// The difficulty curve: for each designed level (11..400) how many colours, rows and pets it has,
// its shape, colour pattern and theme, which special kinds it features and how many shots it gives.
// Every tenth level closes a hard stretch (levels ending in 8, 9 and 0); the level after it is a
// breather.
#include <cstdint>
#include <vector>

namespace levelgen {

constexpr int kLevelCount = 400;
constexpr int kFirstDesignedLevel = 11;

// The special kinds a level can feature. Marker kinds carry a plain colour under them.
enum class Feature { Block, Lightning, Ice, Hedgehog, ColourChanger, Pirate, AddShots, GameOver, RowChanger,
                     Bomb, Dragon, ColourBubble, PassThrough, Gold };

struct FeatureCount {
  Feature feature;
  int count;
};

struct LevelPlan {
  int level = 0;
  double hardness = 0;    // 0 (gentle) .. 1 (the hardest of the game)
  bool breather = false;
  bool hardStretch = false;
  int colours = 3;        // plain colours in play, 3..7
  int rows = 7;           // rows of the board
  int pets = 1;
  int shape = 0;          // index into the shape list (shapes.h)
  int pattern = 0;        // index into the colour patterns (painter.h)
  int theme = 0;          // index into the colour themes (painter.h)
  double mix = 0;         // share of balls given a stray colour (smaller groups: harder)
  std::vector<FeatureCount> features;
  int variant = 0;        // which draw of the level's random choices this is
};

// The level's plan. variant < 0 takes the level's chosen draw (variants.inc); any other value forces
// that draw, so a designer can try others.
LevelPlan planLevel(int level, std::uint64_t seed, int variant = -1);
// The draw chosen for a level: 0 unless its first draw fell far off the curve.
int chosenVariant(int level);

}  // namespace levelgen
