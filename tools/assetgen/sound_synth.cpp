/*
 * Generates and shapes sound as mono float buffers or single samples: random numbers, oscillators,
 * envelopes, filters, reverb and echo, and level control. The oscillators, envelopes and filters
 * work one sample at a time, and a caller combines them in its own loop. The buffer functions then
 * mix, fade, trim and normalise the finished signal in place. Filters and oscillators carry state
 * from call to call, so each voice or channel needs its own instance. Levels are in dB, with -200
 * standing for silence, and normalising measures loudness first and applies gain afterwards.
 */
#include "sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen::snd {

// Equal temperament around A4: note 69 gives 440 Hz, note 81 gives 880 Hz. Fractional notes work
// too.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
double dbToGain(double db) { return std::pow(10.0, db / 20.0); }
double gainToDb(double g) { return g > 1e-10 ? 20.0 * std::log10(g) : -200.0; }

// ---- Rng ---------------------------------------------------------------------------------------

Rng::Rng(std::uint64_t seed) {
  // SplitMix64 steps spread the seed over the four state words, so neighbouring seeds still give
  // unrelated sequences.
  for (auto& w : s_) {
    seed += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    w = static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
  }
  // An all-zero state would produce zeros forever, because the generator only shifts and xors its
  // state.
  if (!(s_[0] | s_[1] | s_[2] | s_[3])) s_[0] = 1;
}

// xoshiro128**. The result and t are taken from the old state, and the xors feed each other, so
// their order is part of the sequence; changing it changes every rendered noise.
std::uint32_t Rng::next() {
  auto rotl = [](std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); };
  const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

// Takes the top 24 bits over 2^24, so the result lies in [0, 1) and never reaches 1.
double Rng::uniform() { return (next() >> 8) * (1.0 / 16777216.0); }

// ---- Oscillators -------------------------------------------------------------------------------

namespace {
// Residual that rounds off a unit step at phase 0 over one sample.
double polyBlep(double t, double dt) {
  // Just after the wrap the residual runs from -1 up to 0; just before it, from 0 up to 1.
  // Subtracted from the saw, both sides meet at 0 instead of jumping from 1 to -1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

float Osc::next(Wave w, double hz, double pw) {
  const double t = ph_.p;
  // The cap of half a cycle keeps the two correction zones from overlapping. At 0 Hz dt is 0 and
  // neither zone is entered, so nothing divides by zero.
  const double dt = std::min(0.5, std::abs(hz) / kRate);
  double v = 0;
  switch (w) {
    case Wave::Sine: v = sine01(t); break;
    case Wave::Triangle: v = 1.0 - 4.0 * std::abs(t - 0.5); break;  // harmonics fall fast: no need for BLEP
    case Wave::Saw: v = 2.0 * t - 1.0 - polyBlep(t, dt); break;
    case Wave::Square: {
      // Shifts the phase so that the falling edge at t = pw lands on 0, where polyBlep expects its
      // step.
      double t2 = t + 1.0 - pw;
      t2 -= std::floor(t2);
      v = (t < pw ? 1.0 : -1.0) + polyBlep(t, dt) - polyBlep(t2, dt);
      // The mean of the raw pulse is 2 * pw - 1. For pw 0.32 that is -0.36, so the levels become
      // 1.36 and -0.64.
      v -= 2.0 * pw - 1.0;  // a narrow pulse would otherwise carry DC
      break;
    }
  }
  // Advances only after the sample is computed, so the first call returns the value at the
  // starting phase.
  ph_.step(hz);
  return static_cast<float>(v);
}

namespace {
constexpr int kSineBits = 12;
constexpr int kSineSize = 1 << kSineBits;

struct SineTable {
  // One entry more than the table size, so interpolation can read v[i + 1] in the last cell.
  float v[kSineSize + 1];
  SineTable() {
    for (int i = 0; i <= kSineSize; ++i) v[i] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
  }
};
const SineTable kSine;
}  // namespace

// Phase is in cycles and may have either sign: the cast truncates towards zero, so -0.25 leaves
// -0.25 and becomes 0.75.
float sine01(double phase) {
  double frac = phase - static_cast<double>(static_cast<long long>(phase));
  if (frac < 0) frac += 1;
  const double p = frac * kSineSize;
  int i = static_cast<int>(p);
  // A tiny negative phase plus 1 can round to exactly 1.0. The index then stays in the last cell
  // and f becomes 1, which reads the final entry.
  if (i >= kSineSize) i = kSineSize - 1;
  const double f = p - i;
  return static_cast<float>(kSine.v[i] + (kSine.v[i + 1] - kSine.v[i]) * f);
}

// Both phases are in cycles, while the index is in radians, hence the division by kTwoPi.
float fmOp(double c, double m, double index) { return sine01(c + index * sine01(m) / kTwoPi); }

// ---- Envelopes ---------------------------------------------------------------------------------

double smoothStep(double t, double t0, double t1) {
  // With t0 equal to t1 one of these two tests always returns, so the division below never sees
  // zero.
  if (t <= t0) return 0;
  if (t >= t1) return 1;
  return 0.5 - 0.5 * std::cos(kPi * (t - t0) / (t1 - t0));
}

namespace {
double adsrHeld(const Adsr& e, double t) {
  if (t < e.attack) return smoothStep(t, 0, e.attack);
  // A third of the decay time as time constant leaves about 5% of the drop when the decay ends:
  // with sustain 0.6 the level is then about 0.62.
  const double tau = std::max(1e-4, e.decay / 3.0);
  return e.sustain + (1.0 - e.sustain) * std::exp(-(t - e.attack) / tau);
}
}  // namespace

double Adsr::at(double t, double gate) const {
  if (t <= 0) return 0;
  if (t < gate) return adsrHeld(*this, t);
  const double r = t - gate;
  if (r >= release) return 0;
  // The release starts from the level reached at the gate, even in mid-attack, so a short note has
  // no jump.
  return adsrHeld(*this, gate) * (0.5 + 0.5 * std::cos(kPi * r / release));
}

// Negative times return 0, which lets a caller delay a hit by passing t minus an offset.
double percEnv(double t, double attack, double tau) {
  if (t <= 0) return 0;
  if (t < attack) return smoothStep(t, 0, attack);
  return std::exp(-(t - attack) / tau);
}

// ---- Filters -----------------------------------------------------------------------------------

Svf::Out Svf::process(float x, double hz, double q) {
  // The tangent is costly, so coefficients are rebuilt only when cutoff or q changes. The
  // integrator state is kept, which allows a sweep on every sample.
  if (hz != hz_ || q != q_) {
    hz_ = hz;
    q_ = q;
    // The clamp stays below half the sample rate, where the tangent runs off to infinity.
    const double g = std::tan(kPi * std::clamp(hz, 10.0, 0.45 * kRate) / kRate);
    k_ = 1.0 / std::max(0.05, q);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  const double k = k_, a1 = a1_, a2 = a2_, a3 = a3_;
  const double v3 = x - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  // Trapezoidal integrators: each state is reflected around its new output, so v1 and v2 must both
  // be computed first.
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k * v1 - v2)};
}

namespace {
// Terms shared by the biquad designs. Members initialise in declaration order, and each one builds
// on those before it, so keep the order.
struct Rbj {
  double w0, cw, sw, alpha;
  Rbj(double hz, double q) : w0(kTwoPi * hz / kRate), cw(std::cos(w0)), sw(std::sin(w0)), alpha(sw / (2 * q)) {}
};
}  // namespace

Biquad Biquad::highpass(double hz, double q) {
  Rbj r(hz, q);
  return normalised((1 + r.cw) / 2, -(1 + r.cw), (1 + r.cw) / 2, 1 + r.alpha, -2 * r.cw, 1 - r.alpha);
}

Biquad Biquad::highShelf(double hz, double q, double gainDb) {
  Rbj r(hz, q);
  // Divides by 40 because the shelf's full gain is A squared: 4 dB gives A of about 1.259, and
  // 1.585 at the top.
  const double A = std::pow(10.0, gainDb / 40.0);
  const double s = 2 * std::sqrt(A) * r.alpha;
  return normalised(A * ((A + 1) + (A - 1) * r.cw + s), -2 * A * ((A - 1) + (A + 1) * r.cw),
                    A * ((A + 1) + (A - 1) * r.cw - s), (A + 1) - (A - 1) * r.cw + s,
                    2 * ((A - 1) - (A + 1) * r.cw), (A + 1) - (A - 1) * r.cw - s);
}

float Biquad::process(float x) {
  const double y = b0_ * x + z1_;
  // Uses z2_ from the previous sample, so z1_ must be updated before z2_.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return static_cast<float>(y);
}

// State is not reset, so a second buffer continues from the first one's tail.
void Biquad::apply(Signal& s) {
  for (auto& v : s) v = process(v);
}

Biquad Biquad::normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad q;
  q.b0_ = b0 / a0;
  q.b1_ = b1 / a0;
  q.b2_ = b2 / a0;
  q.a1_ = a1 / a0;
  q.a2_ = a2 / a0;
  return q;
}

float OnePoleLp::process(float x, double hz) {
  const double a = 1.0 - std::exp(-kTwoPi * std::min(hz, 0.45 * kRate) / kRate);
  y_ += a * (x - y_);
  return static_cast<float>(y_);
}

void dcBlock(Signal& s, double hz) {
  const double r = std::exp(-kTwoPi * hz / kRate);
  double x1 = 0, y1 = 0;
  for (auto& v : s) {
    const double y = v - x1 + r * y1;
    x1 = v;
    y1 = y;
    v = static_cast<float>(y);
  }
}

// ---- Space -------------------------------------------------------------------------------------

namespace {
// Delay lengths of the classic Freeverb tuning at 44.1 kHz; mutually prime enough to avoid ringing.
constexpr std::array<int, 8> kCombLen = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpassLen = {556, 441, 341, 225};
// The right tank's delays are this many samples longer (1139 against 1116), so the two channels'
// tails differ.
constexpr int kStereoSpread = 23;

// Feedback delay whose loop runs through a one-pole low-pass, so highs die away sooner than lows.
// Reading before writing makes the delay exactly the buffer length.
class Comb {
 public:
  explicit Comb(int len) : buf_(static_cast<std::size_t>(len), 0.0f) {}
  float process(float x, double feedback, double damp) {
    const float y = buf_[pos_];
    store_ = static_cast<float>(y * (1 - damp) + store_ * damp);
    buf_[pos_] = static_cast<float>(x + store_ * feedback);
    if (++pos_ == buf_.size()) pos_ = 0;
    return y;
  }

 private:
  std::vector<float> buf_;
  std::size_t pos_ = 0;
  float store_ = 0;
};

class Allpass {
 public:
  explicit Allpass(int len) : buf_(static_cast<std::size_t>(len), 0.0f) {}
  float process(float x) {
    const float b = buf_[pos_];
    buf_[pos_] = x + b * 0.5f;
    if (++pos_ == buf_.size()) pos_ = 0;
    return b - x;
  }

 private:
  std::vector<float> buf_;
  std::size_t pos_ = 0;
};

// The combs run in parallel and build the decay; the allpasses follow in series and thicken the
// echoes.
struct Tank {
  std::vector<Comb> combs;
  std::vector<Allpass> allpasses;
  explicit Tank(int spread) {
    for (int n : kCombLen) combs.emplace_back(n + spread);
    for (int n : kAllpassLen) allpasses.emplace_back(n + spread);
  }
  float process(float x, double feedback, double damp) {
    float acc = 0;
    for (auto& c : combs) acc += c.process(x, feedback, damp);
    for (auto& a : allpasses) acc = a.process(acc);
    return acc;
  }
};
}  // namespace

// Writes only the wet signal, and only as long as the shorter input, so callers pad the input if
// the tail should ring out. The outputs must not be the input buffers, as they are cleared before
// the inputs are read.
void reverbStereo(const Signal& inL, const Signal& inR, Signal& wetL, Signal& wetR, const ReverbParams& p) {
  const std::size_t n = std::min(inL.size(), inR.size());
  // Ranges from 0.7 to 0.98, below 1 so that the tail dies away; size 0.55 gives 0.854.
  const double feedback = 0.7 + 0.28 * std::clamp(p.size, 0.0, 1.0);
  const double damp = 0.4 * std::clamp(p.damp, 0.0, 1.0);
  const std::size_t pre = samplesOf(p.preDelay);
  Tank left(0), right(kStereoSpread);
  wetL.assign(n, 0.0f);
  wetR.assign(n, 0.0f);
  for (std::size_t i = pre; i < n; ++i) {
    const float x = 0.015f * (inL[i - pre] + inR[i - pre]);
    // x3 brings the tail to about the level of the dry signal, so `wet` amounts read naturally.
    wetL[i] = 3.0f * left.process(x, feedback, damp);
    wetR[i] = 3.0f * right.process(x, feedback, damp);
  }
}

Signal reverbMono(const Signal& in, const ReverbParams& p) {
  Signal l, r;
  reverbStereo(in, in, l, r, p);
  for (std::size_t i = 0; i < l.size(); ++i) l[i] = 0.5f * (l[i] + r[i]);
  return l;
}

void echo(Signal& s, double delaySec, double feedback, double mix, double dampHz) {
  // At least one sample, since the loop reads line[pos] even for a zero delay.
  const std::size_t d = std::max<std::size_t>(1, samplesOf(delaySec));
  std::vector<float> line(d, 0.0f);
  std::size_t pos = 0;
  OnePoleLp lp;
  for (auto& v : s) {
    const float delayed = line[pos];
    // Only the feedback is filtered, so the first repeat is full and each later one is duller.
    line[pos] = static_cast<float>(v + lp.process(delayed, dampHz) * feedback);
    if (++pos == d) pos = 0;
    v = static_cast<float>(v + mix * delayed);
  }
}

// ---- Mixing and levels -------------------------------------------------------------------------

void mixInto(Signal& dst, const Signal& src, std::size_t offset, double gain) {
  // Grows the target when needed, so a caller with a fixed length must cut the source first.
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += static_cast<float>(src[i] * gain);
}

void scale(Signal& s, double gain) {
  for (auto& v : s) v = static_cast<float>(v * gain);
}

void fadeIn(Signal& s, double seconds) {
  const std::size_t n = std::min(s.size(), samplesOf(seconds));
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<float>(s[i] * smoothStep(double(i), 0, double(n)));
}

void fadeOut(Signal& s, double seconds) {
  const std::size_t n = std::min(s.size(), samplesOf(seconds));
  const std::size_t start = s.size() - n;
  // The last sample lands on exactly zero.
  for (std::size_t i = 0; i < n; ++i)
    s[start + i] = static_cast<float>(s[start + i] * (1.0 - smoothStep(double(i + 1), 0, double(n))));
}

void trimTail(Signal& s, double thresholdDb, double keep) {
  const double thr = dbToGain(thresholdDb);
  std::size_t last = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (std::abs(s[i]) > thr) last = i;
  // A buffer with nothing above the threshold still keeps its first sample plus the `keep` time.
  s.resize(std::min(s.size(), last + 1 + samplesOf(keep)));
}

namespace {
constexpr std::size_t kWindow = kRate / 50;  // 20 ms
constexpr std::size_t kHop = kRate / 100;    // 10 ms
constexpr double kGateDb = 15;

// Mean square over the loud windows: those within kGateDb of the loudest window.
double gatedMeanSquare(const Signal& s) {
  if (s.empty()) return 0;
  std::vector<double> ms;
  // A sound shorter than 20 ms is measured as a single window of its own length.
  const std::size_t win = std::min(kWindow, s.size());
  for (std::size_t start = 0; start + win <= s.size(); start += kHop) {
    double acc = 0;
    for (std::size_t i = start; i < start + win; ++i) acc += double(s[i]) * s[i];
    ms.push_back(acc / win);
  }
  const double top = *std::max_element(ms.begin(), ms.end());
  // Mean squares are powers, so 15 dB is a factor of about 0.032. Gating keeps silence and long
  // tails from lowering the level of a short sound.
  const double gate = top * std::pow(10.0, -kGateDb / 10.0);
  double sum = 0;
  int count = 0;
  for (double m : ms)
    if (m >= gate) {
      sum += m;
      ++count;
    }
  return count ? sum / count : 0;
}

// Rough loudness weighting: drop the deep lows the ear barely hears and lift the presence band,
// so a boom and a chime that read the same here also sound about equally loud.
Signal weighted(const Signal& s) {
  Signal w = s;
  Biquad hp = Biquad::highpass(60, 0.5);
  Biquad shelf = Biquad::highShelf(1500, 0.707, 4.0);
  for (auto& v : w) v = shelf.process(hp.process(v));
  return w;
}

double powDb(double meanSquare) { return meanSquare > 1e-20 ? 10.0 * std::log10(meanSquare) : -200.0; }

// Look-ahead peak limiter: the wanted gain is min-filtered over +-w and box-smoothed over +-w/2, so it
// is already down when a peak arrives and never ramps faster than ~1.5 ms; recovery is a 60 ms glide.
void limit(Signal& s, double ceiling) {
  const std::size_t n = s.size();
  const std::size_t w = 64;
  std::vector<double> req(n), h(n), g(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double a = std::abs(s[i]);
    req[i] = a > ceiling ? ceiling / a : 1.0;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t lo = i >= w ? i - w : 0, hi = std::min(n - 1, i + w);
    // Holds the lowest gain for 64 samples on both sides of a peak. With ceiling 0.5 and a peak of
    // 1.0, the whole 32-sample reach of the average below already sees 0.5 at the peak.
    h[i] = *std::min_element(req.begin() + long(lo), req.begin() + long(hi) + 1);
  }
  const double release = 1.0 - std::exp(-1.0 / (0.06 * kRate));
  double prev = 1.0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t lo = i >= w / 2 ? i - w / 2 : 0, hi = std::min(n - 1, i + w / 2);
    double acc = 0;
    for (std::size_t k = lo; k <= hi; ++k) acc += h[k];
    const double smooth = acc / double(hi - lo + 1);
    // Drops at once with the smoothed gain but climbs back only by the release fraction per
    // sample.
    prev = std::min(smooth, prev + (1.0 - prev) * release);
    g[i] = prev;
  }
  for (std::size_t i = 0; i < n; ++i)
    s[i] = static_cast<float>(std::clamp(s[i] * g[i], -ceiling, ceiling));
}

double peakOf(const Signal& s) {
  double p = 0;
  for (float v : s) p = std::max(p, double(std::abs(v)));
  return p;
}
}  // namespace

Levels measure(const Signal& s) {
  Levels lv;
  if (s.empty()) return lv;
  double acc = 0;
  for (float v : s) acc += double(v) * v;
  lv.peakDb = gainToDb(peakOf(s));
  lv.rmsDb = powDb(acc / double(s.size()));
  lv.loudRmsDb = powDb(gatedMeanSquare(s));
  lv.weightedDb = powDb(gatedMeanSquare(weighted(s)));
  return lv;
}

void normalise(Signal& s, double targetDb, double peakDb) {
  constexpr double kMaxLimitingDb = 4.0;
  const Levels lv = measure(s);
  // Silence has no level to aim from; the gain would be enormous and the peak division below
  // meaningless.
  if (lv.weightedDb <= -150) return;
  const double ceiling = dbToGain(peakDb);
  double gain = dbToGain(targetDb - lv.weightedDb);
  const double peak = peakOf(s);
  // Lets peaks exceed the ceiling by at most 4 dB, so a spiky sound stays under its target rather
  // than being squashed. With peakDb -1, peak 0.5 and 12 dB wanted, the gain stops at about 2.83
  // (9 dB), and limiting brings 1.41 down to 0.89.
  gain = std::min(gain, ceiling * dbToGain(kMaxLimitingDb) / peak);
  scale(s, gain);
  if (peak * gain > ceiling) limit(s, ceiling);
}

// One gain for both channels keeps the stereo balance, and without limiting a loop's ends still
// match. Loudness comes from the mid signal, so both channels must have the same length.
void normaliseStereo(Signal& l, Signal& r, double targetDb, double peakDb) {
  Signal mid(l.size());
  for (std::size_t i = 0; i < l.size(); ++i) mid[i] = 0.5f * (l[i] + r[i]);
  const Levels lv = measure(mid);
  const double peak = std::max(peakOf(l), peakOf(r));
  if (peak <= 0) return;
  // The peak bound wins over the target, so a peaky mix ends up quieter than targetDb.
  const double gain = std::min(dbToGain(targetDb - lv.weightedDb), dbToGain(peakDb) / peak);
  scale(l, gain);
  scale(r, gain);
}

}  // namespace assetgen::snd
