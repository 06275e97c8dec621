/*
 * Supplies the time and two separate random streams from process-wide state. Setting or advancing
 * the virtual clock stores a nanosecond count and raises a flag that time() checks first. One
 * stream is the PCG32 generator behind rand and srand, the other a std::mt19937 behind randomInt
 * and random01, so seeding one leaves the other alone. The clock state is atomic; the generators
 * are plain objects, so threads must not draw from one at the same time.
 */
#include "engine/io/platform.h"

#include <atomic>
#include <cmath>

namespace hx::platform {
namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

std::atomic<bool> g_virtual{false};
std::atomic<std::int64_t> g_virtualNanos{0};

std::int64_t realNanos() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * kNanosPerSecond + ts.tv_nsec;
}

// PCG32 (O'Neill's permuted congruential generator, XSH-RR variant): small, fast, and fully
// specified, so recorded scenarios replay identically everywhere.
struct Pcg32 {
  std::uint64_t state = 0;
  std::uint64_t inc = 0;

  explicit Pcg32(std::uint64_t seed) { reseed(seed); }

  void reseed(std::uint64_t seed) {
    state = 0;
    // The increment must be odd for the state to run through its full period; the final or ensures
    // it.
    inc = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    next();
    state += seed;
    next();
  }

  std::uint32_t next() {
    std::uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Masking the negated count gives a left shift of 0 when rot is 0, where 32 - rot would be an
    // undefined shift by 32.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
  }
};

Pcg32& systemGenerator() {
  static Pcg32 g(1);
  return g;
}

}  // namespace

time_t time() {
  if (!g_virtual.load(std::memory_order_acquire)) return ::time(nullptr);
  std::int64_t n = g_virtualNanos.load(std::memory_order_acquire);
  // Floor, so that half a second before the epoch is second -1, not 0.
  std::int64_t s = n / kNanosPerSecond;
  // Division truncates toward zero: -500,000,000 ns gives 0 with a negative remainder, so one is
  // taken off to reach -1.
  if (n % kNanosPerSecond < 0) --s;
  return static_cast<time_t>(s);
}

std::tm localTime(time_t t) {
  std::tm out{};
  if (!localtime_r(&t, &out)) return std::tm{};
  return out;
}

void setVirtualTime(time_t t) {
  g_virtualNanos.store(static_cast<std::int64_t>(t) * kNanosPerSecond, std::memory_order_release);
  // The flag goes up after the time is stored, so a reader that sees it raised does not pick up an
  // older time.
  g_virtual.store(true, std::memory_order_release);
}

void advanceVirtualTime(double seconds) {
  if (!g_virtual.load(std::memory_order_acquire)) {
    g_virtualNanos.store(realNanos(), std::memory_order_release);
    g_virtual.store(true, std::memory_order_release);
  }
  // NaN and infinity move nothing, but the switch to the virtual clock above has already happened.
  if (!std::isfinite(seconds)) return;
  g_virtualNanos.fetch_add(std::llround(seconds * static_cast<double>(kNanosPerSecond)),
                           std::memory_order_acq_rel);
}

void useRealTime() { g_virtual.store(false, std::memory_order_release); }

bool isVirtualTime() { return g_virtual.load(std::memory_order_acquire); }

// Dropping one of 32 bits leaves 0..0x7fffffff, so the cast cannot turn negative.
int rand() { return static_cast<int>(systemGenerator().next() >> 1); }

void srand(unsigned seed) { systemGenerator().reseed(seed); }

std::mt19937& randomEngine() {
  static std::mt19937 engine;
  return engine;
}

void seedRandomEngine(unsigned seed) { randomEngine().seed(seed); }

int randomInt(int lo, int hi) {
  if (hi <= lo) return lo;
  const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  std::mt19937& e = randomEngine();
  // Only the full int range gets here, with 2^32 values, and a raw draw already covers that
  // evenly.
  if (range > 0xffffffffULL) return static_cast<int>(static_cast<std::int64_t>(lo) + e());
  // Rejection keeps every value equally likely; the cut-off is the largest multiple of range.
  const std::uint64_t limit = (0x100000000ULL / range) * range;
  std::uint64_t x;
  do {
    // With range 6 the limit is 4294967292, so the four highest draws are thrown away and
    // repeated.
    x = e();
  } while (x >= limit);
  return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(x % range));
}

double random01() {
  std::mt19937& e = randomEngine();
  // 27 bits and 26 bits join into a 53-bit integer, which a double holds exactly; divided by 2^53
  // it stays below 1.
  std::uint32_t a = e() >> 5, b = e() >> 6;
  return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

}  // namespace hx::platform
