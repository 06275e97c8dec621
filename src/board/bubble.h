#pragma once
// One ball of the game: a board cell's occupant, the cannon's balls, the ball in flight and the balls
// of the end-of-level fly-out. It knows its cell, its marker flags and its own animations (the
// delayed removal with points and burst, the stab, the fall); the rules decide when they run.
#include <string>

#include "engine/core/ref.h"
#include "engine/gfx/sprite.h"

namespace hexpop {

// The kind of a ball. Level files store these values (plus hundreds for markers); 18 and 19 are
// unused and have no picture.
enum BUBBLE_COLOR : int {
  BC_YELLOW = 0,
  BC_CYAN = 1,
  BC_PURPLE = 2,
  BC_RED = 3,
  BC_GREEN = 4,
  BC_MAGENTA = 5,
  BC_ORANGE = 6,
  BC_BLOCK = 7,        // only special effects, colour-bubble groups or a fall remove it
  BC_PASS = 8,         // a flying shot passes through and destroys it
  BC_GOLD = 9,         // like BC_PASS, and pays gold
  BC_BOMB = 10,
  BC_MORE_COLOR = 11,  // colour bubble: matches any colour
  BC_ROCKET = 12,
  BC_SKASA = 13,       // water dragon
  BC_LIGHTING = 14,
  BC_ICE = 15,
  BC_HEDGEHOG = 16,
  BC_OVER = 17,        // game-over ball
  BC_ROW_0 = 20,       // row changers: the row turns to colour (kind - BC_ROW_0)
  BC_ROW_1 = 21,
  BC_ROW_2 = 22,
  BC_ROW_3 = 23,
  BC_ROW_4 = 24,
  BC_ROW_5 = 25,
  BC_NONE = 26,        // a ball whose kind is not set yet; never matched
};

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

  // Schedules onRemove once, getRemoveTime(removeIndex) seconds from now.
  void removeBubbleAction();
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
  BUBBLE_COLOR bubbleColor = BC_NONE;
};

}  // namespace hexpop
