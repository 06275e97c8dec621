#include "level_plan.h"

#include <algorithm>
#include <cmath>

#include "rng.h"
#include "shapes.h"
#include "teaching.h"

namespace levelgen {

namespace {

// Extra hardness by place in a stretch of ten: a breather at 1, rising to the hard end at 8, 9, 0.
constexpr double kStretch[10] = {0.14, -0.1, -0.05, -0.02, 0.0, 0.02, 0.04, 0.07, 0.1, 0.12};

bool unlocked(Feature f, int level) {
  switch (f) {
    case Feature::Block: return level >= firstLevelOf(Taught::Block);
    case Feature::Lightning: return level >= firstLevelOf(Taught::Lightning);
    case Feature::Ice: return level >= firstLevelOf(Taught::Ice);
    case Feature::Hedgehog: return level >= firstLevelOf(Taught::Hedgehog);
    case Feature::ColourChanger: return level >= firstLevelOf(Taught::ColourChanger);
    case Feature::Pirate: return level >= firstLevelOf(Taught::Pirate);
    case Feature::AddShots: return level >= firstLevelOf(Taught::AddShots);
    case Feature::GameOver: return level >= firstLevelOf(Taught::GameOver);
    case Feature::RowChanger: return level >= firstLevelOf(Taught::RowChanger);
    default: return level >= 12;  // the helpers: from the first level after the tutorial's own
  }
}

Feature taughtFeature(Taught t) {
  switch (t) {
    case Taught::Block: return Feature::Block;
    case Taught::Lightning: return Feature::Lightning;
    case Taught::Ice: return Feature::Ice;
    case Taught::Hedgehog: return Feature::Hedgehog;
    case Taught::ColourChanger: return Feature::ColourChanger;
    case Taught::Pirate: return Feature::Pirate;
    case Taught::AddShots: return Feature::AddShots;
    case Taught::GameOver: return Feature::GameOver;
    case Taught::RowChanger: return Feature::RowChanger;
  }
  return Feature::Block;
}

// How many of a featured kind a level of this hardness carries.
int countFor(Feature f, double h, Rng& rng) {
  switch (f) {
    case Feature::Block: return 2 + 2 * rng.between(0, 1 + int(h * 3));
    case Feature::Ice: return 2 + 2 * rng.between(0, 1 + int(h * 2));
    case Feature::Hedgehog: return 2 + 2 * rng.between(0, int(h * 2));
    case Feature::ColourChanger: return 2 + 2 * rng.between(0, int(h * 2));
    case Feature::Pirate: return 1 + rng.between(0, int(h * 2));
    case Feature::AddShots: return 2;
    case Feature::GameOver: return 1 + int(h * 1.5);
    case Feature::RowChanger: return 1 + rng.between(0, 1);
    case Feature::Lightning:
    case Feature::Bomb:
    case Feature::Dragon: return 1 + rng.between(0, 1);
    case Feature::ColourBubble: return 1;
    case Feature::PassThrough:
    case Feature::Gold: return 2 + 2 * rng.between(0, 1);
  }
  return 1;
}

}  // namespace

int chosenVariant(int level) {
  // level, variant: levels whose first draw needed far more or fewer shots than their neighbours
  // on the curve (measured by the bot), redrawn until one fitted.
  struct Chosen {
    int level, variant;
  };
  static constexpr Chosen kChosen[] = {
#include "variants.inc"
      {0, 0}};
  for (const Chosen& c : kChosen)
    if (c.level == level) return c.variant;
  return 0;
}

LevelPlan planLevel(int level, std::uint64_t seed, int variant) {
  if (variant < 0) variant = chosenVariant(level);
  Rng rng(seed * 1000003ull + std::uint64_t(level) * 7919ull + std::uint64_t(variant) * 104729ull);
  LevelPlan p;
  p.level = level;
  p.variant = variant;
  const double global = std::clamp(double(level - kFirstDesignedLevel) / double(kLevelCount - kFirstDesignedLevel), 0.0, 1.0);
  const int place = level % 10;
  p.breather = place == 1;
  p.hardStretch = place == 8 || place == 9 || place == 0;
  const auto teaching = teachingOf(level);
  // A teaching level sits on the curve whatever its place in the stretch.
  const double local = teaching ? 0.0 : kStretch[place];
  p.hardness = std::clamp(0.1 + 0.8 * global + local, 0.0, 1.0);

  p.colours = std::clamp(3 + int(global * 4.99) - (p.breather ? 1 : 0) + (place == 0 && global > 0.1 ? 1 : 0), 3, 7);
  p.rows = std::clamp(7 + int(std::lround(p.hardness * 9)) + rng.between(-1, 1), 6, 17);
  p.pets = std::clamp(2 + int(p.hardness * 4.3 + rng.unit() * 0.8) - (p.breather ? 1 : 0), 1, 6);
  p.mix = 0.1 + 0.25 * p.hardness;
  // Outlines with a narrow neck drop whole parts at once: gentle levels only.
  constexpr int kBroad[] = {0, 1, 3, 4, 7, 8, 9, 10};
  p.shape = p.hardness < 0.3 && !teaching ? rng.below(kShapeCount) : kBroad[rng.below(8)];
  p.pattern = rng.below(6);
  p.theme = rng.below(5);

  if (teaching) {
    p.rows = std::max(p.rows, 9);  // its bottom rows lie under the guide's point
    // Its new kind helps or hinders a little; the board around it must still take some doing.
    p.pets = std::max(p.pets, 3);
    if (level >= 40) p.colours = std::max(p.colours, 4);
    p.features.push_back({taughtFeature(teaching->kind), 0});
  }
  // Now and then a level features one or two of the kinds taught so far, more often as the game goes on.
  const Feature pool[] = {Feature::Block,      Feature::Lightning, Feature::Ice,      Feature::Hedgehog,
                          Feature::ColourChanger, Feature::Pirate, Feature::AddShots, Feature::GameOver,
                          Feature::RowChanger, Feature::Bomb,      Feature::Dragon,   Feature::ColourBubble,
                          Feature::PassThrough, Feature::Gold};
  std::vector<Feature> open;
  for (Feature f : pool)
    if (unlocked(f, level) && !(teaching && f == taughtFeature(teaching->kind))) open.push_back(f);
  int extra = 0;
  if (!open.empty() && !teaching) {
    const double r = rng.unit();
    extra = r < 0.25 ? 0 : (r < 0.75 - 0.2 * global ? 1 : 2);
  }
  for (int i = 0; i < extra && !open.empty(); ++i) {
    const int k = rng.below(int(open.size()));
    p.features.push_back({open[k], 0});
    open.erase(open.begin() + k);
  }
  for (FeatureCount& f : p.features) f.count = countFor(f.feature, p.hardness, rng);
  return p;
}

}  // namespace levelgen
