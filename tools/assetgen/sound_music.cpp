#include "sound_music.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen::snd {

namespace {

// ---- Sequencer ---------------------------------------------------------------------------------

constexpr int kBeatsPerBar = 4;
constexpr double kTailSeconds = 4.0;  // releases and reverb past the loop end, folded back to the start

struct NoteEvent {
  double beat;  // from the start of the loop
  double len;   // in beats
  int midi;
  double vel;   // 0..1
};

// Renders one note: frequency, seconds the key is held, velocity. Returns the whole sound, release included.
using Instrument = std::function<Signal(double hz, double gate, double vel, Rng& rng)>;

struct Track {
  std::string name;
  Instrument instrument;
  std::vector<NoteEvent> notes;
  double levelDb;      // RMS of the finished track before the master gain: this is the mix
  double pan;          // -1 left .. 1 right
  double reverbSend;   // 0..1
  double legato = 1.0; // fraction of the written length the key is held
};

struct Song {
  double bpm;
  int bars;
  double swing;  // where the off-beat eighth lands inside the beat: 0.5 straight, ~0.56 a light shuffle
  std::vector<Track> tracks;
  ReverbParams room;
  double reverbWet;
  double masterDb;  // weighted level of the finished loop
};

double beatSeconds(const Song& s, double beat) {
  const double whole = std::floor(beat);
  const double f = beat - whole;
  const double swung = f < 0.5 ? f / 0.5 * s.swing : s.swing + (f - 0.5) / 0.5 * (1.0 - s.swing);
  return (whole + swung) * 60.0 / s.bpm;
}

int pitchClass(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: throw std::runtime_error(std::string("bad note letter '") + letter + "' in a music score");
  }
}

// "C#5" -> 73. Returns the number of characters used through `used`.
int parsePitch(std::string_view s, std::size_t& used) {
  std::size_t i = 0;
  int pc = pitchClass(s.at(i++));
  if (i < s.size() && s[i] == '#') ++pc, ++i;
  else if (i < s.size() && s[i] == 'b') --pc, ++i;
  int octave = 0;
  bool any = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') octave = octave * 10 + (s[i++] - '0'), any = true;
  if (!any) throw std::runtime_error("note without octave in a music score: " + std::string(s));
  used = i;
  return 12 * (octave + 1) + pc;
}

// A melody line: "E5:.5 G5:.5 C6:1 r:1 | ..." (pitch or r for rest, a colon, length in beats).
// Bars are separated by '|' and each must add up to a full bar, which catches typing slips.
std::vector<NoteEvent> parseMelody(const std::string& text, double vel) {
  std::vector<NoteEvent> out;
  std::istringstream in(text);
  std::string tok;
  double beat = 0, barStart = 0;
  int bar = 1;
  auto closeBar = [&] {
    if (std::abs(beat - barStart - kBeatsPerBar) > 1e-9)
      throw std::runtime_error("melody bar " + std::to_string(bar) + " has " + std::to_string(beat - barStart) + " beats");
    barStart = beat;
    ++bar;
  };
  while (in >> tok) {
    if (tok == "|") {
      closeBar();
      continue;
    }
    const auto colon = tok.find(':');
    if (colon == std::string::npos) throw std::runtime_error("bad melody token " + tok);
    const double len = std::stod(tok.substr(colon + 1));
    const std::string head = tok.substr(0, colon);
    if (head != "r") {
      std::size_t used = 0;
      const int midi = parsePitch(head, used);
      if (used != head.size()) throw std::runtime_error("bad pitch " + head + " in melody bar " + std::to_string(bar));
      out.push_back({beat, len, midi, vel});
    }
    beat += len;
  }
  if (beat > barStart) closeBar();
  return out;
}

struct Chord {
  double beat, len;
  int root;                // pitch class
  std::vector<int> tones;  // pitch classes, root first
};

// "C", "Am", "G7", "Bm": one bar each, or two half-bar chords in one string ("Dm G").
std::vector<Chord> parseProgression(const std::vector<std::string>& bars) {
  std::vector<Chord> out;
  for (std::size_t b = 0; b < bars.size(); ++b) {
    std::istringstream in(bars[b]);
    std::vector<std::string> names;
    for (std::string n; in >> n;) names.push_back(n);
    const double len = double(kBeatsPerBar) / double(names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
      const std::string& n = names[k];
      std::size_t i = 1;
      int root = pitchClass(n.at(0));
      if (i < n.size() && n[i] == '#') ++root, ++i;
      else if (i < n.size() && n[i] == 'b') --root, ++i;
      root = (root + 12) % 12;
      const std::string q = n.substr(i);
      std::vector<int> iv;
      if (q.empty()) iv = {0, 4, 7};
      else if (q == "m") iv = {0, 3, 7};
      else if (q == "7") iv = {0, 4, 7, 10};
      else if (q == "m7") iv = {0, 3, 7, 10};
      else if (q == "maj7") iv = {0, 4, 7, 11};
      else throw std::runtime_error("unknown chord " + n);
      Chord c{double(b) * kBeatsPerBar + double(k) * len, len, root, {}};
      for (int v : iv) c.tones.push_back((root + v) % 12);
      out.push_back(c);
    }
  }
  return out;
}

// The pitch of class pc nearest above `floor` (inclusive).
int above(int pc, int floor) {
  int m = floor + ((pc - floor) % 12 + 12) % 12;
  return m;
}

// Close voicing of a chord with every tone inside [low, low + 12).
std::vector<int> voicing(const Chord& c, int low) {
  std::vector<int> v;
  for (int pc : c.tones) v.push_back(above(pc, low));
  std::sort(v.begin(), v.end());
  return v;
}

// Drum hits from a 16-step string per bar: 'X' accent, 'x' normal, 'o' ghost, '.' nothing.
void addSteps(std::vector<NoteEvent>& notes, const std::string& steps, int bar, int midi = 60) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const char c = steps[i];
    if (c == '.') continue;
    const double vel = c == 'X' ? 1.0 : c == 'x' ? 0.75 : 0.45;
    notes.push_back({bar * kBeatsPerBar + 0.25 * double(i), 0.25, midi, vel});
  }
}

void panInto(Signal& l, Signal& r, const Signal& mono, double pan, double gain) {
  const double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4;
  mixInto(l, mono, 0, gain * std::cos(a));
  mixInto(r, mono, 0, gain * std::sin(a));
}

double rmsDb(const Signal& s) {
  double acc = 0;
  for (float v : s) acc += double(v) * v;
  return s.empty() ? -200 : 10 * std::log10(std::max(1e-20, acc / double(s.size())));
}

// Renders one loop. The buffer runs past the loop end by kTailSeconds; that overflow (note releases,
// reverb) is then added onto the start, which is exactly what the start sounds like when the loop
// plays after itself. The result repeats without a seam.
StereoLoop render(const Song& song, std::uint64_t seed) {
  const double samplesPerBeat = kRate * 60.0 / song.bpm;
  const std::size_t loopLen = static_cast<std::size_t>(std::lround(samplesPerBeat * song.bars * kBeatsPerBar));
  const std::size_t bufLen = loopLen + samplesOf(kTailSeconds);
  Signal left(bufLen, 0.0f), right(bufLen, 0.0f), send(bufLen, 0.0f);
  Rng rng(seed);
  for (const Track& tr : song.tracks) {
    Signal mono(bufLen, 0.0f);
    for (const NoteEvent& n : tr.notes) {
      const double start = beatSeconds(song, n.beat);
      const double gate = (beatSeconds(song, n.beat + n.len) - start) * tr.legato;
      const double vel = std::clamp(n.vel * (1.0 + 0.08 * rng.bipolar()), 0.0, 1.0);  // a human hand
      Signal v = tr.instrument(midiHz(n.midi), gate, vel, rng);
      const std::size_t at = samplesOf(start);
      if (at + v.size() > bufLen) v.resize(bufLen - std::min(bufLen, at));
      mixInto(mono, v, at);
    }
    // Level the track by its looped RMS so the mix is set in dB, not by trial.
    Signal folded(mono.begin(), mono.begin() + long(loopLen));
    for (std::size_t i = loopLen; i < bufLen; ++i) folded[i - loopLen] += mono[i];
    const double gain = dbToGain(tr.levelDb - rmsDb(folded));
    panInto(left, right, mono, tr.pan, gain);
    mixInto(send, mono, 0, gain * tr.reverbSend);
  }
  Biquad::highpass(200, 0.7).apply(send);  // keep the bass and kick dry and tight
  Signal wetL, wetR;
  reverbStereo(send, send, wetL, wetR, song.room);
  mixInto(left, wetL, 0, song.reverbWet);
  mixInto(right, wetR, 0, song.reverbWet);

  StereoLoop out;
  out.bpm = song.bpm;
  out.bars = song.bars;
  out.left.assign(left.begin(), left.begin() + long(loopLen));
  out.right.assign(right.begin(), right.begin() + long(loopLen));
  for (std::size_t i = loopLen; i < bufLen; ++i) {
    out.left[(i - loopLen) % loopLen] += left[i];
    out.right[(i - loopLen) % loopLen] += right[i];
  }
  // A DC offset would make the seam a step; remove the mean of the exact loop (a constant, so the loop
  // stays periodic).
  for (Signal* ch : {&out.left, &out.right}) {
    double mean = 0;
    for (float v : *ch) mean += v;
    mean /= double(ch->size());
    for (auto& v : *ch) v = static_cast<float>(v - mean);
  }
  normaliseStereo(out.left, out.right, song.masterDb, -1.0);
  return out;
}

// ---- Instruments -------------------------------------------------------------------------------

// Release tail shape shared by the plucked instruments: full level while held, a short smooth fall after.
double keyEnv(double t, double gate, double release) {
  if (t < gate) return 1.0;
  return t < gate + release ? 0.5 + 0.5 * std::cos(kPi * (t - gate) / release) : 0.0;
}

// Renders f(t) for `seconds`; the last 15 ms always fade to zero so a voice cut short never clicks.
template <class F>
Signal voice(double seconds, F&& f) {
  Signal s(samplesOf(seconds));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(f(double(i) / kRate));
  fadeOut(s, std::min(0.015, 0.25 * seconds));
  return s;
}

// Title lead: a bright pulse with a bell-ish octave on the attack and a vibrato that blooms on long notes.
Signal titleLead(double f, double gate, double vel, Rng&) {
  Osc pulse;
  Phase body, ting;
  Svf lp;
  const Adsr env{0.006, 0.14, 0.6, 0.07};
  return voice(env.length(gate), [&](double t) {
    const double vib = 14 * smoothStep(t, 0.15, 0.35) * sine01(5.2 * t);
    const double pf = f * std::pow(2.0, vib / 1200.0);
    const double cutoff = std::min(9000.0, pf * (2.2 + 4.0 * percEnv(t, 0.005, 0.08)));
    double v = 0.6 * lp.lowpass(pulse.next(Wave::Square, pf, 0.32), cutoff, 0.8);
    v += 0.35 * sine01(body.step(pf));
    v += 0.25 * sine01(ting.step(2 * pf)) * percEnv(t, 0.002, 0.05);
    return v * env.at(t, gate) * (0.5 + 0.5 * vel);
  });
}

// Title chords: a short FM electric-piano "pah" on the off-beats.
Signal ePiano(double f, double gate, double vel, Rng&) {
  Phase car, mod, tine;
  const double release = 0.08;
  return voice(gate + release, [&](double t) {
    const double index = (1.6 * vel) * std::exp(-t / 0.12) + 0.25;
    const double c = car.step(f);
    const double m = mod.step(f);
    double v = fmOp(c, m, index) * percEnv(t, 0.002, 0.45);
    v += 0.12 * sine01(tine.step(f * 7.0)) * percEnv(t, 0.001, 0.025);
    return v * keyEnv(t, gate, release) * (0.4 + 0.6 * vel);
  });
}

// Title bass: saw and sine through a plucky resonant low-pass.
Signal synthBass(double f, double gate, double vel, Rng&) {
  Osc saw;
  Phase sub;
  Svf lp;
  const Adsr env{0.003, 0.25, 0.6, 0.05};
  return voice(env.length(gate), [&](double t) {
    const double cutoff = 220 + 1500 * vel * percEnv(t, 0.002, 0.07);
    const double v = lp.lowpass(float(0.7 * saw.next(Wave::Saw, f)), cutoff, 1.1) + 0.55 * sine01(sub.step(f));
    return v * env.at(t, gate);
  });
}

Signal kick(double, double, double vel, Rng& rng) {
  Phase p;
  Svf click;
  return voice(0.35, [&](double t) {
    const double f = 50 + 110 * std::exp(-t / 0.025);
    return vel * (sine01(p.step(f)) * percEnv(t, 0.001, 0.16) +
                  0.3 * click.highpass(float(rng.bipolar()), 3000) * percEnv(t, 0.0003, 0.003));
  });
}

Signal clap(double, double, double vel, Rng& rng) {
  Svf bp;
  Phase tone;
  return voice(0.3, [&](double t) {
    // three quick hands, then the room of the clap
    double e = 0;
    for (int k = 0; k < 3; ++k) e += percEnv(t - 0.009 * k, 0.0005, 0.006);
    e += 0.6 * percEnv(t - 0.02, 0.002, 0.07);
    return vel * (bp.bandpass(float(rng.bipolar()), 1300, 1.3) * e +
                  0.25 * sine01(tone.step(200)) * percEnv(t, 0.001, 0.04));
  });
}

Signal closedHat(double, double, double vel, Rng& rng) {
  Svf hp;
  return voice(0.1, [&](double t) {
    return vel * hp.highpass(float(rng.bipolar()), 7500, 0.8) * percEnv(t, 0.0005, 0.022);
  });
}

Signal shaker(double, double, double vel, Rng& rng) {
  Svf bp;
  return voice(0.12, [&](double t) {
    return vel * bp.bandpass(float(rng.bipolar()), 6500, 1.2) * smoothStep(t, 0, 0.012) * std::exp(-t / 0.03);
  });
}

Signal rim(double, double, double vel, Rng& rng) {
  Phase p;
  Svf bp;
  return voice(0.08, [&](double t) {
    return vel * (0.7 * sine01(p.step(1650)) * percEnv(t, 0.0005, 0.012) +
                  0.5 * bp.bandpass(float(rng.bipolar()), 3200, 1.5) * percEnv(t, 0.0003, 0.005));
  });
}

// Level melody: a warm marimba. The bar rings on by itself; a long note only rings a little longer.
Signal marimba(double f, double gate, double vel, Rng& rng) {
  Phase a, b, c;
  Svf strike;
  const double tau = std::clamp(0.25 + 0.3 * gate, 0.25, 0.7);
  const double length = 4 * tau;
  return voice(length, [&](double t) {
    // The upper partials die within a fraction of the note; skip them once they are below -80 dB.
    double v = sine01(a.step(f)) * percEnv(t, 0.0015, tau);
    if (t < tau * 0.2 * 9) v += 0.22 * sine01(b.step(f * 3.93)) * percEnv(t, 0.001, tau * 0.2);
    if (t < tau * 0.06 * 9) v += 0.05 * sine01(c.step(f * 9.2)) * percEnv(t, 0.001, tau * 0.06);
    if (t < 0.04) v += 0.12 * strike.bandpass(float(rng.bipolar()), f * 4, 1.5) * percEnv(t, 0.0005, 0.004);
    return v * (0.5 + 0.5 * vel);
  });
}

// Level chords: a soft pad of three detuned saws behind a gentle low-pass and a slow swell.
Signal pad(double f, double gate, double vel, Rng& rng) {
  Osc s1(rng.uniform()), s2(rng.uniform()), s3(rng.uniform());
  Svf lp;
  const Adsr env{0.3, 0.6, 0.8, 0.6};
  return voice(env.length(gate), [&](double t) {
    const double raw = s1.next(Wave::Saw, f * 0.9965) + s2.next(Wave::Saw, f) + s3.next(Wave::Saw, f * 1.0035);
    return lp.lowpass(float(raw / 3), 1300, 0.6) * env.at(t, gate) * vel;
  });
}

// Level bass: round sine with a little triangle for definition on small speakers.
Signal softBass(double f, double gate, double vel, Rng&) {
  Phase p;
  Osc tri;
  Svf lp;
  const Adsr env{0.008, 0.4, 0.65, 0.09};
  return voice(env.length(gate), [&](double t) {
    const double v = sine01(p.step(f)) + 0.35 * lp.lowpass(tri.next(Wave::Triangle, 2 * f), 900);
    return v * env.at(t, gate) * vel;
  });
}

// Level arpeggio: a quiet kalimba.
Signal kalimba(double f, double gate, double vel, Rng&) {
  Phase a, b;
  return voice(0.7, [&](double t) {
    double v = sine01(a.step(f)) * percEnv(t, 0.001, 0.28);
    if (t < 0.25) v += 0.18 * sine01(b.step(f * 5.95)) * percEnv(t, 0.0008, 0.025);
    return v * vel * keyEnv(t, std::max(gate, 0.4), 0.25);
  });
}

// ---- The two pieces ----------------------------------------------------------------------------

// Bass line from a progression: `pattern` lists (beat offset, length, degree) per chord, degree 0 the
// root, 7 the fifth, 12 the octave; patterns longer than a half-bar chord are cut at its end.
struct BassStep {
  double at, len;
  int interval;
};
std::vector<NoteEvent> bassLine(const std::vector<Chord>& chords, const std::vector<BassStep>& pattern, int low,
                                double vel) {
  std::vector<NoteEvent> out;
  for (const Chord& c : chords) {
    const int root = above(c.root, low);
    for (const BassStep& s : pattern)
      if (s.at < c.len - 1e-9) out.push_back({c.beat + s.at, std::min(s.len, c.len - s.at), root + s.interval, vel});
  }
  return out;
}

// Chord hits at the given beat offsets inside each chord.
std::vector<NoteEvent> chordHits(const std::vector<Chord>& chords, const std::vector<double>& offsets, double len,
                                 int low, double vel) {
  std::vector<NoteEvent> out;
  for (const Chord& c : chords)
    for (double o : offsets)
      if (o < c.len - 1e-9)
        for (int m : voicing(c, low)) out.push_back({c.beat + o, len, m, vel});
  return out;
}

Song titleSong() {
  Song s;
  s.bpm = 112;  // 23625 samples a beat: the loop length is a whole number of samples
  s.bars = 16;
  s.swing = 0.56;
  s.room = {0.55, 0.45, 0.015};
  s.reverbWet = 0.22;
  s.masterDb = -18;

  const auto chords = parseProgression({"C", "Am", "F", "G", "C", "Am", "Dm G", "C",
                                        "F", "G", "Em Am", "F G", "C", "Am", "F G", "C G7"});
  const std::string melody =
      "E5:.5 G5:.5 C6:1 G5:.5 E5:.5 G5:1 | A5:.5 C6:.5 E6:1 C6:.5 A5:.5 C6:1 | "
      "A5:1 G5:.5 F5:.5 A5:.5 C6:1.5 | B5:.5 A5:.5 G5:.5 F5:.5 D5:1 r:1 | "
      "E5:.5 G5:.5 C6:1 D6:.5 C6:.5 G5:1 | A5:.5 C6:.5 E6:1 D6:.5 C6:.5 A5:1 | "
      "F5:.5 A5:.5 D6:1 B5:.5 G5:.5 D6:1 | C6:1.5 G5:.5 C6:1 r:1 | "
      "A5:.75 A5:.25 C6:.5 A5:.5 F5:1 A5:1 | B5:.75 B5:.25 D6:.5 B5:.5 G5:1 B5:1 | "
      "G5:.5 B5:.5 E6:1 E6:.5 C6:.5 A5:1 | A5:.5 C6:.5 F6:1 D6:.5 B5:.5 G5:1 | "
      "E6:1 D6:.5 C6:.5 G5:1 E5:1 | A5:.5 B5:.5 C6:.5 E6:.5 D6:1 C6:1 | "
      "C6:.5 A5:.5 F5:1 G5:.5 A5:.5 B5:1 | C6:1 G5:.5 E5:.5 B4:.5 D5:.5 F5:.5 D5:.5";

  Track lead{"lead", titleLead, parseMelody(melody, 0.9), -14, 0.1, 0.25, 0.82};
  for (auto& n : lead.notes)
    if (std::fmod(n.beat, 1.0) == 0.0) n.vel = 1.0;  // lean on the beats
  Track keys{"keys", ePiano, chordHits(chords, {1.0, 3.0, 3.5}, 0.45, 60, 0.8), -20, -0.3, 0.3, 1.0};
  Track bass{"bass", synthBass,
             bassLine(chords, {{0, 0.75, 0}, {1.5, 0.4, 12}, {2, 0.75, 7}, {3.5, 0.4, 12}}, 40, 0.9), -16, 0, 0.0,
             0.9};

  Track kickTrack{"kick", kick, {}, -18, 0, 0.0};
  Track clapTrack{"clap", clap, {}, -22, 0.05, 0.2};
  Track hatTrack{"hat", closedHat, {}, -29, 0.35, 0.05};
  Track shakerTrack{"shaker", shaker, {}, -32, -0.4, 0.1};
  for (int bar = 0; bar < s.bars; ++bar) {
    const bool turn = bar % 4 == 3;
    addSteps(kickTrack.notes, turn ? "x.......x.x....." : "x.......x.......", bar);
    addSteps(clapTrack.notes, bar % 8 == 7 ? "....x.......x.xo" : "....x.......x...", bar);
    addSteps(hatTrack.notes, "o.X.o.X.o.X.o.X.", bar);
    if (bar >= 8) addSteps(shakerTrack.notes, "xoxoxoxoxoxoxoxo", bar);  // the second half lifts
  }
  s.tracks = {lead, keys, bass, kickTrack, clapTrack, hatTrack, shakerTrack};
  return s;
}

Song levelSong() {
  Song s;
  s.bpm = 98;  // 27000 samples a beat
  s.bars = 16;
  s.swing = 0.54;
  s.room = {0.65, 0.5, 0.02};
  s.reverbWet = 0.25;
  s.masterDb = -21;

  const auto chords = parseProgression({"G", "Em", "C", "D", "G", "Em", "Am D", "G",
                                        "C", "D", "Bm Em", "C D", "G", "Em", "C D", "G D7"});
  const std::string melody =
      "B4:1 D5:1 G5:1.5 r:.5 | E5:1 G5:.5 F#5:.5 E5:1 r:1 | E5:1 D5:.5 C5:.5 E5:2 | D5:1 F#5:1 A5:1.5 r:.5 | "
      "B5:1 A5:.5 G5:.5 D5:1 r:1 | E5:1 G5:.5 B5:.5 A5:1 G5:1 | A5:1 C6:1 A5:.5 F#5:.5 D5:1 | G5:2.5 r:1.5 | "
      "E5:1 G5:1 C6:1.5 r:.5 | F#5:1 A5:1 D6:1.5 r:.5 | D6:1 B5:1 G5:1 E5:1 | E5:1 G5:1 F#5:1 A5:1 | "
      "B5:1.5 A5:.5 G5:1 D5:1 | E5:1 F#5:.5 G5:.5 B5:2 | C6:1 B5:.5 A5:.5 A5:1 F#5:1 | G5:2 r:1 A4:.5 C5:.5";

  Track mel{"marimba", marimba, parseMelody(melody, 0.85), -16, 0.15, 0.35, 1.0};
  Track pads{"pad", pad, {}, -22, -0.25, 0.4, 1.0};
  for (const Chord& c : chords)
    for (int m : voicing(c, 55)) pads.notes.push_back({c.beat, c.len, m, 0.7});
  Track bass{"bass", softBass, bassLine(chords, {{0, 2.5, 0}, {3, 0.9, 0}}, 40, 0.85), -18, 0, 0.0, 0.9};
  Track arp{"kalimba", kalimba, {}, -25, 0.45, 0.45, 1.0};
  // The second half gets a quiet running arpeggio for some motion.
  const int order[] = {0, 1, 2, 1};
  for (const Chord& c : chords) {
    if (c.beat < 8 * kBeatsPerBar) continue;
    const auto v = voicing(c, 67);
    for (int i = 0; double(i) * 0.5 < c.len - 1e-9; ++i)
      arp.notes.push_back({c.beat + 0.5 * i, 0.5, v[std::size_t(order[i % 4]) % v.size()], i % 2 ? 0.55 : 0.8});
  }
  Track kickTrack{"kick", kick, {}, -22, 0, 0.0};
  Track rimTrack{"rim", rim, {}, -28, -0.15, 0.2};
  Track shakerTrack{"shaker", shaker, {}, -30, 0.35, 0.1};
  for (int bar = 0; bar < s.bars; ++bar) {
    addSteps(kickTrack.notes, bar % 4 == 3 ? "x.........x...x." : "x.........x.....", bar);
    addSteps(rimTrack.notes, "....x.......x...", bar);
    addSteps(shakerTrack.notes, "o.x.o.x.o.x.o.x.", bar);
  }
  s.tracks = {mel, pads, bass, arp, kickTrack, rimTrack, shakerTrack};
  return s;
}

}  // namespace

StereoLoop makeTitleMusic() { return render(titleSong(), 0x7469746C65ull); }
StereoLoop makeLevelMusic() { return render(levelSong(), 0x6C6576656Cull); }

}  // namespace assetgen::snd
