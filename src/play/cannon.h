#pragma once
// The cannon at the bottom of the play screen: the ready ball in its mouth and the waiting ball
// beside it, the shots-left counter, the swap, the two buttons for more shots, the bear and the
// cookies characters, the aiming line, and the end-of-level celebration in which the shots left fly
// off for bonus points. It reaches the play layer only through CannonHost (board/cannon_host.h).
#include <string>
#include <vector>

#include "board/bubble.h"
#include "engine/core/event.h"
#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/button.h"

namespace hx {
class ArmatureDisplay;
}

namespace hexpop {

class Cannon : public hx::Node {
 public:
  static constexpr int kBuyBtnTag = 80;    // 10 more shots for gold
  static constexpr int kVideoBtnTag = 81;  // 5 more shots for a rewarded video
  static constexpr int kAimDots = 80;
  static constexpr int kShotsForButtons = 10;  // the buttons come in at this many shots or fewer
  // Where the waiting ball sits, in the cannon's space.
  static constexpr float kWaitX = 170, kWaitY = 25;
  // The play states the cannon acts on (CannonHost::playState).
  static constexpr int kShotInFlight = 1;
  static constexpr int kWaitingForShot = 2;

  // Null when set-up fails (the cannon picture is missing).
  static hx::Ref<Cannon> create();
  Cannon();
  ~Cannon() override;
  const char* kindName() const override { return "Cannon"; }

  // Characters, cannon, both balls, counter, buttons, the flying add icon and the touch listener.
  bool init();

  // --- the balls -----------------------------------------------------------------------------------
  // The kind that will be fired: during a swap already the incoming one.
  BUBBLE_COLOR getReadyBubbleColor() const;
  // Screen position of the ready ball, or of its first place when useSaved.
  hx::Vec2 getReadyBubblePosition(bool useSaved) const;
  // Screen position of the top centre of the cannon picture.
  hx::Vec2 getCannonMaxHeightPt() const;
  // A booster takes over the ready ball; a bomb is drawn larger.
  void changeReadyBubbleColor(int kind);
  // The fired ball leaves the mouth; the object stays, hidden, until the next one is loaded.
  void HideReadyBubble();
  // Swaps the kinds of the two balls with a hop and a shrink (0.3 s).
  void changeBubble();
  // The cookies character's swap animation, back to its idle loop when done.
  void playChangeBubble();
  // After a shot: the waiting ball hops into the mouth (re-chosen when its colour left the board),
  // and with createNext a new waiting ball is made.
  void changeWaitToReady(bool createNext);

  // --- shots left and the buttons ------------------------------------------------------------------
  // Shows n; at kShotsForButtons or fewer the buy button (and, when a video is ready, the video
  // button) slides in.
  void setbubbleNum(int n);
  // The number the counter shows now.
  int getBubbleCount() const;
  // Full opacity and taps when active; dimmed and deaf while a valid aim is shown.
  void changeBtnView(bool active);
  void menuCallback(hx::Node* sender, hx::Button::TouchEventType phase);
  // One pass of the video button's attention wobble; it goes again while the button shows.
  void playAddBubbleEffect();
  // "+added" flies from the screen centre to the cannon; then the counter pulses and shows total.
  void playAddBubbleEffect(int total, int added);
  // Refills the cannon after shots were added (continue, purchase, add-shots ball).
  void addBubbleContinue(int total, bool withEffect, int added);

  // --- the won level -------------------------------------------------------------------------------
  // The celebration animation and confetti; when it ends the shots left fly off.
  void playSuccessEffect();
  // Every shot left flies off as a ball worth 50 points; the last landing ends the level.
  void waitBubbleFly();
  void BubbleFly(Bubble* ball, float delay);

  // --- touches and the aiming line -----------------------------------------------------------------
  bool onTouchBegan(hx::Touch* touch, hx::Event* event);
  void onTouchMoved(hx::Touch* touch, hx::Event* event);
  void onTouchEnded(hx::Touch* touch, hx::Event* event);
  // The strip right of the cannon where the waiting ball sits (a tap there swaps).
  bool bPointInCannon(hx::Vec2 p) const;
  // The cannon body (a touch there aims whatever its height).
  bool getTouchCannonState(hx::Vec2 p) const;
  bool getBTouchCannon() const { return bTouchCannon; }
  bool getBTouchChange() const { return bTouchChange; }
  // Turns the aiming line to d (screen axes) and keeps d as the aim the line is traced along; (0, 0)
  // straightens it.
  void rotateCannon(hx::Vec2 d);
  // Builds the line's 80 dots, hidden; once per level, at the end of the opening.
  void initMiaozhunxian();
  // Lays the line out along the flight the aim gives, turning where the ball turns and ending on the
  // cell it will land in (see board::layAimLine); or hides it.
  void viewAllAimPts(bool show);
  // The 0.04 s timer: after a short still moment the dots start to flow.
  void playAllAimPtsMove(float dt);
  // Sends one dot along the line at 100 units per second, and round again.
  void moveAimPt(hx::Sprite* dot);
  // True when a shot at the screen point p would stop there (a ball or the ceiling); the point then
  // becomes the line's end.
  bool bTouchBGBubble(hx::Vec2 p);

  // The aim angle of d in degrees from straight up, positive to the right; 0 for (0, 0).
  static float aimAngle(hx::Vec2 d);

  // --- state -----------------------------------------------------------------------------------------
  // Public so that the play layer, the dump and the tests read the cannon as it stands. Every node
  // here is owned by the scene graph except the retained aiming dots.
  hx::Sprite* cannonSprite = nullptr;
  Bubble* readyBubble = nullptr;  // child of cannonSprite
  hx::Vec2 readyBubblePos;        // readyBubble's first place, in cannonSprite's space
  Bubble* waitBubble = nullptr;   // child of the cannon, or null
  bool bChanging = false;
  hx::Label* bubbleNumLabel = nullptr;
  hx::Button* changeBtn = nullptr;
  hx::Button* buyBtn = nullptr;
  hx::Button* videoBtn = nullptr;
  bool bBtnEnable = true;
  bool bVideoBtnShaking = false;
  hx::Sprite* addIcon = nullptr;  // child of the scene layer
  hx::ArmatureDisplay* bear = nullptr;
  hx::ArmatureDisplay* cookies = nullptr;
  hx::ArmatureDisplay* grandFinale = nullptr;
  bool bTouchCannon = false;
  bool bTouchChange = false;

  hx::Node* aimNode = nullptr;  // child of cannonSprite; its rotation is the aim
  std::vector<hx::Ref<hx::Sprite>> aimPts;
  std::vector<hx::Vec2> aimPath;  // wall turns, then the end point, in aimNode's space
  hx::Vec2 aimDirection;          // the unit aim last given to rotateCannon; (0, 0) straight
  bool bAimShow = false;
  bool bAimMove = false;
  int aimMoveWait = 5;
  int aimMoveWaitReset = 5;

 private:
  // The scale a cannon ball of this kind is drawn at (a bomb's art needs more room).
  static float cannonScale(int kind);
  // A fresh waiting ball on the cannon at its place; null when it cannot be made.
  Bubble* makeWaitBubble(int z);
  // The "bubbleTip" text that comes in with the buy button, naming the shots left.
  void showBubbleTip(int shots);
  void addConfetti();
  void onGrandFinaleComplete();
  // The play layer's level-won bookkeeping, once the fly-out is over.
  void finishFlyOut();
  // The kind of a new cannon ball from the play layer; yellow without one.
  static int drawColour(bool first);
  // The buy and video buttons act only while play can go on (a ball in flight or waiting for a shot).
  bool shotsMayBeAdded() const;

  int cookiesCompleteListener_ = 0;
  bool flyOutFinished_ = false;
  // Counts setbubbleNum calls: a count set while the add icon flies is newer than the one it brings.
  unsigned countSets_ = 0;
};

}  // namespace hexpop
