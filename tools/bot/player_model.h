#pragma once
// Who holds the cannon. The perfect player aims to the degree at the best landing; a human misses by
// a little, more on a bank shot whose landing the short aiming line does not show. The careful
// player weighs every aim by where the miss could land it (the safest good shot); the casual one
// aims at the middle of the best landing's window and leaves the rest to luck.
#include <cstdint>
#include <optional>
#include <string_view>

namespace hexpop::bot {

struct PlayerModel {
  enum class Choice { Exact, Safest, MiddleOfWindow };
  Choice choice = Choice::Exact;
  double aimError = 0;     // degrees: the spread (one standard deviation) of every aim
  double bankError = 0;    // degrees: the same on a bank shot the aiming line does not show landing
  bool blindBanks = true;  // false: such bank shots are never taken

  bool hasError() const { return aimError > 0 || bankError > 0; }
  // The error of an aim, by whether its landing shows on the aiming line.
  double errorFor(bool blindBank) const { return blindBank ? bankError : aimError; }

  // "perfect", "careful" or "casual"; nothing for another name.
  static std::optional<PlayerModel> named(std::string_view name);
};

// The miss of each shot, drawn from the game's seed so that a run is reproducible. Our own normal
// draw (Box-Muller over a 64-bit mix): the standard distributions differ between libraries.
class AimNoise {
 public:
  explicit AimNoise(std::uint64_t seed) : state_(seed * 0x2545F4914F6CDD1Dull + 0x9E3779B97F4A7C15ull) {}
  // A miss in degrees: normal with standard deviation sd, cut at 2.5 sd (a human does not aim a
  // wall shot at the other wall).
  double miss(double sd);

 private:
  double unit();
  std::uint64_t state_;
};

// Misses the planner weighs an aim with: offsets in degrees on its grid and their normal weights,
// within the same 2.5 sd as the draw.
constexpr double kMissCut = 2.5;

}  // namespace hexpop::bot
