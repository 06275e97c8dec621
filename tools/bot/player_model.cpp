#include "player_model.h"

#include <algorithm>
#include <cmath>

namespace hexpop::bot {

std::optional<PlayerModel> PlayerModel::named(std::string_view name) {
  PlayerModel m;
  if (name == "perfect") return m;
  m.aimError = 1;
  m.bankError = 3;
  if (name == "careful") {
    m.choice = Choice::Safest;
    return m;
  }
  if (name == "casual") {
    m.choice = Choice::MiddleOfWindow;
    return m;
  }
  return std::nullopt;
}

double AimNoise::unit() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return (double(z >> 11) + 0.5) * (1.0 / 9007199254740992.0);  // (0, 1)
}

double AimNoise::miss(double sd) {
  // Both uniforms are drawn whatever sd is, so one shot's error model never shifts the next draws.
  const double u1 = unit(), u2 = unit();
  if (sd <= 0) return 0;
  const double n = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
  return sd * std::clamp(n, -kMissCut, kMissCut);
}

}  // namespace hexpop::bot
