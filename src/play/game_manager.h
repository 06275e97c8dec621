#pragma once
// The play layer of one level: its configuration, the board, the heads-up display, the tool bar and
// the play state. Every rule reaches it through GameManager::getInstance() while the level runs.
//
// The methods are spread over several files by topic:
//   game_manager.cpp          set-up, HUD, tool bar, listeners, continue handler, opening, cannon entry
//   game_manager_board.cpp    look-ups, the hit test, the probe, the snap and the scroll
//   game_manager_aim.cpp      touches, the aiming line and firing
//   game_manager_play.cpp     the flight step, the landing, the after-shot check, the won level
//   game_manager_clear.cpp    matching, clearing, falling, score, praise, coins, BubbleFixed
//   game_manager_colors.cpp   the colours in play and the colour of new cannon balls
//   game_manager_specials.cpp the special kinds: areas, colour bubble, rocket, neighbour tests
//   game_manager_rescue.cpp   the pets: cages, their flight to the counter, the goal bonus
//   game_manager_tools.cpp    the boosters' buttons and counters
//   game_manager_tutorial.cpp the guides and the reward notice that play opens (filled in later)
//   game_manager_hosts.cpp    what the cannon and the balls ask of the level (CannonHost, BubbleHost)
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/bubble_host.h"
#include "board/grid.h"
#include "engine/core/event.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/weak_ref.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/button.h"
#include "frame/tollgate_config.h"
#include "play/cannon_host.h"
#include "play/play_state.h"

namespace hexpop {

class Bubble;
class Cannon;
class GameLeaderLayer;
struct GuideSpec;

// True when the level's shots were raised by 5 (levels above 19); set by each level's set-up.
extern bool bBonusShots;

// The state is a private base rather than a member so that the rules, spread over the
// game_manager_*.cpp files, keep naming its fields directly while nothing outside can write them.
class GameManager : public hx::Layer, public CannonHost, public BubbleHost, private PlayState {
 public:
  using PlayState::kStateSetUp;
  using PlayState::kStateFlying;
  using PlayState::kStateWaiting;
  using PlayState::kStateWon;
  using PlayState::kStateLost;
  // How much faster a tap runs the celebration and the fly-out.
  static constexpr float kHurriedWin = 3.0f;

  // The level as it stands, for the screens, the dump, the bot and the tests.
  const PlayState& state() const { return *this; }

  // Builds the play layer of level; null when set-up fails.
  static hx::Ref<GameManager> create(int level);
  // The live play layer, or null outside a level.
  static GameManager* getInstance() { return _instance; }

  GameManager();
  ~GameManager() override;
  const char* kindName() const override { return "GameManager"; }

  // --- set-up (game_manager.cpp) ----------------------------------------------------------------
  bool init(int level);
  // The touch listener and the "goldNumChanged", "gameContinue", "leaderClose", "toolNumChanged"
  // listeners, all bound to this layer.
  void initEventListeners();
  // The "ready"/"go" opening; at its end the cannon comes in and play starts.
  void addReadyGo();
  // Creates the cannon, hands out the granted boosters after 0.8 s, publishes the stage.
  void addCannonAndPlay();
  // The star meter beside the shot counter (kept up to date ten times a second).
  void addStarMeter();
  // "gameContinue": code 1..4 says where the extra shots came from.
  void onGameContinue(int code);
  // Whether shots of that code may be granted now: 1 and 2 only while the continue offer is open in
  // state 4; 3 only in play (states 1 and 2); 4 in play and, while the offer is open, in state 4
  // (a video watched while the last shot flew). Never under the level-failed screen.
  bool acceptsContinue(int code) const;
  // Fills the board from the level's cell map (markers, cages, colours in play).
  void fillBoard();
  // The HUD and the tool bar.
  void initHud();
  void initToolBar();
  // Run when the opening ends: the level's start tutorial, which ends by setting gameState to 2
  // (game_manager_tutorial.cpp, like the other guides).
  void runStartTutorial();
  // The rescue tip of level 1 once one colour is left; radius is its hole (150 after a scroll).
  void openRescueLeader(int radius);
  // Run once the granted boosters are handed out: level 6's guide on the free booster button, or
  // the hand over it on levels 7 and 8 (nothing when no free booster is shown).
  void runRewardToolTutorial();
  // Shows a guide over the level (z-order 100) and remembers it in leaderLayer.
  GameLeaderLayer* openGuide(const GuideSpec& spec);
  // "leaderClose": forgets leaderLayer when the guide remembered there is the one that closed.
  void onLeaderClose();

  // --- named changes from outside the rules (the bot, the tests, the benchmarks) -------------------
  void setGameState(int state) { gameState = state; }
  void setShotsLeft(int shots) { bubbleNum = shots; }
  // The shots left as last told to the host ("reported" in the quit and fail reports).
  void setReportedShots(int shots) { lastBubbleNum = shots; }
  void setLevelNumber(int level) { tollgateConfig.level = level; }
  void setScore(int points) { score = points; }
  void setCombo(int streak) { combo = streak; }
  void setPetsFreed(int pets) { saveChongWuNum = pets; }
  void setContinuesTaken(int count) { continueNum = count; }
  void setExtraShots(int shots) { addedBubbleNum = shots; }
  void setToolUses(const std::array<int, 4>& uses) { toolUseNum = uses; }
  void setFired(bool fired) { bFired = fired; }
  void setLongAimLine(bool on) { bLong = on; }
  void setColoursInPlay(std::vector<int> kinds) { colorList = std::move(kinds); }
  // The ball in flight (a child of the board) and its unit direction in screen axes.
  void setFlyingBall(Bubble* ball) { flyBubble = ball; }
  void setFlightDirection(hx::Vec2 dir) { flyDir = dir; }
  // A pet's cage placed on the board by hand, counted among the level's cages.
  void addPetCage(hx::Sprite* cage) { chongWuSprites.emplace_back(cage); }

  int getGameState() const { return gameState; }
  bool getBLong() const { return bLong; }
  virtual bool getAddBubble() const { return addBubble; }
  virtual void setAddBubble(bool b) { addBubble = b; }
  virtual int getClearBubbleMaxIndex() const { return clearBubbleMaxIndex; }
  virtual void setClearBubbleMaxIndex(int i) { clearBubbleMaxIndex = i; }

  // --- the board (game_manager_board.cpp) --------------------------------------------------------
  // The ball in (row, column), or null.
  Bubble* getBubbleByIndex(int row, int column) const;
  // Forgets the cell's ball (the row's map stays); the ball itself is untouched.
  void delBubbleByIndex(int row, int column);
  // A screen point in bubbleBackground's space.
  hx::Vec2 convertToBubbleBackground(hx::Vec2 p) const;
  // Every occupied cell, rows then columns ascending, level 0.
  std::vector<RowCol> getCurBubbleRowCol() const;
  static bool isCollisionWithBorder(hx::Vec2 p) { return board::isCollisionWithBorder(p); }
  static bool isCollisionWithBubble(hx::Vec2 p1, double r1, hx::Vec2 p2, double r2) {
    return board::isCollisionWithBubble(p1, r1, p2, r2);
  }
  // The hit test at board point p: the ceiling or the first ball within the radius (last row first).
  // While a shot flies, pass-through and gold balls on the way are destroyed (unless skipPassThrough).
  bool isCollision(hx::Vec2 p, Bubble*& hit, bool skipPassThrough, bool inFlight);
  // The ball that a shot aimed from (343, 261) at the screen point target would hit first, or null.
  Bubble* getTouchBubble(hx::Vec2 target);
  // Snaps flyBubble into its cell and stores it in the board.
  void adjustBubblePosition();
  // Scrolls the board so its lowest row stays in view, then settles (opening, resume, rescue tip).
  void resetBubbleBackgroundPos();
  // The settle step after the scroll; tipRadius is the rescue tip's hole (150 moved, 135 not).
  void settleBoard(int tipRadius);
  // The board's lowest occupied row; 0 for an empty board.
  int lowestBubbleRow() const;

  // --- aiming and firing (game_manager_aim.cpp) -------------------------------------------------
  bool onTouchBegan(hx::Touch* touch, hx::Event* event);
  void onTouchMoved(hx::Touch* touch, hx::Event* event);
  void onTouchEnded(hx::Touch* touch, hx::Event* event);
  void onTouchCancelled(hx::Touch* touch, hx::Event* event);
  // Aims at the screen point p and shows the line; false when the aim is outside ±75°.
  bool viewAllAimPts(hx::Vec2 p);
  // Hides the cannon's aiming line.
  void clearAllAimPts();
  // Fires the ready ball along flyDir from the fire point (screen space).
  void fireBubble(hx::Vec2 firePoint);

  // --- the play loop (game_manager_play.cpp) -----------------------------------------------------
  // One flight step per frame while a ball flies: 30 units along flyDir, walls, hit test, landing.
  void update(float dt) override;
  // The landing of flyBubble, in the fixed order of rule calls.
  void landBubble();
  // The after-shot check, 0.3 s after each BubbleFixed: won, out of shots, or the next ball.
  void BGameSuccess(float dt);
  // The level-won bookkeeping: score, stars, unlock, level-complete screen, tutorial step.
  void addSuccessLayer(bool afterReward);
  // "reached/required" pets.
  std::string getLevelProgress() const;
  // The background shooting star and sparkles, every 5 s.
  void playStarEffect(float dt);
  // The tutorial guide that the first shot of level 1 opens (a later change fills it).
  void checkChangeBubbleLeader();
  // The reward notice of a won tutorial level; false when none is shown (a later change fills it).
  bool openRewardNotice(int toolKind, int count);

  // --- matching, clearing, falling (game_manager_clear.cpp) ---------------------------------------
  bool execClearBubble(Bubble* shot);
  std::vector<RowCol> findClearBubble(Bubble* ball);
  std::vector<RowCol> findSameBubble(Bubble* ball, int kind);
  void clearBubble(int row, int column, int& pirateCount, bool withIce);
  std::vector<RowCol> checkFallBubble();
  bool FallBubble(const std::vector<RowCol>& list);
  void clearFinish();
  void BubbleFixed();
  void addGetScoreEffect(int cleared, int fallen);
  void addComboEffect();
  void addBubbleShake();
  void getGold(hx::Vec2 p, int amount);
  void callbackGetGold(int amount);

  // --- colour supply (game_manager_colors.cpp) ---------------------------------------------------
  void addColor(int kind);
  void refreshAllColor();
  int getRandomInAllColor();
  void getCurColorInAllColor(int& kind);
  int getRandomInNearColor(bool first);

  // --- special kinds (game_manager_specials.cpp) and pets (game_manager_rescue.cpp) ---------------
  // wentOff, when given, collects the cells of every special that went off (the ball's and chained).
  bool findCollideClearBubble(Bubble* ball, std::vector<RowCol>& list,
                              std::set<std::pair<int, int>>* wentOff = nullptr);
  void GetBomClearBubble(int row, int column, int level, std::vector<RowCol>& list);
  void GetSkasaClearBubble(int row, int column, int level, std::vector<RowCol>& list);
  void GetLightingClearBubble(int row, int column, int level, std::vector<RowCol>& list);
  std::vector<RowCol> findMoreColorBubble(Bubble* ball);
  void rocketCollision(hx::Vec2 p);
  bool bTouchColor(int kind);
  bool bTouchColorRange(int low, int high, Bubble*& found);
  void OnTouchOver();
  // The pet cage within 0.1 units of the board point p; with remove, also taken off chongWuSprites.
  hx::Sprite* getChongWuByPos(hx::Vec2 p, bool remove);
  void chongWuFree(hx::Sprite* cage);
  void addSaveChongWu();

  // --- boosters (game_manager_tools.cpp) ---------------------------------------------------------
  void toolBtnCallback(hx::Node* sender, hx::Button::TouchEventType phase);
  void addOrShowRewardTool(int kind);
  void rewardToolBtnCallback(hx::Node* sender, hx::Button::TouchEventType phase);
  // Stock label k := the stock; the buy mark shows when it is 0 or less.
  void updateToolNum(int kind);
  // "item1=2;moves=5" of this level's uses and extra shots.
  std::string getUsedTools() const;
  void menuSetCallback(hx::Node* sender, hx::Button::TouchEventType phase);
  // The settings strip's confirmed leave: the quit report and the map with no level selected.
  static void leaveLevel();
  // The settings strip's confirmed leave claims the level's end; false when it has ended already.
  static bool claimLeave();
  // True while a booster may not touch the ready ball: outside state 2, while the cannon reloads
  // after a landing, or while the two balls swap.
  bool boosterBlocked() const;
  // The goal is reached: the settings strip and the buy-shots window have nothing left to do.
  void onGoalReached();
  // The booster guides of levels 4, 5 and 9 after a use of kind 0, 1 or 2 (game_manager_tutorial.cpp).
  void runToolTutorial(int kind);

  // --- what the cannon and the balls ask (game_manager_hosts.cpp) ---------------------------------
  int drawCannonColour(bool first) override;
  int colourStillInPlay(int kind) override;
  int playState() const override { return gameState; }
  bool reloading() const override { return addBubble; }
  void reloadDone() override { addBubble = false; }
  void openBuyShotsWindow() override;
  void requestShotsVideo() override;
  void flyOutEnded() override;
  bool longAimLine() const override { return bLong; }
  hx::Vec2 toBoard(hx::Vec2 screen) const override { return convertToBubbleBackground(screen); }
  hx::Vec2 toScreen(hx::Vec2 boardPoint) const override;
  bool shotStopsAt(hx::Vec2 boardPoint) override;
  hx::Vec2 landingSpot(hx::Vec2 boardPoint) override;
  hx::Node* effectLayer() override { return this; }
  hx::Node* overlayLayer() override;
  void freePetAt(hx::Vec2 boardPoint) override;
  void removalWaveBurst(int wave) override;

 private:
  static GameManager* _instance;
};

}  // namespace hexpop
