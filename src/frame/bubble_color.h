#pragma once
// The one spelling of a ball's kind, shared by the balls, the board rules and the play layer. Kept
// apart from the ball sprite so that the plain rules can name kinds without the engine's nodes.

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

// Plain colours match each other; every kind above them is special.
constexpr bool isPlainColour(int kind) { return kind >= BC_YELLOW && kind <= BC_ORANGE; }

}  // namespace hexpop
