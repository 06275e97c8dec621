#pragma once
// One ball of the game: a board cell's occupant, the cannon's balls, the ball in flight and the balls
// of the end-of-level fly-out. It knows its cell, its marker flags and its own animations (the
// delayed removal with points and burst, the stab, the fall); the rules decide when they run.
#include <string>

#include "engine/core/ref.h"
#include "engine/gfx/sprite.h"
#include "frame/bubble_color.h"

namespace hexpop {

// The scale a ball picture (58 px) is drawn at so that it fills a 70-unit cell.
constexpr float kBubbleCreateScale = 35.0f / 29.0f;

// The delay of removal wave i in seconds: 0, 0.18, 0.33, 0.45, 0.55, then 0.08 more per wave.
float getRemoveTime(int i);

class Bubble : public hx::Sprite {
 public:
  // A new ball showing the picture of kind, at the board scale; null (logged) when the kind has no
  // picture (18, 19, outside 0..25) or the picture cannot be loaded.
  static hx::Ref<Bubble> createBubble(int kind);
  // One of the colours 0..3, drawn with the system-style rand().
  static hx::Ref<Bubble> randomBubble();

  Bubble() = default;
  ~Bubble() override = default;
  const char* kindName() const override { return "Bubble"; }

  // Resets every field to a new ball's value; true.
  bool init();

  virtual bool getBChongwu() const { return bChongwu; }
  virtual void setBChongwu(bool b) { bChongwu = b; }
  virtual bool getBChange() const { return bChange; }
  virtual void setBChange(bool b) { bChange = b; }
  virtual bool getBHaiDao() const { return bHaiDao; }
  virtual void setBHaiDao(bool b) { bHaiDao = b; }
  virtual bool getBAdd() const { return bAdd; }
  virtual void setBAdd(bool b) { bAdd = b; }

  // Re-colours the ball. The scale first follows the kind being replaced (the special kinds' art
  // sits differently in its cell); the picture comes through the texture cache. A kind without a
  // picture leaves the ball untextured but still takes the kind.
  void setBubbleColor(BUBBLE_COLOR kind);
  BUBBLE_COLOR getBubbleColor() const { return bubbleColor; }

  void setRowIndex(int r) { rowIndex = r; }
  int getRowIndex() const { return rowIndex; }
  void setColumnIndex(int c) { columnIndex = c; }
  int getColumnIndex() const { return columnIndex; }
  void setScore(int s) { score = s; }
  int getScore() const { return score; }
  // The wave only grows: a ball reached again by a later, nearer ring keeps its later wave.
  void setRemoveIndex(int i) {
    if (i > removeIndex) removeIndex = i;
  }
  int getRemoveIndex() const { return removeIndex; }
  // Back to wave 0, for a ball whose group turned out too small to clear.
  void resetRemoveIndex() { removeIndex = 0; }

  // Schedules onRemove once, getRemoveTime(removeIndex) seconds from now.
  void removeBubbleAction();
  // Cleared and waiting for its wave to burst.
  bool removalPending() const { return isScheduled("onRemove"); }
  // The removal: frees the pet, closes the clear when this is the highest wave, plays the sound,
  // then shows the points and leaves (callbackRemoveBubble).
  void onRemove(float dt);
  // With a score: burst and a rising "+score" label on the parent. Then the ball leaves its parent.
  void callbackRemoveBubble();
  // Hides the ball; kinds up to BC_PASS burst in their own particles on the parent.
  void addBaoPuoLiZi();
  // A shot destroyed by a hedgehog: burst, sound, and gone 0.2 s later without points.
  void stabClear();
  // The fall off the board: frees the pet, then a hop to the side that ends at world height 400,
  // where the points show.
  void downBubbleAction();

 private:
  // Frees the pet this ball holds, if any (the cage at the ball's position).
  void freePet();

  bool bChongwu = false;
  bool bChange = false;
  bool bHaiDao = false;
  bool bAdd = false;
  int rowIndex = -1;
  int columnIndex = -1;
  int score = 0;
  int removeIndex = 0;
  bool fell_ = false;  // it left the board falling: its points show at the fall floor
  BUBBLE_COLOR bubbleColor = BC_NONE;
};

}  // namespace hexpop
