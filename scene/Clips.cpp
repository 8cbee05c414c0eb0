#include "scene/Clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using Buffer = std::vector<float>;

constexpr double kRate = kClipSampleRate;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

int ToSamples(double seconds) { return int(std::lround(seconds * kRate)); }

double Seconds(int sample) { return sample / kRate; }

// 0 before 0, 1 after 1, and an S-shaped rise between: the ramp used for every
// fade, so no edge of any sound starts or stops abruptly.
double Smooth(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3.0 - 2.0 * x);
}

double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A small seeded generator (splitmix64): the noise in every clip is the same
// on every run and with every standard library.
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed) {}

  // Uniform in [-1, 1).
  double Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }

  // Uniform in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * 0.5 * (Next() + 1.0); }

 private:
  uint64_t state_;
};

// A state-variable filter in trapezoidal form; its band-pass output (gain 1
// at the centre) turns white noise into swishes and taps.
class BandPass {
 public:
  BandPass(double centre, double q) { Tune(centre, q); }

  void Tune(double centre, double q) {
    const double g = std::tan(kPi * std::min(centre, 0.45 * kRate) / kRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }

  double Step(double x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return k_ * v1;
  }

 private:
  double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
  double ic1_ = 0.0, ic2_ = 0.0;
};

// Scales the sound so its loudest sample sits at `peak` of full scale and
// stores it as a clip.
AudioClipRef ToClip(std::string name, const Buffer& sound, double peak) {
  float loudest = 0.0f;
  for (float x : sound) loudest = std::max(loudest, std::abs(x));
  const double scale = loudest > 0.0f ? peak * 32767.0 / loudest : 0.0;
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = kClipSampleRate;
  clip->samples.reserve(sound.size());
  for (float x : sound) {
    const long v = std::lround(x * scale);
    clip->samples.push_back(int16_t(std::clamp(v, -32767L, 32767L)));
  }
  return clip;
}

// Fades the ends of an effect in and out, so it starts and stops at silence,
// then stores it at the given peak.
AudioClipRef FinishEffect(std::string name, Buffer sound, double peak, double fadeIn,
                          double fadeOut) {
  const int n = int(sound.size());
  const int in = std::max(1, ToSamples(fadeIn));
  const int out = std::max(1, ToSamples(fadeOut));
  for (int i = 0; i < n; ++i) {
    const double gain = Smooth(double(i) / in) * Smooth(double(n - 1 - i) / out);
    sound[i] = float(sound[i] * gain);
  }
  return ToClip(std::move(name), sound, peak);
}

// A wooden tick: a sine whose pitch falls quickly, an inharmonic overtone that
// dies faster, and a breath of filtered noise on the attack.
Buffer SynthesiseClick() {
  Buffer out(ToSamples(0.05));
  Noise noise(0xC11C0001);
  BandPass air(5200.0, 0.9);
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(int(i));
    phase += kTwoPi * (1150.0 + 450.0 * std::exp(-t / 0.004)) / kRate;
    const double body = std::sin(phase) * std::exp(-t / 0.009);
    const double overtone = 0.3 * std::sin(2.71 * phase) * std::exp(-t / 0.003);
    const double tick = 0.3 * air.Step(noise.Next()) * std::exp(-t / 0.0015);
    out[i] = float(body + overtone + tick);
  }
  return out;
}

// A card turned onto a pile: a swish of noise rising in pitch as the card
// flies, then a soft papery tap with a faint thump as it lands.
Buffer SynthesiseReveal() {
  Buffer out(ToSamples(0.17));
  Noise noise(0x5E7EA1);
  BandPass swish(1500.0, 1.1);
  BandPass tap(1100.0, 0.7);
  BandPass crisp(3200.0, 1.0);
  constexpr double kLanding = 0.075;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(int(i));
    swish.Tune(1500.0 + 3000.0 * Smooth(t / 0.07), 1.1);
    const double flight = Smooth(t / 0.03) * (1.0 - Smooth((t - 0.03) / 0.06));
    double v = 0.55 * flight * swish.Step(noise.Next());
    const double u = t - kLanding;
    if (u >= 0.0) {
      const double hit = Smooth(u / 0.0015) * std::exp(-u / 0.014);
      const double grain = noise.Next();
      v += hit * (0.9 * tap.Step(grain) + 0.4 * crisp.Step(grain));
      v += 0.3 * Smooth(u / 0.002) * std::sin(kTwoPi * 190.0 * u) * std::exp(-u / 0.02);
    }
    out[i] = float(v);
  }
  return out;
}

// One partial of a tone: a sine at `ratio` times the tone's pitch with
// loudness `amp`, decaying with time constant `tau` seconds (0: no decay).
struct Partial {
  double ratio, amp, tau;
};

// A partial struck at sample `start` of a tone at `freq`.
struct Strike {
  int start;
  double freq;
  Partial partial;
};

// Adds the decaying sines of the strikes to out, each rising over `attack`
// samples from its start. The sines are made side by side, one sample of each
// in turn, so their recurrences overlap instead of waiting on each other; each
// sample still receives the sines in the order given, so the sum is the same
// as that of one sine after the other.
void AddStrikes(Buffer& out, const std::vector<Strike>& strikes, int attack) {
  struct Sine {
    int start;
    double amp, c, d, y0, y1;  // y0, y1: r^n sin(n w) for the next two n
  };
  std::vector<Sine> sines;
  int first = int(out.size());
  for (const Strike& s : strikes) {
    const Partial& p = s.partial;
    const double w = kTwoPi * s.freq * p.ratio / kRate;
    const double r = p.tau > 0.0 ? std::exp(-1.0 / (p.tau * kRate)) : 1.0;
    sines.push_back({s.start, p.amp, 2.0 * r * std::cos(w), r * r, 0.0, r * std::sin(w)});
    first = std::min(first, s.start);
  }
  std::vector<double> rise(size_t(std::max(attack, 0)));
  for (size_t k = 0; k < rise.size(); ++k) rise[k] = Smooth(double(k) / attack);
  for (size_t i = size_t(std::max(first, 0)); i < out.size(); ++i) {
    float sum = out[i];
    for (Sine& s : sines) {
      const int k = int(i) - s.start;
      if (k < 0) continue;
      const double gain = k < attack ? rise[size_t(k)] : 1.0;  // the rise's Smooth is 1 from there on
      sum += float(s.amp * gain * s.y0);
      const double y2 = s.c * s.y1 - s.d * s.y0;
      s.y0 = s.y1;
      s.y1 = y2;
    }
    out[i] = sum;
  }
}

// A bright rising chime (C6 then F6, glassy harmonics, a slight chorus) over a
// faint falling swoosh of air.
Buffer SynthesiseSwap() {
  Buffer out(ToSamples(0.36));
  static const std::array<Partial, 4> kChime = {
      {{1.0, 1.0, 0.085}, {1.003, 0.3, 0.085}, {2.0, 0.28, 0.04}, {3.0, 0.07, 0.02}}};
  struct Note {
    double start, freq, amp, stretch;
  };
  constexpr std::array<Note, 2> kNotes = {{{0.0, 1046.50, 1.0, 1.0}, {0.075, 1396.91, 0.85, 1.3}}};
  std::vector<Strike> strikes;
  for (const Note& note : kNotes) {
    for (Partial p : kChime) {
      p.amp *= note.amp;
      p.tau *= note.stretch;
      strikes.push_back({ToSamples(note.start), note.freq, p});
    }
  }
  AddStrikes(out, strikes, ToSamples(0.002));
  Noise noise(0x5A4B);
  BandPass air(7000.0, 1.2);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(int(i));
    air.Tune(7000.0 - 3500.0 * Smooth(t / 0.15), 1.2);
    const double env = Smooth(t / 0.05) * (1.0 - Smooth((t - 0.05) / 0.12));
    out[i] += float(0.12 * env * air.Step(noise.Next()));
  }
  return out;
}

// A soft "no": two low muted plucks, the second a fourth lower, like a
// knuckle on the felt. Quiet beside the other effects.
Buffer SynthesiseRefuse() {
  Buffer out(ToSamples(0.16));
  static const std::array<Partial, 3> kPluck = {{{1.0, 1.0, 0.03}, {2.01, 0.25, 0.012}, {3.02, 0.08, 0.006}}};
  constexpr std::array<std::pair<double, double>, 2> kNotes = {{{0.0, 311.13}, {0.065, 233.08}}};
  std::vector<Strike> strikes;
  for (const auto& [start, freq] : kNotes)
    for (const Partial& p : kPluck) strikes.push_back({ToSamples(start), freq, p});
  AddStrikes(out, strikes, ToSamples(0.003));
  return out;
}

// The win: a rising arpeggio of bells (C, E, G, C, E) ringing on under a
// shimmer of high partials, about a second and a half.
Buffer SynthesiseWin() {
  Buffer out(ToSamples(1.6));
  static const std::array<Partial, 4> kBell = {
      {{1.0, 1.0, 0.45}, {2.0, 0.35, 0.22}, {3.01, 0.16, 0.12}, {4.2, 0.08, 0.06}}};
  constexpr std::array<int, 5> kNotes = {72, 76, 79, 84, 88};
  std::vector<Strike> strikes;
  for (size_t n = 0; n < kNotes.size(); ++n)
    for (const Partial& p : kBell) strikes.push_back({ToSamples(0.09 * double(n)), MidiToHz(kNotes[n]), p});
  AddStrikes(out, strikes, ToSamples(0.004));
  return out;
}

// The dealing riffle: one short flick of band-passed noise with a tiny thump
// every 0.03 s, each a little different in pitch, loudness and timing.
Buffer SynthesiseDistribute() {
  constexpr double kLength = 1.8, kInterval = 0.03, kFlick = 0.018;
  Buffer out(ToSamples(kLength));
  Noise noise(0xD15781);
  const int flicks = int((kLength - kFlick) / kInterval) + 1;
  // Every flick's envelopes, by sample from its onset: made once, not per flick.
  struct Shape {
    double u, env, rise, decay;
  };
  std::vector<Shape> shape(size_t(ToSamples(kFlick)));
  for (size_t k = 0; k < shape.size(); ++k) {
    const double u = Seconds(int(k));
    shape[k] = {u, Smooth(u / 0.0012) * std::exp(-u / 0.0035) * (1.0 - Smooth((u - (kFlick - 0.004)) / 0.004)),
                Smooth(u / 0.001), std::exp(-u / 0.006)};
  }
  for (int c = 0; c < flicks; ++c) {
    const double onset = std::max(0.002, 0.004 + c * kInterval + noise.Range(-0.002, 0.002));
    const double amp = noise.Range(0.55, 1.0);
    const double thump = noise.Range(260.0, 340.0);
    BandPass flick(noise.Range(2000.0, 3800.0), 1.3);
    const int first = ToSamples(onset);
    const int last = std::min(int(out.size()), first + ToSamples(kFlick));
    for (int i = first; i < last; ++i) {
      const Shape& at = shape[size_t(i - first)];
      const double body = 0.2 * std::sin(kTwoPi * thump * at.u) * at.decay;
      out[i] += float(amp * (at.env * flick.Step(noise.Next()) + at.rise * body));
    }
  }
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(int(i));
    out[i] = float(out[i] * Smooth(t / 0.05) * Smooth((kLength - t) / 0.12));
  }
  return out;
}

// --- Music ---------------------------------------------------------------

constexpr double kBeat = 0.75;  // 80 beats a minute
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 8;
constexpr double kBar = kBeat * kBeatsPerBar;

// A note on the loop: when it starts, its pitch and loudness, its envelope
// (rise, hold, fall, in seconds) and the partials that make its timbre.
struct Tone {
  double start, freq, amp;
  double attack, hold, release;
  const std::vector<Partial>* timbre;
};

// One partial as it sounds through a tone: gain r^n sin(n w), made 16
// samples at a time as the imaginary part of z q^k, with z = q^(block start)
// and q = r e^(iw). The samples of a block do not wait on each other, so
// making them is quick.
class DecayingSine {
 public:
  static constexpr int kBlock = 16;

  DecayingSine(double w, double r, double gain) {
    for (int k = 0; k < kBlock; ++k) {
      const double rk = gain * std::pow(r, k);
      qr_[k] = float(rk * std::cos(k * w));
      qi_[k] = float(rk * std::sin(k * w));
    }
    const double rb = std::pow(r, kBlock);
    br_ = rb * std::cos(kBlock * w);
    bi_ = rb * std::sin(kBlock * w);
  }

  // Adds the next block of samples to block.
  void AddNextBlock(std::array<float, kBlock>& block) {
    const float zr = float(zr_), zi = float(zi_);
    for (int k = 0; k < kBlock; ++k) block[k] += zr * qi_[k] + zi * qr_[k];
    const double nr = zr_ * br_ - zi_ * bi_;
    zi_ = zr_ * bi_ + zi_ * br_;
    zr_ = nr;
  }

 private:
  std::array<float, kBlock> qr_{}, qi_{};
  double br_ = 0.0, bi_ = 0.0;
  double zr_ = 1.0, zi_ = 0.0;
};

// The envelope of a tone: a smooth rise over `attack` samples, `hold` samples
// at full level, a smooth fall over `release` samples, then silence up to a
// whole number of blocks.
Buffer EnvelopeOf(int attack, int hold, int release) {
  constexpr int kBlock = DecayingSine::kBlock;
  const int length = attack + hold + release;
  Buffer shape(size_t((length + kBlock - 1) / kBlock * kBlock), 0.0f);
  for (int i = 0; i < length; ++i) {
    shape[i] = float(i < attack          ? Smooth(double(i) / attack)
                     : i < attack + hold ? 1.0
                                         : 1.0 - Smooth(double(i - attack - hold) / release));
  }
  return shape;
}

// Adds a tone to the loop; what runs past the end wraps round to the start,
// so the loop's last sample leads straight into its first.
void AddTone(Buffer& loop, const Tone& tone, const Buffer& envelope) {
  std::vector<DecayingSine> partials;
  for (const Partial& p : *tone.timbre) {
    const double w = kTwoPi * tone.freq * p.ratio / kRate;
    if (w >= 0.9 * kPi) continue;  // above what the rate can carry: left silent
    const double decay = p.tau > 0.0 ? std::exp(-1.0 / (p.tau * kRate)) : 1.0;
    partials.emplace_back(w, decay, tone.amp * p.amp);
  }
  constexpr int kBlock = DecayingSine::kBlock;
  const int n = int(loop.size());
  int at = ToSamples(tone.start) % n;
  std::array<float, kBlock> block;
  for (size_t start = 0; start < envelope.size(); start += kBlock) {
    block.fill(0.0f);
    for (DecayingSine& partial : partials) partial.AddNextBlock(block);
    for (int k = 0; k < kBlock; ++k) block[k] *= envelope[start + k];
    if (at + kBlock <= n) {
      for (int k = 0; k < kBlock; ++k) loop[at + k] += block[k];
      at += kBlock;
      if (at == n) at = 0;
    } else {
      for (int k = 0; k < kBlock; ++k) {
        loop[at] += block[k];
        if (++at == n) at = 0;
      }
    }
  }
}

// A small mono reverb (parallel combs into series all-passes) that gives the
// music a soft room. It runs at a quarter of the clip rate: the echo of a
// room is dull anyway, and it costs a quarter as much. Every delay is longer
// than a block, so a block's samples never wait on each other.
class Reverb {
 public:
  static constexpr size_t kDownsample = 4;

  Reverb() {
    for (size_t c = 0; c < kCombs; ++c) combs_[c].line.resize(kCombLengths[c]);
    for (size_t p = 0; p < kPasses; ++p) passes_[p].line.resize(kPassLengths[p]);
  }

  // Replaces each sample of sound by its echo in the room.
  void Process(Buffer& sound) {
    for (size_t start = 0; start < sound.size(); start += kBlock) {
      const size_t count = std::min(kBlock, sound.size() - start);
      std::array<float, kBlock> wet{};
      for (Line& comb : combs_) RunComb(comb, sound.data() + start, wet.data(), count);
      for (size_t k = 0; k < count; ++k) wet[k] *= 1.0f / kCombs;
      for (Line& pass : passes_) RunAllPass(pass, wet.data(), count);
      std::copy_n(wet.begin(), count, sound.begin() + long(start));
    }
  }

 private:
  static constexpr size_t kBlock = 64, kCombs = 6, kPasses = 3;
  static constexpr std::array<size_t, kCombs> kCombLengths = {389, 404, 373, 356, 319, 339};
  static constexpr std::array<size_t, kPasses> kPassLengths = {139, 110, 85};
  static constexpr float kFeedback = 0.8f;

  struct Line {
    Buffer line;
    size_t at = 0;
  };

  // Calls visit(slot, k) for the next count slots of a delay line.
  template <typename Visit>
  static void Walk(Line& delay, size_t count, Visit visit) {
    for (size_t k = 0; k < count;) {
      const size_t run = std::min(count - k, delay.line.size() - delay.at);
      float* slots = delay.line.data() + delay.at;
      for (size_t j = 0; j < run; ++j) visit(slots[j], k + j);
      k += run;
      delay.at = (delay.at + run) % delay.line.size();
    }
  }

  static void RunComb(Line& comb, const float* in, float* wet, size_t count) {
    Walk(comb, count, [&](float& slot, size_t k) {
      wet[k] += slot;
      slot = in[k] + slot * kFeedback;
    });
  }

  static void RunAllPass(Line& pass, float* wet, size_t count) {
    Walk(pass, count, [&](float& slot, size_t k) {
      const float out = slot - wet[k];
      slot = wet[k] + slot * 0.5f;
      wet[k] = out;
    });
  }

  std::array<Line, kCombs> combs_;
  std::array<Line, kPasses> passes_;
};

// The loop's echo in the room, at a quarter of the rate. The room first hears
// the loop's last seconds, so its echo at the start is the echo of the end.
Buffer EchoOfLoop(const Buffer& loop) {
  constexpr size_t kDown = Reverb::kDownsample;
  Buffer echo(loop.size() / kDown);
  for (size_t j = 0; j < echo.size(); ++j) {
    float sum = 0.0f;
    for (size_t k = 0; k < kDown; ++k) sum += loop[j * kDown + k];
    echo[j] = sum / kDown;
  }
  const size_t warmUp = std::min(echo.size(), size_t(ToSamples(3.0)) / kDown);
  Buffer tail(echo.end() - long(warmUp), echo.end());
  Reverb room;
  room.Process(tail);
  room.Process(echo);
  return echo;
}

// Adds the room's echo and a gentle low-pass to the loop, both wrapping round
// its end so the seam stays closed.
void AddRoom(Buffer& loop) {
  constexpr size_t kDown = Reverb::kDownsample;
  const Buffer echo = EchoOfLoop(loop);
  const size_t m = echo.size();
  Buffer wet(loop.size());
  for (size_t j = 0; j < m; ++j) {
    const float from = echo[j], to = echo[j + 1 == m ? 0 : j + 1];
    for (size_t k = 0; k < kDown; ++k) {
      const size_t i = j * kDown + k;
      wet[i] = loop[i] + 0.35f * (from + (to - from) * (float(k) / kDown));
    }
  }
  const double lowPass = 1.0 - std::exp(-kTwoPi * 6000.0 / kRate);
  double soft = 0.0;
  for (size_t i = wet.size() - 64; i < wet.size(); ++i) soft += lowPass * (wet[i] - soft);
  for (size_t i = 0; i < wet.size(); ++i) loop[i] = float(soft += lowPass * (wet[i] - soft));
}

struct Bar {
  std::array<int, 4> pad;  // MIDI notes of the chord, low to high
  int bass;
};

// Fmaj7, Am7, Bbmaj9, C9sus4, Dm7, Am7, Gm7, C, then back to Fmaj7.
constexpr std::array<Bar, kBars> kBarsOfLoop = {{
    {{53, 57, 60, 64}, 41},
    {{55, 57, 60, 64}, 45},
    {{53, 57, 60, 62}, 46},
    {{55, 60, 62, 65}, 48},
    {{53, 57, 60, 62}, 50},
    {{55, 57, 60, 64}, 45},
    {{53, 55, 58, 62}, 43},
    {{52, 55, 60, 64}, 48},
}};

struct MelodyNote {
  int bar, beat, note, beats;
};

constexpr std::array<MelodyNote, 13> kMelody = {{
    {0, 0, 81, 3},
    {0, 3, 79, 1},
    {1, 0, 76, 4},
    {2, 0, 77, 2},
    {2, 2, 74, 2},
    {3, 0, 72, 4},
    {4, 0, 77, 3},
    {4, 3, 76, 1},
    {5, 0, 72, 2},
    {5, 2, 76, 2},
    {6, 0, 74, 2},
    {6, 2, 70, 2},
    {7, 0, 72, 4},
}};

// Which chord tone (an octave up) each eighth of a bar plucks; the last
// eighth of each four-bar phrase rests.
constexpr std::array<int, 8> kArpeggio = {0, 1, 2, 3, 1, 2, 3, 2};

const std::vector<Partial> kPad = {{0.9994, 0.5, 0.0}, {1.0006, 0.5, 0.0}, {2.0, 0.12, 0.0}};
const std::vector<Partial> kBass = {{1.0, 1.0, 2.5}, {2.0, 0.25, 0.8}, {3.0, 0.06, 0.4}};
const std::vector<Partial> kPluck = {
    {1.0, 1.0, 0.55}, {2.0, 0.45, 0.28}, {3.0, 0.22, 0.16}, {4.0, 0.1, 0.1}, {5.0, 0.05, 0.07}};
const std::vector<Partial> kBell = {
    {1.0, 1.0, 1.4}, {1.002, 0.35, 1.4}, {2.0, 0.22, 0.55}, {3.0, 0.06, 0.3}};

// Every note of the loop: pads and bass per bar, the arpeggio on eighths and
// the melody on top.
std::vector<Tone> ScoreOfLoop() {
  std::vector<Tone> tones;
  Noise touch(0x3051C);
  for (int b = 0; b < kBars; ++b) {
    const Bar& bar = kBarsOfLoop[b];
    const double start = b * kBar;
    for (int note : bar.pad) {
      tones.push_back({start, MidiToHz(note), 0.085, 1.0, kBar - 1.0, 1.6, &kPad});
    }
    tones.push_back({start, MidiToHz(bar.bass), 0.22, 0.03, kBar - 0.03, 0.5, &kBass});
    const bool phraseEnds = b % 4 == 3;
    for (int e = 0; e < 8; ++e) {
      const int pick = phraseEnds && e == 7 ? -1 : kArpeggio[e];
      if (pick < 0) continue;
      const double accent = (e % 4 == 0 ? 1.0 : 0.75) * touch.Range(0.9, 1.0);
      tones.push_back({start + e * kBeat / 2, MidiToHz(bar.pad[pick] + 12), 0.07 * accent, 0.004,
                       1.2, 0.4, &kPluck});
    }
  }
  for (const MelodyNote& m : kMelody) {
    tones.push_back({m.bar * kBar + m.beat * kBeat, MidiToHz(m.note), 0.16, 0.01, m.beats * kBeat,
                     0.8, &kBell});
  }
  return tones;
}

// Where, within the first `limit` samples, the sound crosses zero most
// quietly: a loop started there starts (and so ends) at silence.
size_t QuietestZeroCrossing(const Buffer& sound, size_t limit) {
  size_t best = 0;
  float bestLevel = std::abs(sound.front()) + std::abs(sound.back());
  for (size_t i = 1; i < std::min(limit, sound.size()); ++i) {
    const bool crosses = (sound[i - 1] < 0.0f) != (sound[i] < 0.0f);
    const float level = std::abs(sound[i - 1]) + std::abs(sound[i]);
    if (crosses && level < bestLevel) {
      best = i;
      bestLevel = level;
    }
  }
  return best;
}

Buffer SynthesiseMusic() {
  Buffer loop(ToSamples(kBars * kBar));
  std::map<std::array<int, 3>, Buffer> envelopes;  // tones of one kind share one
  for (const Tone& tone : ScoreOfLoop()) {
    const std::array<int, 3> key = {std::max(1, ToSamples(tone.attack)), ToSamples(tone.hold),
                                    std::max(1, ToSamples(tone.release))};
    auto [at, added] = envelopes.try_emplace(key);
    if (added) at->second = EnvelopeOf(key[0], key[1], key[2]);
    AddTone(loop, tone, at->second);
  }
  AddRoom(loop);
  // Turning the loop round by a few milliseconds costs nothing musically.
  const size_t start = QuietestZeroCrossing(loop, size_t(ToSamples(0.02)));
  std::rotate(loop.begin(), loop.begin() + long(start), loop.end());
  return loop;
}

}  // namespace

AudioClipRef MakeClickClip() {
  return FinishEffect("click", SynthesiseClick(), 0.45, 0.0006, 0.006);
}

AudioClipRef MakeRevealClip() {
  return FinishEffect("reveal", SynthesiseReveal(), 0.5, 0.001, 0.02);
}

AudioClipRef MakeSwapClip() { return FinishEffect("swap", SynthesiseSwap(), 0.45, 0.001, 0.08); }

AudioClipRef MakeDistributeClip() {
  return FinishEffect("distribute", SynthesiseDistribute(), 0.45, 0.001, 0.01);
}

AudioClipRef MakeRefuseClip() { return FinishEffect("refuse", SynthesiseRefuse(), 0.22, 0.001, 0.03); }

AudioClipRef MakeWinClip() { return FinishEffect("win", SynthesiseWin(), 0.4, 0.001, 0.3); }

AudioClipRef MakeMusicClip() { return ToClip("music", SynthesiseMusic(), 0.5); }

GameClips MakeGameClips(bool withMusic) {
  GameClips c;
  c.click = MakeClickClip();
  c.reveal = MakeRevealClip();
  c.swap = MakeSwapClip();
  c.distribute = MakeDistributeClip();
  c.refuse = MakeRefuseClip();
  c.win = MakeWinClip();
  if (withMusic) c.music = MakeMusicClip();
  return c;
}

}  // namespace velmora
