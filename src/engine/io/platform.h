#pragma once
// The clock and the random sources of the engine and the game. Everything that asks for the time of
// day or a random number goes through here, so that tests and scenarios can run on a virtual clock
// with fixed seeds and get the same results on every machine.
#include <cstdint>
#include <ctime>
#include <random>

namespace hx::platform {

// --- Clock ---------------------------------------------------------------------------------------

// Seconds since 1970-01-01 UTC: the real clock, or the virtual one while it is in use.
time_t time();
// The local calendar time of t (the TZ environment applies); all zero fields if t cannot be
// converted.
std::tm localTime(time_t t);

// Switches to the virtual clock and sets it to t. It then moves only by advanceVirtualTime.
void setVirtualTime(time_t t);
// Moves the virtual clock by seconds (fractions add up; negative goes back). On the real clock this
// first starts the virtual one at the real time, so "now + 15 minutes" needs no reading of the time.
void advanceVirtualTime(double seconds);
// Back to the system clock.
void useRealTime();
bool isVirtualTime();

// --- The system-style generator (layout effects, prize draws) ------------------------------------

// The largest value rand() returns.
inline constexpr int kRandMax = 0x7fffffff;
// The next number in 0..kRandMax. Our own generator (PCG32), so a seed gives the same sequence on
// every machine and standard library. Before any srand it behaves as after srand(1).
int rand();
void srand(unsigned seed);

// --- The engine's shared uniform random engine (colour choice, falling balls, chest rewards) -----

// Starts with the standard default seed. Note that the distributions of <random> differ between
// standard libraries; use randomInt / random01 below when a draw must be reproducible everywhere.
std::mt19937& randomEngine();
void seedRandomEngine(unsigned seed);
// A uniform int in lo..hi inclusive (lo when hi < lo), drawn from randomEngine().
int randomInt(int lo, int hi);
// A uniform double in [0, 1), drawn from randomEngine().
double random01();

}  // namespace hx::platform
