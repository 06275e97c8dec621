#include "sound_effects.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace assetgen::snd {

namespace {

// Every effect is brought to the same weighted loud-part level; the per-recipe trims below are small
// taste corrections (a button click should sit a little under a bomb), never more than a few dB.
constexpr double kEffectLevelDb = -16.0;
constexpr double kPeakDb = -1.0;
constexpr double kMinSeconds = 0.1;
constexpr double kMaxSeconds = 1.5;
// A few milliseconds of silence ahead of the onset: Vorbis smears a sharp attack a little backwards
// (pre-echo), and without room for it the very first decoded sample would jump off zero.
constexpr std::size_t kLeadInSamples = 128;

// Notes used by the melodic effects; everything is in C major so jingles that fire together agree.
enum Note : int {
  E4 = 64, F4 = 65, Fs4 = 66, G4 = 67, C5 = 72, E5 = 76, G5 = 79, A5 = 81, B5 = 83,
  C6 = 84, D6 = 86, E6 = 88, G6 = 91, A6 = 93, C7 = 96, D7 = 98, E7 = 100, G7 = 103, C8 = 108,
};
double hz(int note) { return midiHz(note); }

// Renders f(t) for `seconds`; the last 15 ms always fade to zero so a voice cut short never clicks.
template <class F>
Signal synth(double seconds, F&& f) {
  Signal s(samplesOf(seconds));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(f(double(i) / kRate));
  fadeOut(s, std::min(0.015, 0.25 * seconds));
  return s;
}

// Exponential glide from f0 to f1 over T seconds, then holding f1.
double glide(double t, double f0, double f1, double T) {
  const double u = std::clamp(t / T, 0.0, 1.0);
  return f0 * std::pow(f1 / f0, u);
}

void at(Signal& dst, double seconds, const Signal& src, double gain = 1.0) { mixInto(dst, src, samplesOf(seconds), gain); }

// Room around an effect. Only the part above ~180 Hz is sent in: a ringing low end just muddies small sounds.
void addReverb(Signal& s, double tailSeconds, const ReverbParams& p, double wet) {
  s.resize(s.size() + samplesOf(tailSeconds), 0.0f);
  Signal send = s;
  Biquad::highpass(180, 0.7).apply(send);
  mixInto(s, reverbMono(send, p), 0, wet);
}

// ---- Voices ------------------------------------------------------------------------------------

// Struck-bar bell: a harmonic body plus two inharmonic partials that die first.
Signal chime(double f, double seconds, double tau, double bright = 1.0) {
  struct Partial {
    double ratio, amp, tauScale;
  };
  const Partial parts[] = {{1, 1, 1},
                           {2, 0.32 * bright, 0.5},
                           {3, 0.12 * bright, 0.3},
                           {4.17, 0.12 * bright, 0.12},
                           {5.43, 0.06 * bright, 0.08}};
  Phase ph[5];
  Phase beat;  // a hair-detuned twin of the fundamental gives the ring a slow shimmer
  return synth(seconds, [&](double t) {
    double v = 0.25 * sine01(beat.step(f * 1.0023)) * percEnv(t, 0.0015, tau);
    for (int k = 0; k < 5; ++k) {
      const double pf = f * parts[k].ratio;
      const double ptau = tau * parts[k].tauScale;
      if (pf < 16000 && t < 9 * ptau) v += parts[k].amp * sine01(ph[k].step(pf)) * percEnv(t, 0.0015, ptau);
    }
    return 0.55 * v;
  });
}

// Marimba-like mallet: the bar's 1 : 3.93 : 9.2 partials and a breath of noise on the strike.
Signal mallet(double f, double seconds, double tau, Rng& rng) {
  Phase a, b, c;
  Svf strike;
  return synth(seconds, [&](double t) {
    double v = sine01(a.step(f)) * percEnv(t, 0.001, tau);
    v += 0.28 * sine01(b.step(f * 3.93)) * percEnv(t, 0.001, tau * 0.22);
    if (f * 9.2 < 16000) v += 0.08 * sine01(c.step(f * 9.2)) * percEnv(t, 0.0008, tau * 0.07);
    v += 0.2 * strike.bandpass(float(rng.bipolar()), std::min(12000.0, f * 4), 1.5) * percEnv(t, 0.0005, 0.004);
    return 0.7 * v;
  });
}

// Brass-like note: saw and square through a low-pass that opens on the attack ("wah"), with a
// vibrato that fades in. `bend` scales the pitch over time (1 = none).
template <class Bend>
Signal brass(double f, double gate, double release, double vibCents, double bright, Bend bend) {
  Osc saw, sq;
  Svf lp;
  const Adsr env{0.018, 0.15, 0.75, release};
  return synth(env.length(gate), [&](double t) {
    const double vib = vibCents * smoothStep(t, 0.1, 0.3) * sine01(5.5 * t);
    const double pf = f * bend(t) * std::pow(2.0, vib / 1200.0);
    const double raw = 0.6 * saw.next(Wave::Saw, pf) + 0.4 * sq.next(Wave::Square, pf * 1.003);
    const double e = env.at(t, gate);
    const double cutoff = pf * (1.2 + bright * (3.5 * percEnv(t, 0.03, 0.18) + 1.5 * e));
    return lp.lowpass(float(raw), cutoff, 0.9) * e;
  });
}
Signal brass(double f, double gate, double release, double vibCents = 0, double bright = 1.0) {
  return brass(f, gate, release, vibCents, bright, [](double) { return 1.0; });
}

// Soft chip-tune beep: a square rounded by a low-pass, with a sine underneath.
Signal beep(double f, double gate, double cutoff = 3500) {
  Osc sq;
  Phase s;
  Svf lp;
  const Adsr env{0.003, 0.08, 0.7, 0.03};
  return synth(env.length(gate), [&](double t) {
    const double v = 0.5 * lp.lowpass(sq.next(Wave::Square, f), cutoff, 0.7) + 0.5 * sine01(s.step(f));
    return v * env.at(t, gate);
  });
}

// Tiny high pings scattered between t0 and t1: the glitter on top of rewards.
void sparkles(Signal& dst, Rng& rng, int count, double t0, double t1, double lo, double hi, double gain) {
  for (int i = 0; i < count; ++i) {
    const double when = rng.range(t0, t1);
    const double f = lo * std::pow(hi / lo, rng.uniform());
    const double tau = rng.range(0.025, 0.06);
    const double g = gain * rng.range(0.5, 1.0);
    Phase p;
    at(dst, when, synth(tau * 7, [&](double t) { return sine01(p.step(f)) * percEnv(t, 0.001, tau); }), g);
  }
}

// Noise through a band-pass whose centre glides from f0 to f1 over T: wind, whooshes, swishes.
Signal whoosh(double seconds, double f0, double f1, double T, double q, double attack, double tau, Rng& rng) {
  Svf bp;
  return synth(seconds, [&](double t) {
    return bp.bandpass(float(rng.bipolar()), glide(t, f0, f1, T), q) * smoothStep(t, 0, attack) *
           std::exp(-std::max(0.0, t - attack) / tau);
  });
}

// ---- Recipes -----------------------------------------------------------------------------------

// Balls cleared: a round water-drop "bloop" rising in pitch, a tick of air, a small glint after.
Signal popRecipe(Rng& rng) {
  Phase body, glint;
  Svf tick;
  return synth(0.3, [&](double t) {
    double v = sine01(body.step(glide(t, 420, 1500, 0.045))) * percEnv(t, 0.0015, 0.045);
    v += 0.35 * tick.bandpass(float(rng.bipolar()), 3200, 1.2) * percEnv(t, 0.0005, 0.004);
    v += 0.2 * sine01(glint.step(hz(E7))) * percEnv(t - 0.02, 0.002, 0.06);
    return v;
  });
}

// A shot that sticks without a match: a short rubbery "boing" with a soft knock.
Signal bounceRecipe(Rng& rng) {
  Phase a, b;
  Svf knock;
  return synth(0.32, [&](double t) {
    const double wobble = 1 + 0.06 * sine01(22 * t) * std::exp(-t / 0.08);
    const double f = (230 + 260 * std::exp(-t / 0.018)) * wobble;
    double v = sine01(a.step(f)) * percEnv(t, 0.002, 0.085);
    v += 0.3 * sine01(b.step(2 * f)) * percEnv(t, 0.002, 0.04);
    v += 0.4 * knock.lowpass(float(rng.bipolar()), 1400, 0.8) * percEnv(t, 0.0005, 0.008);
    return v;
  });
}

// A ball leaving the cannon: a soft air "thup" rising quickly, with a breath of noise behind it.
Signal shootRecipe(Rng& rng) {
  Phase body;
  Svf air;
  return synth(0.22, [&](double t) {
    double v = 0.8 * sine01(body.step(glide(t, 180, 520, 0.05))) * percEnv(t, 0.002, 0.05);
    v += 0.35 * air.bandpass(float(rng.bipolar()), float(glide(t, 900, 2600, 0.12)), 0.9) * percEnv(t, 0.004, 0.07);
    return v;
  });
}

// A flying ball off a side wall: a short, bright wooden tick.
Signal wallRecipe(Rng& rng) {
  Phase a, b;
  Svf wood;
  return synth(0.12, [&](double t) {
    double v = 0.6 * sine01(a.step(glide(t, 1300, 900, 0.02))) * percEnv(t, 0.0005, 0.02);
    v += 0.3 * sine01(b.step(2600)) * percEnv(t, 0.0003, 0.008);
    v += 0.5 * wood.bandpass(float(rng.bipolar()), 1800, 1.5) * percEnv(t, 0.0003, 0.006);
    return v;
  });
}

// Balls dropping off the board: a tumble of plinks down a pentatonic scale over a falling swish.
Signal fallRecipe(Rng& rng) {
  Signal s(samplesOf(0.75), 0.0f);
  const int notes[] = {E6, D6, B5, A5, G5, E5};
  for (int i = 0; i < 6; ++i) {
    const double f = hz(notes[i]);
    Osc tri;
    Phase sin;
    Signal n = synth(0.25, [&](double t) {
      const double pf = f * glide(t, 1.0, 0.93, 0.12);
      return (0.6 * tri.next(Wave::Triangle, pf) + 0.6 * sine01(sin.step(pf))) * percEnv(t, 0.001, 0.05);
    });
    at(s, i * 0.065, n, 1.0 - 0.08 * i);
  }
  Svf lp;
  at(s, 0, synth(0.6, [&](double t) {
       return lp.lowpass(float(rng.bipolar()), glide(t, 3500, 400, 0.5), 0.7) * smoothStep(t, 0, 0.05) *
              std::exp(-t / 0.25);
     }), 0.25);
  addReverb(s, 0.3, {0.45, 0.5, 0.01}, 0.18);
  return s;
}

// Frost spreading: a cluster of glassy partials entering one after another, a rising icy hiss and a
// thinning crackle, in a bright room.
Signal freezeRecipe(Rng& rng) {
  const double root = hz(G6);
  const double ratios[] = {1, 1.34, 1.61, 2.03, 2.41, 2.76};
  Signal s(samplesOf(1.1), 0.0f);
  for (int k = 0; k < 6; ++k) {
    Phase p;
    const double f = root * ratios[k];
    const double rate = 5.0 + k * 1.3;
    Signal part = synth(1.0, [&](double t) {
      const double trem = 1 - 0.3 * (0.5 + 0.5 * sine01(rate * t));
      return sine01(p.step(f)) * percEnv(t, 0.004, 0.3 + 0.03 * k) * trem;
    });
    at(s, 0.035 * k, part, 0.35 * (1.0 - 0.1 * k));
  }
  at(s, 0, whoosh(1.0, 2500, 7500, 0.6, 3.0, 0.08, 0.35, rng), 0.9);
  Svf hp;
  at(s, 0, synth(0.9, [&](double t) {
       const double density = 0.004 * std::exp(-t / 0.3);
       const double impulse = rng.uniform() < density ? rng.bipolar() : 0.0;
       return hp.highpass(float(impulse), 4000, 0.7);
     }), 1.2);
  addReverb(s, 0.35, {0.8, 0.3, 0.015}, 0.35);
  return s;
}

// Ice shattering: a sharp crack, a low thunk and a spray of glass shards.
Signal shatterRecipe(Rng& rng) {
  Signal s(samplesOf(0.6), 0.0f);
  Svf hp;
  Phase thunk;
  at(s, 0, synth(0.25, [&](double t) {
       return 0.9 * hp.highpass(float(rng.bipolar()), 1800, 0.7) * percEnv(t, 0.0005, 0.025) +
              0.5 * sine01(thunk.step(glide(t, 220, 150, 0.05))) * percEnv(t, 0.001, 0.04);
     }));
  for (int k = 0; k < 16; ++k) {
    const double when = 0.005 + 0.25 * std::pow(rng.uniform(), 1.5);
    const double f = rng.range(2500, 7000);
    const double tau = rng.range(0.02, 0.07);
    const double g = rng.range(0.15, 0.4);
    Phase p;
    Svf tick;
    at(s, when, synth(tau * 6, [&](double t) {
         return sine01(p.step(f)) * percEnv(t, 0.0005, tau) +
                0.5 * tick.highpass(float(rng.bipolar()), 5000) * percEnv(t, 0.0002, 0.002);
       }), g);
  }
  addReverb(s, 0.25, {0.45, 0.4, 0.008}, 0.2);
  return s;
}

// Lightning: a jittering electric buzz, crackling sparks and a falling zap.
Signal zapRecipe(Rng& rng) {
  Osc buzzA, buzzB, zap;
  Svf bp, spark, zapLp;
  OnePoleLp flickSmooth;
  double jitter = 0, flick = 1;
  int burst = 0;
  double burstGain = 0;
  return synth(0.85, [&](double t) {
    const double env = smoothStep(t, 0, 0.003) * (t < 0.3 ? 1.0 : std::exp(-(t - 0.3) / 0.13));
    jitter = 0.995 * jitter + 0.02 * rng.bipolar();
    if (rng.uniform() < 1.0 / 600) flick = rng.range(0.3, 1.0);
    const double f = 95 * (1 + jitter);
    const double raw = 0.5 * buzzA.next(Wave::Saw, f) + 0.5 * buzzB.next(Wave::Square, f * 1.51);
    const double buzz = bp.bandpass(float(raw * flickSmooth.process(float(flick), 60)), 2200, 0.8);
    if (burst == 0 && rng.uniform() < 0.0009) {
      burst = int(samplesOf(rng.range(0.003, 0.015)));
      burstGain = rng.range(0.4, 1.0);
    }
    double sparkIn = 0;
    if (burst > 0) {
      --burst;
      sparkIn = rng.bipolar() * burstGain;
    }
    const double sparks = spark.highpass(float(sparkIn), 2000, 0.7);
    const double z = zapLp.lowpass(zap.next(Wave::Square, glide(t, 3000, 120, 0.22)), 5000) * percEnv(t, 0.001, 0.1);
    return env * (1.2 * buzz + 0.8 * sparks) + 0.35 * z;
  });
}

// Bomb: a pitch-dropping boom, a blast of noise closing from bright to dark, a crack, a rumble.
Signal blastRecipe(Rng& rng) {
  Phase boom;
  Svf blast, crack;
  OnePoleLp rumbleA, rumbleB;
  Signal s = synth(1.2, [&](double t) {
    const double f = 42 + 110 * std::exp(-t / 0.07);
    const double b = std::tanh(1.6 * sine01(boom.step(f))) / std::tanh(1.6) * percEnv(t, 0.002, 0.32);
    const double n = rng.bipolar();
    const double bl = blast.lowpass(float(n), 250 + 5500 * std::exp(-t / 0.07), 0.8) * percEnv(t, 0.001, 0.22);
    const double cr = crack.highpass(float(rng.bipolar()), 2500) * percEnv(t, 0.0003, 0.012);
    const double ru = rumbleB.process(rumbleA.process(float(rng.bipolar()), 160), 160) * 6 * percEnv(t, 0.02, 0.45);
    return 0.9 * b + 0.8 * bl + 0.5 * cr + 0.5 * ru;
  });
  addReverb(s, 0.3, {0.75, 0.6, 0.01}, 0.25);
  return s;
}

// Fireball / rocket: a rising whoosh with a flickering flame roar and a climbing engine tone.
Signal fireballRecipe(Rng& rng) {
  Svf bp, roarLp, toneLp, crackHp;
  Osc tone;
  OnePoleLp flickSmooth;
  double flick = 1;
  Signal s = synth(0.95, [&](double t) {
    const double env = smoothStep(t, 0, 0.06) * (t < 0.3 ? 1.0 : std::exp(-(t - 0.3) / 0.2));
    const double wf = t < 0.35 ? glide(t, 350, 2600, 0.35) : glide(t - 0.35, 2600, 1100, 0.5);
    const double w = 1.5 * bp.bandpass(float(rng.bipolar()), wf, 1.6);
    if (rng.uniform() < 1.0 / 441) flick = rng.range(0.5, 1.0);
    const double roar = roarLp.lowpass(float(rng.bipolar()), 700, 0.7) * flickSmooth.process(float(flick), 40);
    const double tn = toneLp.lowpass(tone.next(Wave::Saw, glide(t, 180, 620, 0.4)), 1500) * 0.25;
    const double cr = rng.uniform() < 0.002 ? rng.bipolar() : 0.0;
    return env * (w + 0.7 * roar + tn) + 0.6 * crackHp.highpass(float(cr), 3000) * env;
  });
  addReverb(s, 0.2, {0.5, 0.5, 0.01}, 0.15);
  return s;
}

// Purchase: the two-note coin "ka-ching" with a metallic glint and a short slap-back.
Signal coinRecipe(Rng&) {
  Signal s(samplesOf(0.6), 0.0f);
  {
    Osc sq;
    Svf lp;
    const Adsr env{0.001, 0.05, 0.9, 0.012};
    at(s, 0, synth(0.09, [&](double t) { return lp.lowpass(sq.next(Wave::Square, hz(B5)), 7000) * env.at(t, 0.07); }),
       0.45);
  }
  {
    Osc sq;
    Phase oct;
    Svf lp;
    at(s, 0.075, synth(0.5, [&](double t) {
         const double e = percEnv(t, 0.001, 0.16);
         return (lp.lowpass(sq.next(Wave::Square, hz(E6)), 7000) + 0.4 * sine01(oct.step(2 * hz(E6)))) * e;
       }), 0.45);
  }
  at(s, 0.075, chime(hz(E7), 0.45, 0.12, 0.6), 0.25);
  s.resize(s.size() + samplesOf(0.2), 0.0f);
  echo(s, 0.11, 0.25, 0.3);
  return s;
}

// A star or coin flying to the HUD: a quick rising arpeggio of glints over an upward swish.
Signal starFlyRecipe(Rng& rng) {
  Signal s(samplesOf(0.7), 0.0f);
  const int notes[] = {C6, D6, E6, G6, A6, C7, D7};
  for (int i = 0; i < 7; ++i) at(s, i * 0.045, chime(hz(notes[i]), 0.35, 0.1, 0.6), 0.45 + 0.04 * i);
  at(s, 0, whoosh(0.5, 1200, 7000, 0.35, 2.0, 0.05, 0.18, rng), 0.5);
  addReverb(s, 0.3, {0.5, 0.4, 0.01}, 0.25);
  return s;
}

// A goal star landing: a soft thump and a bell that climbs a triad from star to star.
Signal goalStarRecipe(int index, Rng& rng) {
  const int roots[] = {C6, E6, G6};
  const int root = roots[index];
  Signal s(samplesOf(0.85), 0.0f);
  Phase thump;
  at(s, 0, synth(0.2, [&](double t) { return sine01(thump.step(glide(t, 160, 90, 0.05))) * percEnv(t, 0.001, 0.04); }),
     0.5);
  at(s, 0, chime(hz(root), 0.85, 0.3, 1.0), 0.8);
  at(s, 0, chime(hz(root + 12), 0.6, 0.15, 0.5), 0.3);
  if (index == 2) at(s, 0.06, chime(hz(C7), 0.7, 0.25, 0.8), 0.45);  // the third star resolves up to the home note
  sparkles(s, rng, 3 + 2 * index, 0.04, 0.3, 3000, 7500, 0.12);
  addReverb(s, 0.3, {0.6, 0.4, 0.012}, 0.3);
  return s;
}

// Level won: a short brass fanfare up the triad into a held chord, a timpani hit and a cymbal swell.
Signal victoryRecipe(Rng& rng) {
  Signal s(samplesOf(1.2), 0.0f);
  const int arp[] = {G5, C6, E6};
  for (int i = 0; i < 3; ++i) at(s, 0.1 * i, brass(hz(arp[i]), 0.085, 0.05, 0, 1.2), 0.55);
  for (int n : {C6, E6, G6}) at(s, 0.3, brass(hz(n), 0.55, 0.3, 18, 1.0), 0.4);
  at(s, 0.3, brass(hz(C5), 0.55, 0.3, 0, 0.8), 0.4);
  at(s, 0.3, chime(hz(C7), 0.8, 0.4, 0.8), 0.35);
  at(s, 0.42, chime(hz(E7), 0.6, 0.25, 0.6), 0.2);
  Phase timp;
  at(s, 0.3, synth(0.6, [&](double t) { return sine01(timp.step(glide(t, 150, 130, 0.05))) * percEnv(t, 0.002, 0.25); }),
     0.5);
  Svf hp;
  at(s, 0.3, synth(0.8, [&](double t) { return hp.highpass(float(rng.bipolar()), 6000, 0.7) * percEnv(t, 0.005, 0.3); }),
     0.18);
  addReverb(s, 0.3, {0.7, 0.45, 0.015}, 0.3);
  return s;
}

// Level lost: the sad trombone, three falling semitones and a long wobbling last note.
Signal loseRecipe(Rng&) {
  Signal s(samplesOf(1.45), 0.0f);
  const int notes[] = {G4, Fs4, F4};
  for (int i = 0; i < 3; ++i) at(s, 0.3 * i, brass(hz(notes[i]), 0.22, 0.06, 0, 0.9), 0.5);
  at(s, 0.9, brass(hz(E4), 0.38, 0.14, 45, 0.9, [](double t) { return glide(t, 1.0, 0.97, 0.5); }), 0.55);
  addReverb(s, 0.1, {0.4, 0.5, 0.01}, 0.12);
  return s;
}

// Button: a short, soft wooden tick.
Signal clickRecipe(Rng& rng) {
  Phase a, b;
  Svf hp;
  return synth(0.1, [&](double t) {
    return 0.7 * sine01(a.step(1750)) * percEnv(t, 0.0004, 0.009) +
           0.5 * sine01(b.step(glide(t, 900, 600, 0.02))) * percEnv(t, 0.0005, 0.018) +
           0.3 * hp.highpass(float(rng.bipolar()), 3000) * percEnv(t, 0.0002, 0.002);
  });
}

// Treasure chest opening: the lid's clunk, a harp sweep upwards and a shimmering chord.
Signal chestRecipe(Rng& rng) {
  Signal s(samplesOf(1.25), 0.0f);
  Phase body;
  Svf wood;
  at(s, 0, synth(0.25, [&](double t) {
       return (0.7 * sine01(body.step(130)) + 0.8 * wood.bandpass(float(rng.bipolar()), 500, 1.2)) *
              percEnv(t, 0.001, 0.05);
     }), 0.8);
  const int gliss[] = {C6, E6, G6, C7, E7, G7};
  for (int i = 0; i < 6; ++i) at(s, 0.08 + 0.05 * i, chime(hz(gliss[i]), 0.6, 0.35, 0.7), 0.4);
  for (int n : {C6, E6, G6, C7}) {
    Phase p;
    const double f = hz(n);
    at(s, 0.35, synth(0.9, [&](double t) {
         const double trem = 0.75 + 0.25 * sine01(7 * t);
         return sine01(p.step(f)) * smoothStep(t, 0, 0.1) * std::exp(-t / 0.45) * trem;
       }), 0.18);
  }
  sparkles(s, rng, 8, 0.3, 0.9, 3500, 8000, 0.1);
  addReverb(s, 0.25, {0.75, 0.4, 0.015}, 0.35);
  return s;
}

// Hedgehog bursting the shot: a sharp prick, then the bubble deflating with a wobbling "pfff".
Signal hedgehogRecipe(Rng& rng) {
  Svf prick, air;
  Phase tsk;
  Osc tri;
  return synth(0.55, [&](double t) {
    const double p = 0.9 * prick.highpass(float(rng.bipolar()), 4000, 0.7) * percEnv(t, 0.0003, 0.006) +
                     0.3 * sine01(tsk.step(2800)) * percEnv(t, 0.0005, 0.01);
    const double f = glide(std::max(0.0, t - 0.02), 750, 140, 0.35) * (1 + 0.05 * sine01(30 * t));
    const double deflate = 0.7 * tri.next(Wave::Triangle, f) * smoothStep(t, 0.01, 0.03) * std::exp(-t / 0.2);
    const double breath = 0.4 * air.bandpass(float(rng.bipolar()), 1500, 1.0) * smoothStep(t, 0.01, 0.04) * std::exp(-t / 0.15);
    return p + deflate + breath;
  });
}

// Praise jingles: mallet-and-bell runs up the C major chord; the better the shot, the longer the run,
// the higher it ends, and the more glitter on top.
struct JingleNote {
  double when;
  int note;
};
Signal jingle(const std::vector<JingleNote>& notes, double seconds, int glitter, bool chord, Rng& rng) {
  Signal s(samplesOf(seconds), 0.0f);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    const double tau = last ? 0.3 : 0.12;
    at(s, notes[i].when, mallet(hz(notes[i].note), tau * 4, tau, rng), 0.5);
    at(s, notes[i].when, chime(hz(notes[i].note), tau * 4, tau, 0.8), 0.35);
  }
  if (chord) {
    const double when = notes.back().when;
    for (int n : {C6, E6, G6}) at(s, when, brass(hz(n), 0.25, 0.25, 12, 0.9), 0.16);
  }
  sparkles(s, rng, glitter, notes.back().when, notes.back().when + 0.35, 3500, 8500, 0.12);
  addReverb(s, 0.3, {0.55, 0.4, 0.012}, 0.25);
  return s;
}

Signal coolRecipe(Rng& rng) { return jingle({{0, G5}, {0.11, C6}}, 0.6, 2, false, rng); }
Signal goodRecipe(Rng& rng) { return jingle({{0, C6}, {0.09, E6}, {0.18, G6}}, 0.75, 4, false, rng); }
Signal veryGoodRecipe(Rng& rng) {
  return jingle({{0, C6}, {0.07, E6}, {0.14, G6}, {0.21, C7}}, 0.95, 6, true, rng);
}
Signal perfectRecipe(Rng& rng) {
  return jingle({{0, G5}, {0.065, C6}, {0.13, E6}, {0.195, G6}, {0.26, C7}, {0.34, E7}, {0.40, G7}, {0.46, C8}},
                1.15, 10, true, rng);
}

// Level opening: "rea-dy" on two rising beeps, a swish up, and a bright "GO!" chord as the word flies in.
Signal readyGoRecipe(Rng& rng) {
  Signal s(samplesOf(1.2), 0.0f);
  at(s, 0.02, beep(hz(E5), 0.11), 0.5);
  at(s, 0.22, beep(hz(G5), 0.14), 0.5);
  {
    Svf bp;
    at(s, 0.45, synth(0.35, [&](double t) {
         return bp.bandpass(float(rng.bipolar()), glide(t, 600, 4500, 0.27), 1.8) * smoothStep(t, 0, 0.27) *
                (1 - smoothStep(t, 0.27, 0.33));
       }), 0.5);
  }
  for (int n : {C6, E6, G6}) at(s, 0.74, brass(hz(n), 0.25, 0.22, 10, 1.3), 0.35);
  at(s, 0.74, chime(hz(C7), 0.5, 0.2, 0.8), 0.35);
  addReverb(s, 0.2, {0.55, 0.4, 0.01}, 0.2);
  return s;
}

// A rescued pet reaching the counter: a bubbly slide up into a two-note pickup.
Signal appleRecipe(Rng& rng) {
  Signal s(samplesOf(0.65), 0.0f);
  Phase slide;
  at(s, 0, synth(0.15, [&](double t) { return sine01(slide.step(glide(t, 500, 1300, 0.06))) * percEnv(t, 0.001, 0.05); }),
     0.5);
  at(s, 0.05, mallet(hz(G6), 0.4, 0.09, rng), 0.5);
  at(s, 0.12, mallet(hz(C7), 0.6, 0.22, rng), 0.55);
  at(s, 0.12, chime(hz(C7), 0.6, 0.2, 0.7), 0.3);
  sparkles(s, rng, 3, 0.15, 0.35, 4000, 8000, 0.1);
  addReverb(s, 0.2, {0.5, 0.4, 0.01}, 0.2);
  return s;
}

// Using a booster: a rising magic FM sweep with a tremolo, glitter and a landing "ding".
Signal toolUseRecipe(Rng& rng) {
  Phase car, mod;
  Signal s = synth(0.6, [&](double t) {
    const double f = glide(t, 300, 1500, 0.45);
    const double index = 2.5 * std::exp(-t / 0.3) + 0.3;
    const double trem = 1 - 0.3 * (0.5 + 0.5 * sine01(14 * t));
    const double env = smoothStep(t, 0, 0.02) * (t < 0.35 ? 1.0 : std::exp(-(t - 0.35) / 0.12));
    const double c = car.step(f);
    const double m = mod.step(2 * f);
    return fmOp(c, m, index) * trem * env;
  });
  scale(s, 0.45);
  s.resize(samplesOf(1.0), 0.0f);
  at(s, 0, whoosh(0.55, 800, 5000, 0.45, 2.0, 0.1, 0.15, rng), 0.4);
  at(s, 0.42, chime(hz(G6), 0.55, 0.25, 0.9), 0.6);
  at(s, 0.47, chime(hz(D7), 0.5, 0.2, 0.7), 0.3);
  sparkles(s, rng, 6, 0.1, 0.5, 3000, 7000, 0.12);
  addReverb(s, 0.25, {0.6, 0.4, 0.012}, 0.3);
  return s;
}

// Common finish: no DC, no silent tail, length within bounds, smooth edges, level matched.
Signal finish(Signal s, double trimDb) {
  dcBlock(s, 25);
  double peak = 0;
  for (float v : s) peak = std::max(peak, double(std::abs(v)));
  trimTail(s, gainToDb(peak) - 45, 0.01);
  s.resize(std::clamp(s.size(), samplesOf(kMinSeconds), samplesOf(kMaxSeconds) - kLeadInSamples), 0.0f);
  fadeIn(s, 0.001);
  fadeOut(s, std::min(0.08, 0.15 * double(s.size()) / kRate));
  normalise(s, kEffectLevelDb + trimDb, kPeakDb);
  s.insert(s.begin(), kLeadInSamples, 0.0f);
  return s;
}

}  // namespace

std::vector<Effect> makeEffects() {
  struct Recipe {
    const char* path;
    EffectFormat format;
    Signal (*make)(Rng&);
    double trimDb;
  };
  static const Recipe recipes[] = {
      {"sound/xiaochu.ogg", EffectFormat::Ogg, popRecipe, 0},
      {"sound/tan.ogg", EffectFormat::Ogg, bounceRecipe, -1},
      {"sound/diaoluo.ogg", EffectFormat::Ogg, fallRecipe, 0},
      {"sound/bingshuang.ogg", EffectFormat::Ogg, freezeRecipe, 0},
      {"sound/posui.ogg", EffectFormat::Ogg, shatterRecipe, 0},
      {"sound/shandian.ogg", EffectFormat::Ogg, zapRecipe, 0},
      {"sound/bomb.ogg", EffectFormat::Ogg, blastRecipe, 1},
      {"sound/huoqiu.ogg", EffectFormat::Ogg, fireballRecipe, 0},
      {"sound/goumai.ogg", EffectFormat::Ogg, coinRecipe, 0},
      {"sound/flystar.ogg", EffectFormat::Ogg, starFlyRecipe, -1},
      {"sound/s_goalStar1.ogg", EffectFormat::Ogg, [](Rng& r) { return goalStarRecipe(0, r); }, 0},
      {"sound/s_goalStar2.ogg", EffectFormat::Ogg, [](Rng& r) { return goalStarRecipe(1, r); }, 0},
      {"sound/s_goalStar3.ogg", EffectFormat::Ogg, [](Rng& r) { return goalStarRecipe(2, r); }, 0},
      {"sound/victory.ogg", EffectFormat::Ogg, victoryRecipe, 1},
      {"sound/shibai.wav", EffectFormat::Wav, loseRecipe, 0},
      {"sound/click_btn.ogg", EffectFormat::Ogg, clickRecipe, -3},
      {"sound/baoxiang.ogg", EffectFormat::Ogg, chestRecipe, 0},
      {"sound/ciwei.ogg", EffectFormat::Ogg, hedgehogRecipe, 0},
      {"sound/cool.ogg", EffectFormat::Ogg, coolRecipe, -1},
      {"sound/good.ogg", EffectFormat::Ogg, goodRecipe, -0.5},
      {"sound/verygood.ogg", EffectFormat::Ogg, veryGoodRecipe, 0},
      {"sound/perfect.ogg", EffectFormat::Ogg, perfectRecipe, 0.5},
      {"sound/ready_go.ogg", EffectFormat::Ogg, readyGoRecipe, 0},
      {"sound/apple.ogg", EffectFormat::Ogg, appleRecipe, 0},
      {"sound/shiyongdaoju.wav", EffectFormat::Wav, toolUseRecipe, 0},
      // Added last, so that every sound before keeps its noise stream.
      {"sound/shoot.ogg", EffectFormat::Ogg, shootRecipe, -4},
      {"sound/wall.ogg", EffectFormat::Ogg, wallRecipe, -6},
  };
  std::vector<Effect> out;
  std::uint64_t seed = 0x4E58504F50ull;  // each recipe gets its own fixed noise stream
  for (const Recipe& r : recipes) {
    Rng rng(++seed);
    out.push_back({r.path, r.format, finish(r.make(rng), r.trimDb)});
  }
  return out;
}

}  // namespace assetgen::snd
