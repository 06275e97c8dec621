#pragma once
// The tutorial's hand-made levels.
namespace levelgen {

constexpr int kHandMadeLevels = 10;

// The level file of hand-made level `number` (1..10), or null.
const char* handMadeLevel(int number);

}  // namespace levelgen
