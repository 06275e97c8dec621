#pragma once
// What one level's play layer knows as it stands: the shots, the score, the board, the flight, the
// heads-up display's nodes. GameManager owns it and hands it out read-only (GameManager::state());
// the rules change it inside GameManager, everything else through GameManager's named operations.
#include <array>
#include <map>
#include <vector>

#include "board/grid.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/weak_ref.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/button.h"
#include "frame/tollgate_config.h"

namespace hexpop {

class Bubble;
class Cannon;

// The board: row → column → ball. Both keys ascend; a row's inner map stays once made, possibly
// empty. The balls are owned by bubbleBackground (the scene graph), not by the map.
using BubbleMap = std::map<int, std::map<int, Bubble*>>;

struct PlayState {
  // Play states.
  static constexpr int kStateSetUp = 0;
  static constexpr int kStateFlying = 1;
  static constexpr int kStateWaiting = 2;
  static constexpr int kStateWon = 3;
  static constexpr int kStateLost = 4;

  int gameState = kStateSetUp;
  STollgateConfig tollgateConfig;
  int bubbleNum = 0;          // shots left
  int lastBubbleNum = 0;      // shots left as last reported to the host
  int score = 0;
  int saveChongWuNum = 0;     // pets freed
  int continueNum = 0;        // continues taken
  std::array<int, 4> toolUseNum{};  // uses of each tool kind
  int addedBubbleNum = 0;     // extra shots from continues
  bool bFired = false;        // at least one shot fired
  bool bLong = false;         // the long aiming line is on
  bool bGoalReached = false;  // the goal bonus has been given
  bool addBubble = false;     // a landing is fixed and the cannon has not reloaded yet
  int clearBubbleMaxIndex = -1;
  int combo = 0;

  BubbleMap bubbleMap;
  std::vector<int> colorList;  // plain colours on the board, in order of first appearance
  hx::Sprite* bubbleBackground = nullptr;  // carries every board ball; moving it scrolls the board
  int boardTop = 0;            // ceiling reference in bubbleBackground's space
  int scrollRow = 0;           // rows the board is scrolled up
  bool bNeedCheckFall = false; // a gold ball was destroyed in flight: the landing checks falls

  Cannon* cannon = nullptr;
  Bubble* flyBubble = nullptr;  // the ball in flight, a child of bubbleBackground
  hx::Vec2 flyDir;              // unit aim and flight direction, screen axes; (0, 0) when none
  hx::Vec2 aimDir;              // unit direction from the cannon's first ready position to the aim
  hx::Vec2 lastTouchPos;        // the last touch point that moved the aim

  int rocketStopRow = -1;
  int rocketRow = -1;
  int rocketBurnNum = 0;

  hx::Label* goalLabel = nullptr;
  hx::Label* scoreLabel = nullptr;
  hx::Label* goldLabel = nullptr;
  hx::Sprite* saveIcon = nullptr;
  hx::Sprite* goldIcon = nullptr;
  hx::Button* setBtn = nullptr;
  hx::Button* rewardToolBtn = nullptr;
  std::array<hx::Ref<hx::Label>, 4> toolNumLabels;
  std::array<hx::Ref<hx::Sprite>, 4> toolShopMarks;
  std::vector<hx::Ref<hx::Sprite>> chongWuSprites;  // the pets' cages on the board
  std::vector<hx::Ref<Bubble>> changeBubbles;       // the colour changers of the board fill
  hx::WeakRef<hx::Node> leaderLayer;  // the tutorial guide now shown (a GameLeaderLayer), if any
  hx::WeakRef<hx::Node> rewardLayer;  // the reward notice (a GameRewardLayer), if shown
  hx::WeakRef<hx::Node> hand;  // the pointing hand (a ChangeHand), if shown
  hx::Sprite* liuxing = nullptr;
  hx::Sprite* starEff1 = nullptr;
  hx::Sprite* starEff2 = nullptr;

};

}  // namespace hexpop
