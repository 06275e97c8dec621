/*
 * Maps the two counts of a landing to its praise, testing the largest clear first.
 */
#include "board/clear_rules.h"

namespace hexpop::board {

Praise praiseFor(int cleared, int fallen) {
  Praise p;
  if (cleared >= 15) {
    p.sounds.push_back("sound/verygood.ogg");
    p.picture = "ui/veryGood.png";
  } else if (cleared >= 10) {
    p.sounds.push_back("sound/good.ogg");
    p.picture = "ui/good.png";
  } else if (cleared >= 7) {
    p.sounds.push_back("sound/cool.ogg");
    p.picture = "ui/cool.png";
  }
  // Not an else: 12 cleared and 8 fallen list good, then perfect, but show only perfect.
  if (fallen >= 7) {
    p.sounds.push_back("sound/perfect.ogg");
    p.picture = "ui/perfect.png";
  }
  return p;
}

}  // namespace hexpop::board
