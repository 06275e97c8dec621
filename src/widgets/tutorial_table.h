#pragma once
// Which tutorial guide a level shows, and where: the start-of-level rows tried when the opening
// ends, the guides of the granted boosters, the booster guides of levels 4, 5 and 9, and the two
// tips of level 1. Plain look-ups over the profile's numbers; positions come from the screen
// anchors, so they follow the screen the level is shown on. The play layer opens what they give.
#include <array>
#include <optional>
#include <string>

#include "engine/core/geometry.h"

namespace hexpop {

// One guide: its text (by key; empty for none), its hole, its text box and what goes with it.
struct GuideSpec {
  std::string textKey;
  double radius = 0;
  hx::Vec2 hole;
  hx::Vec2 textPos;
  std::string picture;  // a ball picture shown in the guide next to the text, if any
  hx::Vec2 picturePos;
  float pictureScale = 1;
  bool handLeft = false;
  // The guide asks for a drag: the touch that closes it goes on as that drag (it aims and fires).
  bool closingTouchPlays = false;
};

// What the start-of-level rows look at.
struct TutorialStart {
  int step = 0;                 // the tutorial step
  int level = 0;
  std::array<int, 4> stock{};   // the stock of each tool kind
  int bestScore = 0;            // the level's best score so far
  bool rewardBoxDone = false;   // the reward-box guide was done
};

class TutorialTable {
 public:
  static constexpr int kRewardBoxLevel = 6;

  // The guide that the opening's end shows, or none. The rows of the granted boosters (level 6's
  // reward-box guide, the hand of levels 7 and 8) are not among them: the free booster button they
  // point at appears only when the granted boosters are handed out (rewardToolGuide, rewardToolHand).
  static std::optional<GuideSpec> startGuide(const TutorialStart& s);
  // Level 6 until its reward-box guide is done: the guide on the free booster button.
  static std::optional<GuideSpec> rewardToolGuide(const TutorialStart& s);
  // Levels 7 and 8 before they were ever won: the hand's point over the free booster button.
  static std::optional<hx::Vec2> rewardToolHand(const TutorialStart& s);
  // After a use from stock of kind 0, 1 or 2 on levels 4, 5 and 9 before any points are scored.
  static std::optional<GuideSpec> toolGuide(int kind, int step, int level, int score);
  // Level 1 after its first shot: how to swap the two balls.
  static GuideSpec changeBubbleGuide();
  // Level 1 with one colour left: free the pet; radius 150 after a scroll, 135 without.
  static GuideSpec rescueGuide(int radius);
  // The map's first guide: a hole on level 1's node (a scene point), no text.
  static GuideSpec mapGuide(hx::Vec2 node);
};

}  // namespace hexpop
