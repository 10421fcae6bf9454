// Sound effects: pins are struck wood (a few decaying resonant modes), crowds are many
// synthetic voices (a buzzing source through vowel formants) with applause, all in a room.

#include <algorithm>
#include <vector>

#include "audio_assets.hpp"

namespace pinrova::gen {

namespace {

constexpr int R = kEffectRate;

float expDecay(float t, float tau) { return t < 0 ? 0.0f : std::exp(-t / tau); }
float ease(float u) { return u * u * (3 - 2 * u); }

// [SECTION] Wood
// A pin struck: inharmonic modes of a hard maple body with a sharp contact click.
void addKnock(Buffer& b, double at, float amp, float f0, Rng& rng) {
  static const float ratios[] = {1.0f, 1.59f, 2.36f, 3.41f, 4.62f};
  static const float decays[] = {0.05f, 0.035f, 0.025f, 0.018f, 0.012f};
  static const float gains[] = {1.0f, 0.65f, 0.45f, 0.3f, 0.2f};
  Buffer k(R, 0.3);
  float phase[5];
  float gain[5];
  for (int m = 0; m < 5; ++m) phase[m] = float(rng.uniform()) * kTwoPi, gain[m] = gains[m] * rng.rangef(0.6f, 1.3f);
  Biquad click = Biquad::highPass(2500, 0.7f, R), crack = Biquad::bandPass(rng.rangef(1600, 2600), 0.8f, R);
  for (std::size_t i = 0; i < k.size(); ++i) {
    const float t = float(i) / R;
    float v = 0;
    for (int m = 0; m < 5; ++m) v += gain[m] * std::sin(kTwoPi * f0 * ratios[m] * t + phase[m]) * expDecay(t, decays[m]);
    const float noise = float(rng.signedUnit());
    v += 1.2f * click.process(noise) * expDecay(t, 0.0018f) + 1.4f * crack.process(noise) * expDecay(t, 0.007f);
    k.samples[i] = v;
  }
  b.mixIn(k, at, amp * 0.35f);
}

// Something heavy landing on the wooden deck: a low knock with a falling pitch.
void addThud(Buffer& b, double at, float amp, float f0, Rng& rng) {
  Buffer k(R, 0.25);
  Biquad body = Biquad::lowPass(900, 0.7f, R);
  float phase = 0;
  for (std::size_t i = 0; i < k.size(); ++i) {
    const float t = float(i) / R;
    phase += f0 * (1.0f + 0.6f * expDecay(t, 0.012f)) / R;
    k.samples[i] = std::sin(kTwoPi * phase) * expDecay(t, 0.05f) + 0.6f * body.process(float(rng.signedUnit())) * expDecay(t, 0.01f);
  }
  b.mixIn(k, at, amp * 0.5f);
}

// Broadband crash noise of many small contacts at once.
void addClatter(Buffer& b, double at, float amp, float length, Rng& rng) {
  Buffer k(R, length * 3);
  Biquad band = Biquad::bandPass(1800, 0.6f, R), top = Biquad::lowPass(7000, 0.7f, R);
  for (std::size_t i = 0; i < k.size(); ++i) {
    const float t = float(i) / R;
    const float env = std::min(1.0f, t / 0.002f) * (expDecay(t, length * 0.3f) + 0.15f * expDecay(t, length));
    k.samples[i] = top.process(band.process(float(rng.signedUnit()))) * env;
  }
  b.mixIn(k, at, amp);
}

Buffer inRoom(const Buffer& dry, float size, float wet) { return reverb(dry, size, 0.4f, wet); }

// [SECTION] Levels
// Peaks, in full scale, set against the music (whose peak is 0.4, played at the music volume):
// crashes and cheers stand well above a match's music, the click above the menu's. The game
// stacks effects (on a first ball two crashes start together over the rolling loop, and a cheer
// joins them when the tenth pin falls), so each keeps its peak at half scale or less; the rare
// sum past full scale is caught by the mixer's limiter. Percussion goes through a limiter here
// too, which buys back loudness under the same peak.
constexpr float kCrashPeak = 0.5f, kRollingPeak = 0.3f, kCrowdPeak = 0.5f, kClickPeak = 0.7f, kStingPeak = 0.5f;

// Sets the loudest sample to `peak` after squeezing the peaks by `squeezeDb` with the limiter.
Buffer finish(Buffer b, float peak, float squeezeDb, double releaseSeconds = 0.08) {
  normalise(b, 1.0f);
  limitPeaks(b, std::pow(10.0f, -squeezeDb / 20.0f), releaseSeconds);
  normalise(b, peak);
  return b;
}

// [SECTION] Voices
struct Vowel {
  float f1, f2, f3;
};
constexpr Vowel kAh{750, 1200, 2600}, kAw{570, 860, 2450}, kEh{530, 1850, 2500}, kOo{330, 850, 2300};

struct Shout {
  double start;
  float length;
  float f0;       // base pitch
  float rise;     // pitch swell, as a fraction of f0, peaking a third of the way in
  float fall;     // pitch drop by the end
  Vowel from, to;
  float formantScale;  // 1 for low voices, ~1.15 for high ones
  float amp;
};

// One voice: a buzz (a low-passed sawtooth with jitter) through three formant filters.
void addShout(Buffer& b, const Shout& s, Rng& rng) {
  Buffer v(R, s.length + 0.05f);
  float phase = float(rng.uniform());
  Biquad f[3];
  Biquad source = Biquad::lowPass(1800, 0.6f, R);
  float jitter = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const float t = float(i) / R, u = std::min(1.0f, t / s.length);
    if (i % 64 == 0) {
      const float k = ease(u);
      const Vowel w{s.from.f1 + (s.to.f1 - s.from.f1) * k, s.from.f2 + (s.to.f2 - s.from.f2) * k, s.from.f3 + (s.to.f3 - s.from.f3) * k};
      f[0].retune(Biquad::bandPass(w.f1 * s.formantScale, 6, R));
      f[1].retune(Biquad::bandPass(w.f2 * s.formantScale, 9, R));
      f[2].retune(Biquad::bandPass(w.f3 * s.formantScale, 12, R));
    }
    jitter += 0.002f * (float(rng.signedUnit()) - jitter * 0.05f);
    const float swell = s.rise * std::sin(3.14159f * std::min(1.0f, u * 1.5f));
    const float hz = s.f0 * (1.0f + swell - s.fall * u + jitter);
    phase += hz / R;
    const float buzz = source.process(sawWave(phase, hz / R) + 0.25f * float(rng.signedUnit()));
    const float env = std::min(1.0f, t / 0.06f) * std::min(1.0f, (s.length - t) / 0.12f);
    v.samples[i] = std::max(0.0f, env) * (f[0].process(buzz) + 0.6f * f[1].process(buzz) + 0.3f * f[2].process(buzz));
  }
  b.mixIn(v, s.start, s.amp);
}

// Applause: many short band-limited noise bursts, as dense as `density` says over time.
template <class Density>
void addApplause(Buffer& b, int claps, float duration, Density density, float amp, Rng& rng) {
  for (int c = 0; c < claps; ++c) {
    // Rejection sampling of the clap times against the density curve.
    float t;
    do t = float(rng.uniform()) * duration;
    while (rng.uniform() > density(t));
    Buffer clap(R, 0.06);
    Biquad band = Biquad::bandPass(rng.rangef(900, 2600), rng.rangef(1.0f, 2.2f), R);
    const float tau = rng.rangef(0.006f, 0.018f);
    for (std::size_t i = 0; i < clap.size(); ++i) {
      const float ct = float(i) / R;
      clap.samples[i] = band.process(float(rng.signedUnit())) * std::min(1.0f, ct / 0.0015f) * expDecay(ct, tau);
    }
    b.mixIn(clap, t, amp * rng.rangef(0.4f, 1.0f));
  }
}

void addWhistle(Buffer& b, double at, float hz, float length, float amp) {
  Buffer w(R, length);
  float phase = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const float t = float(i) / R, u = t / length;
    const float glide = u < 0.2f ? 0.75f + 0.25f * (u / 0.2f) : (u > 0.8f ? 1.0f - 0.3f * (u - 0.8f) / 0.2f : 1.0f);
    phase += hz * glide * (1.0f + 0.01f * std::sin(kTwoPi * 6.0f * t)) / R;
    const float env = std::min(1.0f, t / 0.03f) * std::min(1.0f, (length - t) / 0.05f);
    w.samples[i] = std::sin(kTwoPi * phase) * std::max(0.0f, env);
  }
  b.mixIn(w, at, amp);
}

Shout randomShout(Rng& rng, double start, bool excited, Vowel from, Vowel to) {
  const bool high = rng.chance(0.45);
  Shout s;
  s.start = start;
  s.length = rng.rangef(0.35f, 0.9f);
  s.f0 = high ? rng.rangef(excited ? 260 : 190, excited ? 400 : 260) : rng.rangef(excited ? 140 : 95, excited ? 230 : 150);
  s.rise = excited ? rng.rangef(0.15f, 0.4f) : rng.rangef(0.0f, 0.08f);
  s.fall = excited ? rng.rangef(0.1f, 0.3f) : rng.rangef(0.15f, 0.3f);
  s.from = from, s.to = to;
  s.formantScale = high ? 1.15f : 1.0f;
  s.amp = rng.rangef(0.5f, 1.0f);
  return s;
}

Buffer cheer(std::uint64_t seed, float duration, int voices, int claps, int whistles) {
  Rng rng(seed);
  Buffer b(R, duration);
  for (int i = 0; i < voices; ++i) {
    const bool woo = rng.chance(0.3);
    const double start = std::pow(rng.uniform(), 1.6) * duration * 0.55;
    addShout(b, randomShout(rng, start, true, woo ? kOo : kEh, woo ? kOo : kAh), rng);
  }
  addApplause(b, claps, duration, [&](float t) { return std::min(1.0f, t / 0.25f) * std::exp(-t / (duration * 0.45f)); }, 0.5f, rng);
  for (int i = 0; i < whistles; ++i) addWhistle(b, rng.range(0.1, duration * 0.4), rng.rangef(2200, 3100), rng.rangef(0.5f, 0.9f), 0.12f);
  Buffer out = inRoom(b, 0.7f, 0.45f);
  fade(out, 0.0, 0.4);
  return finish(out, kCrowdPeak, 3.0f, 0.2);
}

}  // namespace

Buffer makePinCrash(int variant) {
  Rng rng(hash64(0xC0A5, std::uint64_t(variant)));
  const float energy = variant == 3 ? 0.35f : (variant == 2 ? 0.65f : 1.0f);
  const float length = 1.6f + 0.4f * energy;
  Buffer b(R, length);
  // The ball meets the head pin. Each crash has its own body pitch, so two played together (the
  // game does that on a first ball) do not simply double.
  addThud(b, 0.01, 0.8f * energy, rng.rangef(66, 88), rng);
  addKnock(b, 0.01, 1.0f, rng.rangef(1000, 1300), rng);
  addClatter(b, 0.012, 0.35f * energy, 0.35f + 0.3f * energy, rng);
  // Pins hitting pins, thickest at first.
  const int hits = int(8 + 26 * energy);
  for (int i = 0; i < hits; ++i) {
    const float u = float(rng.uniform());
    const float t = 0.015f + 0.9f * std::pow(u, 1.7f) * (0.6f + 0.4f * energy);
    addKnock(b, t, rng.rangef(0.35f, 1.0f) * std::exp(-t / 0.55f), rng.rangef(850, 1700), rng);
  }
  // Pins landing on the deck and banging the kickbacks.
  const int landings = int(3 + 9 * energy);
  for (int i = 0; i < landings; ++i) {
    const float t = 0.08f + 1.1f * std::pow(float(rng.uniform()), 1.2f);
    addThud(b, t, rng.rangef(0.2f, 0.6f) * std::exp(-t / 0.8f), rng.rangef(110, 190), rng);
    if (rng.chance(0.5)) addKnock(b, t + 0.002, 0.3f * std::exp(-t / 0.8f), rng.rangef(500, 800), rng);
  }
  return finish(inRoom(b, 0.45f, 0.22f), kCrashPeak, 10.0f, 0.05);
}

Buffer makeOnePin() {
  Rng rng(0x0E1);
  Buffer b(R, 1.3);
  addThud(b, 0.01, 0.5f, 80, rng);
  addKnock(b, 0.01, 0.9f, 1150, rng);
  // The pin topples, lands, bounces and rattles to rest.
  const double bounces[] = {0.30, 0.44, 0.53, 0.59, 0.63, 0.66};
  float amp = 0.7f;
  for (double t : bounces) {
    addThud(b, t, amp * 0.8f, rng.rangef(130, 170), rng);
    addKnock(b, t + 0.001, amp * 0.6f, rng.rangef(900, 1300), rng);
    amp *= 0.62f;
  }
  for (int i = 0; i < 10; ++i) addKnock(b, 0.68 + i * 0.025 * (1.0 - i * 0.05), 0.05f * (1.0f - float(i) / 10), rng.rangef(1200, 1600), rng);
  return finish(inRoom(b, 0.4f, 0.2f), kCrashPeak, 10.0f, 0.05);
}

Buffer makeRolling() {
  // A low rumble of wood under a heavy ball. Made longer than the loop and cross-faded back into
  // its own start, so it repeats without a seam; its swells fit the loop a whole number of times.
  const double loop = 4.0, overlap = 0.5;
  Rng rng(0x2011);
  Buffer raw(R, loop + overlap);
  Biquad low1 = Biquad::lowPass(220, 0.7f, R), low2 = Biquad::lowPass(220, 0.7f, R);
  Biquad body = Biquad::peak(70, 2.0f, 9.0f, R), surface = Biquad::lowPass(1300, 0.5f, R);
  Biquad noDc = Biquad::highPass(28, 0.7f, R);
  float brown = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const float t = float(i) / R;
    brown = 0.995f * brown + 0.05f * float(rng.signedUnit());
    const float rumble = noDc.process(body.process(low2.process(low1.process(brown))));
    const float hiss = surface.process(float(rng.signedUnit()));
    const float swell = (1.0f + 0.22f * std::sin(kTwoPi * 2.5f * t)) * (1.0f + 0.1f * std::sin(kTwoPi * 0.75f * t));
    raw.samples[i] = swell * (rumble + 0.015f * hiss);
  }
  Buffer out(R, loop);
  const std::size_t n = out.size(), x = std::size_t(overlap * R);
  for (std::size_t i = 0; i < n; ++i) {
    if (i < x) {
      const float k = float(i) / float(x);
      out.samples[i] = raw.samples[i] * std::sqrt(k) + raw.samples[n + i] * std::sqrt(1 - k);
    } else {
      out.samples[i] = raw.samples[i];
    }
  }
  normalise(out, kRollingPeak);
  return out;
}

Buffer makeGutterGroan() {
  Rng rng(0x6077);
  Buffer b(R, 2.6);
  for (int i = 0; i < 26; ++i) {
    Shout s = randomShout(rng, rng.range(0.0, 0.3), false, kAw, kAh);
    s.length = rng.rangef(1.4f, 2.1f);
    addShout(b, s, rng);
  }
  Buffer out = inRoom(b, 0.7f, 0.4f);
  fade(out, 0.0, 0.5);
  return finish(out, kCrowdPeak, 2.0f, 0.2);
}

Buffer makeStrikeCheer(int variant) {
  return cheer(hash64(0x57, std::uint64_t(variant)), 3.6f, 46, 520, variant == 2 ? 3 : 2);
}

Buffer makeSpareCheer(int variant) {
  return cheer(hash64(0x5A, std::uint64_t(variant)), 2.6f, 18, 300, variant == 1 ? 1 : 0);
}

Buffer makeClick() {
  Rng rng(0xC11C);
  // A short bright tick with a little body, loud enough to hear over the menu music.
  Buffer b(R, 0.09);
  Biquad snap = Biquad::highPass(3000, 0.7f, R);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = float(i) / R;
    b.samples[i] = std::sin(kTwoPi * 2100 * t) * expDecay(t, 0.009f) + 0.6f * std::sin(kTwoPi * 950 * t) * expDecay(t, 0.016f) +
                   0.5f * snap.process(float(rng.signedUnit())) * expDecay(t, 0.0015f);
  }
  fade(b, 0.0005, 0.01);
  return finish(b, kClickPeak, 4.0f, 0.02);
}

Buffer makeGameComplete() {
  // A quick run up a C major chord on bells, the chord itself, and a cymbal swelling under it.
  Rng rng(0x6C);
  Buffer b(R, 2.8);
  auto bell = [&](double at, float note, float amp, float length) {
    Buffer n(R, length);
    const float fc = midiToHz(note);
    for (std::size_t i = 0; i < n.size(); ++i) {
      const float t = float(i) / R;
      const float index = 2.2f * expDecay(t, 0.25f);
      n.samples[i] = std::sin(kTwoPi * fc * t + index * std::sin(kTwoPi * fc * 3.5f * t)) * expDecay(t, length * 0.35f) *
                     std::min(1.0f, t / 0.002f);
    }
    b.mixIn(n, at, amp);
  };
  const float run[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i) bell(0.02 + 0.075 * i, run[i], 0.5f, 0.9f);
  for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) bell(0.42, note, 0.4f, 2.2f);
  Biquad hiss = Biquad::highPass(6000, 0.7f, R);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = float(i) / R;
    const float env = t < 0.42f ? 0.12f * t / 0.42f : 0.12f * expDecay(t - 0.42f, 0.6f);
    b.samples[i] += env * hiss.process(float(rng.signedUnit()));
  }
  Buffer out = inRoom(b, 0.65f, 0.45f);
  fade(out, 0.0, 0.3);
  return finish(out, kStingPeak, 3.0f, 0.1);
}

}  // namespace pinrova::gen
