#pragma once
// Building blocks for the synthesised sounds: oscillators, envelopes, noise, filters, reverb and the
// level tools. Everything works on float samples in -1..1 at one fixed rate, and nothing here reads a
// clock or a library random source, so the same calls give the same samples on every run.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen::snd {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

using Signal = std::vector<float>;

inline std::size_t samplesOf(double seconds) { return seconds <= 0 ? 0 : static_cast<std::size_t>(seconds * kRate + 0.5); }
double midiHz(double note);       // 69 = A4 = 440 Hz
double dbToGain(double db);
double gainToDb(double gain);     // -200 for silence

// xoshiro128** with a splitmix seed: small, fast and the same everywhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed);
  std::uint32_t next();
  double uniform();                // [0, 1)
  double bipolar() { return 2 * uniform() - 1; }
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

 private:
  std::uint32_t s_[4];
};

// ---- Oscillators -------------------------------------------------------------------------------
// A phase accumulator; the frequency may change every sample, which is how sweeps and vibrato work.
struct Phase {
  double p = 0;
  double step(double hz) {
    p += hz / kRate;
    p -= static_cast<double>(static_cast<long long>(p));
    if (p < 0) p += 1;
    return p;
  }
};

enum class Wave { Sine, Triangle, Saw, Square };

// Band-limited oscillator (polyBLEP edges) so bright waves do not alias into whistles.
class Osc {
 public:
  explicit Osc(double startPhase = 0) { ph_.p = startPhase; }
  float next(Wave w, double hz, double pulseWidth = 0.5);

 private:
  Phase ph_;
};

// sin(2*pi*phase) for any phase, from a table with linear interpolation (error below -130 dB); the
// synthesis calls this tens of millions of times, and libm's sin would be most of the run time.
float sine01(double phase);
float fmOp(double carrierPhase, double modPhase, double index);  // sin(2*pi*c + index*sin(2*pi*m))

// ---- Envelopes ---------------------------------------------------------------------------------
// Every curve starts at exactly zero with a smooth rise, so no note clicks on; the ADSR also ends at
// exactly zero, while a percussive tail is closed by the short fade every rendered voice ends with.
struct Adsr {
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
  // Level at time t of a note whose key is held for `gate` seconds. Zero after gate + release.
  double at(double t, double gate) const;
  double length(double gate) const { return gate + release; }
};
// Smooth rise over `attack`, then exponential fall with time constant `tau`.
double percEnv(double t, double attack, double tau);
// Raised-cosine ramp 0..1 over [t0, t1].
double smoothStep(double t, double t0, double t1);

// ---- Filters -----------------------------------------------------------------------------------
// Zavalishin's trapezoidal state-variable filter: stable under fast cutoff sweeps.
class Svf {
 public:
  struct Out {
    float lp, bp, hp;
  };
  Out process(float x, double cutoffHz, double q);
  float lowpass(float x, double hz, double q = 0.707) { return process(x, hz, q).lp; }
  float highpass(float x, double hz, double q = 0.707) { return process(x, hz, q).hp; }
  float bandpass(float x, double hz, double q = 1.0) { return process(x, hz, q).bp; }

 private:
  double ic1_ = 0, ic2_ = 0;
  double hz_ = -1, q_ = -1, k_ = 0, a1_ = 0, a2_ = 0, a3_ = 0;  // coefficients of the last cutoff
};

// Fixed-coefficient biquad (RBJ cookbook forms), for loudness weighting and static tone shaping.
class Biquad {
 public:
  static Biquad highpass(double hz, double q);
  static Biquad highShelf(double hz, double q, double gainDb);
  float process(float x);
  void apply(Signal& s);

 private:
  static Biquad normalised(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

class OnePoleLp {
 public:
  float process(float x, double hz);

 private:
  double y_ = 0;
};

void dcBlock(Signal& s, double hz = 20);

// ---- Space -------------------------------------------------------------------------------------
// A small Schroeder/Moorer room: parallel damped combs into series allpasses. `size` 0..1 scales
// the decay, `damp` 0..1 darkens the tail. Returns only the wet signal; the caller mixes it in.
struct ReverbParams {
  double size = 0.6, damp = 0.4, preDelay = 0.012;
};
void reverbStereo(const Signal& inL, const Signal& inR, Signal& wetL, Signal& wetR, const ReverbParams& p);
Signal reverbMono(const Signal& in, const ReverbParams& p);
// Feedback delay mixed into the signal in place.
void echo(Signal& s, double delaySec, double feedback, double mix, double dampHz = 6000);

// ---- Mixing and levels -------------------------------------------------------------------------
void mixInto(Signal& dst, const Signal& src, std::size_t offset, double gain = 1.0);
void scale(Signal& s, double gain);
void fadeIn(Signal& s, double seconds);
void fadeOut(Signal& s, double seconds);
// Cuts trailing samples quieter than thresholdDb (keeping `keep` seconds after the last loud one).
void trimTail(Signal& s, double thresholdDb, double keep = 0.02);

struct Levels {
  double peakDb = -200;      // sample peak
  double rmsDb = -200;       // over the whole signal
  double loudRmsDb = -200;   // over the 20 ms windows within 15 dB of the loudest one
  double weightedDb = -200;  // the same, after loudness weighting (what normalise() aims at)
};
Levels measure(const Signal& s);
// Gain so that the weighted loud part sits at targetDb, then a look-ahead limiter holding peaks at
// peakDb. The limiter is allowed a few dB of work; beyond that the gain itself is lowered, so
// spiky sounds are not squashed into distortion.
void normalise(Signal& s, double targetDb, double peakDb);
// Same idea for a stereo loop: one gain for both channels and a hard ceiling.
void normaliseStereo(Signal& l, Signal& r, double targetDb, double peakDb);

}  // namespace assetgen::snd
