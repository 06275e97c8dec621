#include "level_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "painter.h"
#include "rng.h"
#include "shapes.h"
#include "teaching.h"

namespace levelgen {

namespace {

constexpr Feature kAllFeatures[kFeatureCount] = {
    Feature::Block,      Feature::Lightning, Feature::Ice,          Feature::Hedgehog,    Feature::ColourChanger,
    Feature::Pirate,     Feature::AddShots,  Feature::GameOver,     Feature::RowChanger,  Feature::Bomb,
    Feature::Dragon,     Feature::ColourBubble, Feature::PassThrough, Feature::Gold};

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

// The level that teaches a kind, or 0 for the helpers nobody explains (from level 12 on).
int lessonOf(Feature f) {
  for (const Teaching& t : kTeachings)
    if (taughtFeature(t.kind) == f) return t.level;
  return 0;
}

bool unlocked(Feature f, int level) {
  const int lesson = lessonOf(f);
  return lesson ? level >= lesson : level >= 12;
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

// The set pieces, in the order they take turns: one mechanic carries the level.
struct SetPiece {
  const char* name;
  Feature feature;
  Arrangement arrangement;
  int count;
};
constexpr SetPiece kSetPieces[] = {
    {"dragon column", Feature::Dragon, Arrangement::Column, 6},
    {"bomb field", Feature::Bomb, Arrangement::Scattered, 6},
    {"lightning row", Feature::Lightning, Arrangement::Row, 4},
    {"ice walls", Feature::Ice, Arrangement::Walls, 10},
    {"changers", Feature::ColourChanger, Arrangement::Scattered, 8},
    {"pirate hunt", Feature::Pirate, Arrangement::Scattered, 4},
    {"hedgehog garden", Feature::Hedgehog, Arrangement::Scattered, 6},
    {"block maze", Feature::Block, Arrangement::Walls, 8},
    {"gold rush", Feature::Gold, Arrangement::Scattered, 8},
    {"row changers", Feature::RowChanger, Arrangement::Row, 3},
};
constexpr int kSetPieceCount = int(sizeof kSetPieces / sizeof kSetPieces[0]);

// Milestones wear outlines of their own (the finale the crown); shapes.h lists them.
constexpr int kMilestoneShapes[8] = {3, 12, 14, 15, 13, 3, 14, 12};

// The hard levels: every 12 or 13 levels from 34 on, moved off the breathers, the ends of a ten and
// the lessons.
bool isHard(int level) {
  for (int k = 0;; ++k) {
    int at = 34 + int(std::floor(k * 12.5));
    if (at > kLevelCount) return false;
    if (at % 10 == 0) --at;
    else if (at % 10 == 1 || teachingOf(at)) ++at;
    if (at == level) return true;
  }
}

Slot slotOf(int level) {
  if (teachingOf(level) || level % 10 == 1) return Slot::Breather;
  if (level % 10 == 0) return Slot::EndOfTen;
  return isHard(level) ? Slot::Hard : Slot::Normal;
}

// The careful player's first-try win rate by slot; the first twenty designed levels step down from
// the tutorial's easy ones.
double targetFor(int level, Slot slot) {
  switch (slot) {
    case Slot::Breather: return level <= 20 ? 0.95 : 0.9;
    case Slot::Normal: return level <= 20 ? 0.85 : (level <= 30 ? 0.78 : 0.7);
    case Slot::EndOfTen: return level <= 20 ? 0.7 : (level <= 30 ? 0.55 : 0.47);
    case Slot::Hard: return 0.25;
  }
  return 0.7;
}

// Shapes a board may take: outlines with a narrow neck drop whole parts at once, so only gentle
// levels get them.
std::vector<int> shapesFor(double hardness, bool teaching) {
  if (hardness < 0.3 && !teaching) {
    std::vector<int> all(kShapeCount);
    for (int i = 0; i < kShapeCount; ++i) all[size_t(i)] = i;
    return all;
  }
  return {0, 1, 3, 4, 7, 8, 9, 10, 12, 13, 14, 15};
}

bool hasFeature(const LevelPlan& p, Feature f) {
  return std::any_of(p.features.begin(), p.features.end(), [f](const FeatureCount& c) { return c.feature == f; });
}
bool scheduledFeature(const LevelPlan& p, Feature f) {
  return std::any_of(p.features.begin(), p.features.end(),
                     [f](const FeatureCount& c) { return c.feature == f && c.scheduled; });
}

// One level's plan given the plans of the levels before it (11 .. level − 1).
LevelPlan draw(int level, std::uint64_t seed, int variant, const std::vector<LevelPlan>& before) {
  Rng rng(seed * 1000003ull + std::uint64_t(level) * 7919ull + std::uint64_t(variant) * 104729ull);
  // The outline is drawn apart from the variant, so trying another draw keeps the level's look.
  Rng shapeRng(seed * 6364136223846793005ull + std::uint64_t(level) * 1442695040888963407ull);
  LevelPlan p;
  p.level = level;
  p.variant = variant;
  const double global =
      std::clamp(double(level - kFirstDesignedLevel) / double(kLevelCount - kFirstDesignedLevel), 0.0, 1.0);
  const auto teaching = teachingOf(level);
  p.teaching = teaching.has_value();
  p.milestone = level % 50 == 0;
  p.slot = slotOf(level);
  p.target = targetFor(level, p.slot);
  double bump = 0;
  switch (p.slot) {
    case Slot::Breather: bump = p.teaching ? 0.0 : -0.1; break;
    case Slot::Normal: bump = 0; break;
    case Slot::EndOfTen: bump = 0.08; break;
    case Slot::Hard: bump = 0.12; break;
  }
  p.hardness = std::clamp(0.1 + 0.8 * global + bump, 0.0, 1.0);

  // Six colours at most; a seventh only on the hard levels.
  const int most = p.slot == Slot::Hard ? 7 : 6;
  p.colours = std::clamp(3 + int(global * 3.99 + 0.5) - (p.slot == Slot::Breather ? 1 : 0) + (p.slot == Slot::Hard ? 1 : 0), 3,
                         most);
  p.rows = std::clamp(7 + int(std::lround(p.hardness * 9)) + rng.between(-1, 1), 6, 17);
  p.pets = std::clamp(2 + int(p.hardness * 4.3 + rng.unit() * 0.8) - (p.slot == Slot::Breather ? 1 : 0), 1, 6);
  // Groups stay big enough to read late in the game: the shots, not a noisy board, make it hard.
  p.mix = 0.1 + 0.12 * p.hardness;
  p.maxGroup = int(std::lround(9 - 3 * p.hardness));
  p.pattern = rng.below(6);
  p.theme = rng.below(5);

  // The outline: none more than three times in any twenty levels.
  {
    std::map<int, int> recent;
    for (const LevelPlan& b : before)
      if (b.level > level - 20) ++recent[b.shape];
    std::vector<int> options;
    for (int s : shapesFor(p.hardness, p.teaching))
      if (recent[s] < 3) options.push_back(s);
    p.shape = options.empty() ? 0 : options[size_t(shapeRng.below(int(options.size())))];
    if (p.milestone) p.shape = kMilestoneShapes[(level / 50 - 1) % 8];
  }

  if (teaching) {
    p.rows = std::max(p.rows, 9);  // its bottom rows lie under the guide's point
    if (!pointOnCell(teaching->x, teaching->y, p.rows - 1)) ++p.rows;
    // Its new kind helps or hinders a little; the board around it must still take some doing.
    p.pets = std::max(p.pets, 3);
    if (level >= 40) p.colours = std::max(p.colours, 4);
    p.features.push_back({taughtFeature(teaching->kind), 0});
    for (FeatureCount& f : p.features) f.count = countFor(f.feature, p.hardness, rng);
    return p;
  }

  if (level == kLevelCount) {
    // The finale: every kind, on the crown, the biggest board.
    p.rows = 17;
    p.pets = 6;
    p.colours = 6;
    for (Feature f : kAllFeatures) p.features.push_back({f, f == Feature::GameOver || f == Feature::ColourBubble ? 1 : 2});
    return p;
  }

  // The set piece of a ten: the mechanic used longest ago among those taught by now.
  if (level % 10 == 5) {
    int best = -1, bestLast = 1 << 20;
    for (int i = 0; i < kSetPieceCount; ++i) {
      if (!unlocked(kSetPieces[i].feature, level)) continue;
      int last = -1;
      for (const LevelPlan& b : before)
        if (b.setPiece == i) last = b.level;
      if (last < bestLast) best = i, bestLast = last;
    }
    if (best >= 0) {
      p.setPiece = best;
      const SetPiece& s = kSetPieces[best];
      const int more = s.feature == Feature::Pirate ? 0 : 2 * int(p.hardness * 2);
      p.features.push_back({s.feature, s.count + more, s.arrangement});
    }
  }

  // The ends of a ten and the hard levels guard their pets with hedgehogs, and from level 100 on hard
  // levels keep a pair of game-over balls a little way from them. A perfect aim is not hindered; a
  // human's misses cost shots or the level, and so a careful player plays around them.
  if ((p.slot == Slot::Hard || p.slot == Slot::EndOfTen) && level != kLevelCount) {
    if (unlocked(Feature::Hedgehog, level) && !hasFeature(p, Feature::Hedgehog))
      p.features.push_back({Feature::Hedgehog, p.slot == Slot::Hard ? 4 : 2, Arrangement::Guard});
    if (p.slot == Slot::Hard && level >= 100 && variant % 2 == 1 && !hasFeature(p, Feature::GameOver))
      p.features.push_back({Feature::GameOver, 2, Arrangement::Guard, false});
  }

  // Kinds that are due: each taught kind returns two levels after its lesson (unless the next level
  // had it) and then at least every eight levels. The two most overdue come now, the rest next.
  std::vector<std::pair<int, Feature>> due;  // (levels since last seen, kind)
  for (const Teaching& t : kTeachings) {
    const Feature f = taughtFeature(t.kind);
    if (level <= t.level || scheduledFeature(p, f)) continue;
    int last = t.level;
    for (const LevelPlan& b : before)
      if (b.level > t.level && scheduledFeature(b, f)) last = b.level;
    if ((last == t.level && level >= t.level + 2) || level - last >= 8) due.push_back({level - last, f});
  }
  std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.first > b.first; });
  const bool carried = std::any_of(p.features.begin(), p.features.end(), [](const FeatureCount& f) { return f.scheduled; });
  const size_t room = carried ? 1 : 2;
  for (size_t i = 0; i < due.size() && i < room; ++i) p.features.push_back({due[i].second, 0});

  // Then now and then one more of the kinds met so far, more often as the game goes on; milestones
  // carry three kinds at least.
  std::vector<Feature> open;
  for (Feature f : kAllFeatures)
    if (unlocked(f, level) && !hasFeature(p, f)) open.push_back(f);
  int extra = rng.unit() < 0.35 - 0.2 * global ? 0 : 1;
  extra = std::min(extra, 3 - int(p.features.size()));
  if (p.milestone) extra = std::max(extra, 4 - int(p.features.size()));
  for (int i = 0; i < extra && !open.empty(); ++i) {
    const int k = rng.below(int(open.size()));
    p.features.push_back({open[size_t(k)], 0, Arrangement::Scattered, false});
    open.erase(open.begin() + k);
  }
  for (FeatureCount& f : p.features)
    if (f.count == 0) f.count = countFor(f.feature, p.hardness, rng) + (p.milestone ? 2 : 0);
  return p;
}

// Every designed level's plan with its chosen draw, made once per seed.
const std::vector<LevelPlan>& chosenPlans(std::uint64_t seed) {
  static std::map<std::uint64_t, std::vector<LevelPlan>> cache;
  auto it = cache.find(seed);
  if (it != cache.end()) return it->second;
  std::vector<LevelPlan> plans;
  for (int level = kFirstDesignedLevel; level <= kLevelCount; ++level)
    plans.push_back(draw(level, seed, chosenVariant(level), plans));
  return cache.emplace(seed, std::move(plans)).first->second;
}

}  // namespace

const char* slotName(Slot slot) {
  switch (slot) {
    case Slot::Breather: return "breather";
    case Slot::Normal: return "normal";
    case Slot::EndOfTen: return "end of ten";
    case Slot::Hard: return "hard";
  }
  return "?";
}

const char* featureName(Feature f) {
  switch (f) {
    case Feature::Block: return "block";
    case Feature::Lightning: return "lightning";
    case Feature::Ice: return "ice";
    case Feature::Hedgehog: return "hedgehog";
    case Feature::ColourChanger: return "changer";
    case Feature::Pirate: return "pirate";
    case Feature::AddShots: return "add-shots";
    case Feature::GameOver: return "game-over";
    case Feature::RowChanger: return "row-changer";
    case Feature::Bomb: return "bomb";
    case Feature::Dragon: return "dragon";
    case Feature::ColourBubble: return "colour-bubble";
    case Feature::PassThrough: return "pass";
    case Feature::Gold: return "gold";
  }
  return "?";
}

const char* setPieceName(int index) { return index >= 0 && index < kSetPieceCount ? kSetPieces[index].name : "-"; }

int chosenVariant(int level) {
  // level, variant: levels whose first draw did not fit their slot (the perfect player needed
  // nearly as many shots as the careful one on a hard level), redrawn until one fitted.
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
  const std::vector<LevelPlan>& plans = chosenPlans(seed);
  const size_t at = size_t(level - kFirstDesignedLevel);
  if (variant < 0 || variant == chosenVariant(level)) return plans.at(at);
  return draw(level, seed, variant, std::vector<LevelPlan>(plans.begin(), plans.begin() + long(at)));
}

}  // namespace levelgen
