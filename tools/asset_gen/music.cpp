// The music: small arrangements played by synthetic instruments. Each part renders its notes into
// its own bus; buses get their room and echo, then the mix. Menu tracks fold their reverb tail
// back onto their start so they loop without a seam.

#include <algorithm>
#include <functional>
#include <vector>

#include "audio_assets.hpp"

namespace pinrova::gen {

namespace {

constexpr int R = kMusicRate;

float expDecay(float t, float tau) { return t < 0 ? 0.0f : std::exp(-t / tau); }
// 0 before `from`, 1 after `to`, smooth between.
float smoothstepUp(float t, float from, float to) {
  const float u = std::clamp((t - from) / (to - from), 0.0f, 1.0f);
  return u * u * (3 - 2 * u);
}

struct Note {
  double beat;    // from the start of the song
  float midi;
  double beats;   // length
  float velocity;
};

using Instrument = std::function<void(Buffer& bus, double startSeconds, double seconds, float midi, float velocity)>;

void play(Buffer& bus, const std::vector<Note>& notes, double secondsPerBeat, const Instrument& instrument) {
  for (const Note& n : notes) instrument(bus, n.beat * secondsPerBeat, n.beats * secondsPerBeat, n.midi, n.velocity);
}

// Renders `seconds` plus a release tail of sample-by-sample `voice(t)` into the bus.
template <class Voice>
void renderVoice(Buffer& bus, double start, double seconds, float tail, float gain, Voice&& voice) {
  Buffer note(R, seconds + tail);
  for (std::size_t i = 0; i < note.size(); ++i) note.samples[i] = voice(float(i) / R);
  bus.mixIn(note, start, gain);
}

// [SECTION] Instruments
// Deep round bass with a little growl.
void roundBass(Buffer& bus, double start, double seconds, float midi, float velocity) {
  const float hz = midiToHz(midi), held = float(seconds);
  float phase = 0;
  renderVoice(bus, start, seconds, 0.1f, velocity, [&](float t) {
    phase += hz * (1.0f + 0.06f * expDecay(t, 0.015f)) / R;
    const float v = std::sin(kTwoPi * phase) + 0.25f * std::sin(2 * kTwoPi * phase) + 0.08f * std::sin(3 * kTwoPi * phase);
    return std::tanh(1.4f * v) * adsr(t, held, 0.008f, 0.3f, 0.65f, 0.08f);
  });
}

// Disco bass: a plucky, filtered sawtooth.
void pluckBass(Buffer& bus, double start, double seconds, float midi, float velocity) {
  const float hz = midiToHz(midi), held = float(seconds);
  float phase = 0;
  SweepFilter filter;
  renderVoice(bus, start, seconds, 0.08f, velocity, [&](float t) {
    phase += hz / R;
    const float raw = sawWave(phase, hz / R) + 0.5f * std::sin(kTwoPi * phase);
    return filter.process(raw, 160 + 1600 * expDecay(t, 0.08f), 0.35f, R) * adsr(t, held, 0.003f, 0.15f, 0.55f, 0.05f);
  });
}

// A muted guitar chop: the chord's strings plucked a few milliseconds apart.
void skankChord(Buffer& bus, double start, double seconds, const std::vector<float>& chord, float velocity, Rng& rng) {
  for (std::size_t s = 0; s < chord.size(); ++s) {
    Buffer string = pluck(R, midiToHz(chord[s]), seconds + 0.05, 0.982f, 0.75f, rng);
    Biquad thin = Biquad::highPass(280, 0.7f, R);
    for (std::size_t i = 0; i < string.size(); ++i) {
      const float t = float(i) / R;
      string.samples[i] = thin.process(string.samples[i]) * adsr(t, float(seconds), 0.001f, 0.05f, 0.7f, 0.04f);
    }
    bus.mixIn(string, start + 0.006 * double(s), velocity);
  }
}

// Drawbar organ with a key click and a slow rotary wobble.
void organ(Buffer& bus, double start, double seconds, float midi, float velocity) {
  const float hz = midiToHz(midi), held = float(seconds);
  static const float bars[] = {1.0f, 0.6f, 0.35f, 0.2f, 0.1f};
  static const float harmonics[] = {1, 2, 3, 4, 6};
  renderVoice(bus, start, seconds, 0.05f, velocity, [&](float t) {
    const float wobble = 1.0f + 0.003f * std::sin(kTwoPi * 6.0f * t);
    float v = 0;
    for (int h = 0; h < 5; ++h) v += bars[h] * std::sin(kTwoPi * hz * harmonics[h] * wobble * t);
    v += 0.5f * std::sin(kTwoPi * hz * 4 * t) * expDecay(t, 0.03f);
    return 0.35f * v * adsr(t, held, 0.004f, 0.05f, 0.85f, 0.04f);
  });
}

// A reedy melodica: a narrow pulse with breath and vibrato.
void melodica(Buffer& bus, double start, double seconds, float midi, float velocity, Rng& rng) {
  const float hz = midiToHz(midi), held = float(seconds);
  float phase = 0;
  Biquad tone = Biquad::lowPass(2600, 0.7f, R);
  renderVoice(bus, start, seconds, 0.1f, velocity, [&](float t) {
    const float vibrato = 1.0f + 0.006f * smoothstepUp(t, 0.15f, 0.4f) * std::sin(kTwoPi * 5.5f * t);
    phase += hz * vibrato / R;
    const float v = pulseWave(phase, hz / R, 0.3f) + 0.3f * sawWave(phase, hz / R) + 0.06f * float(rng.signedUnit());
    return 0.5f * tone.process(v) * adsr(t, held, 0.03f, 0.1f, 0.85f, 0.08f);
  });
}

// A warm pad: three detuned sawtooths per note through a soft low-pass.
void pad(Buffer& bus, double start, double seconds, float midi, float velocity) {
  const float hz = midiToHz(midi), held = float(seconds);
  float phases[3] = {0.0f, 0.33f, 0.66f};
  const float detune[3] = {0.996f, 1.0f, 1.004f};
  Biquad soft = Biquad::lowPass(1500, 0.6f, R);
  renderVoice(bus, start, seconds, 0.7f, velocity, [&](float t) {
    float v = 0;
    for (int k = 0; k < 3; ++k) {
      phases[k] += hz * detune[k] / R;
      v += sawWave(phases[k], hz / R);
    }
    return 0.3f * soft.process(v) * adsr(t, held, 0.35f, 0.3f, 0.8f, 0.6f);
  });
}

// The arpeggio's pluck: a square and a sawtooth with a snapping filter.
void arpPluck(Buffer& bus, double start, double seconds, float midi, float velocity) {
  const float hz = midiToHz(midi), held = float(seconds);
  float phase = 0;
  SweepFilter filter;
  renderVoice(bus, start, seconds, 0.15f, velocity, [&](float t) {
    phase += hz / R;
    const float raw = 0.6f * pulseWave(phase, hz / R, 0.5f) + 0.4f * sawWave(phase, hz / R);
    return filter.process(raw, 500 + 3200 * expDecay(t, 0.06f), 0.3f, R) * adsr(t, held, 0.002f, 0.18f, 0.0f, 0.05f);
  });
}

// A singing lead: sawtooth and square with delayed vibrato.
void lead(Buffer& bus, double start, double seconds, float midi, float velocity) {
  const float hz = midiToHz(midi), held = float(seconds);
  float phase = 0;
  SweepFilter filter;
  renderVoice(bus, start, seconds, 0.15f, velocity, [&](float t) {
    const float vibrato = 1.0f + 0.005f * smoothstepUp(t, 0.18f, 0.45f) * std::sin(kTwoPi * 5.2f * t);
    phase += hz * vibrato / R;
    const float raw = 0.6f * sawWave(phase, hz / R) + 0.4f * pulseWave(phase, hz / R, 0.5f);
    return 0.45f * filter.process(raw, 2400 + 1400 * expDecay(t, 0.1f), 0.2f, R) * adsr(t, held, 0.01f, 0.15f, 0.75f, 0.12f);
  });
}

// Brass for the fanfare: the filter opens as the note speaks.
void brass(Buffer& bus, double start, double seconds, float midi, float velocity) {
  const float hz = midiToHz(midi), held = float(seconds);
  float p1 = 0, p2 = 0.5f;
  SweepFilter filter;
  renderVoice(bus, start, seconds, 0.4f, velocity, [&](float t) {
    p1 += hz * 0.997f / R;
    p2 += hz * 1.003f / R;
    const float raw = sawWave(p1, hz / R) + sawWave(p2, hz / R);
    const float cutoff = 400 + 2600 * std::min(1.0f, t / 0.08f) * (0.7f + 0.3f * expDecay(t, 0.4f));
    return 0.3f * filter.process(raw, cutoff, 0.15f, R) * adsr(t, held, 0.03f, 0.2f, 0.8f, 0.3f);
  });
}

void bell(Buffer& bus, double start, double, float midi, float velocity) {
  const float fc = midiToHz(midi);
  renderVoice(bus, start, 1.5, 0.0f, velocity, [&](float t) {
    const float index = 2.5f * expDecay(t, 0.3f);
    return 0.4f * std::sin(kTwoPi * fc * t + index * std::sin(kTwoPi * fc * 3.5f * t)) * expDecay(t, 0.5f) *
           std::min(1.0f, t / 0.002f);
  });
}

// [SECTION] Drums
void kick(Buffer& bus, double start, float velocity, float tail) {
  float phase = 0;
  renderVoice(bus, start, tail, 0.0f, velocity, [&](float t) {
    phase += (46 + 120 * expDecay(t, 0.035f)) / R;
    return std::tanh(1.5f * std::sin(kTwoPi * phase) * expDecay(t, tail * 0.4f));
  });
}

void snare(Buffer& bus, double start, float velocity, Rng& rng) {
  Biquad band = Biquad::bandPass(3000, 0.7f, R);
  renderVoice(bus, start, 0.3, 0.0f, velocity, [&](float t) {
    return 0.5f * std::sin(kTwoPi * 185 * t) * expDecay(t, 0.05f) + band.process(float(rng.signedUnit())) * expDecay(t, 0.11f);
  });
}

void rim(Buffer& bus, double start, float velocity, Rng& rng) {
  Biquad band = Biquad::bandPass(2100, 3.0f, R);
  renderVoice(bus, start, 0.12, 0.0f, velocity, [&](float t) {
    return (0.6f * std::sin(kTwoPi * 1650 * t) + 0.4f * std::sin(kTwoPi * 520 * t)) * expDecay(t, 0.012f) +
           1.5f * band.process(float(rng.signedUnit())) * expDecay(t, 0.02f);
  });
}

void hat(Buffer& bus, double start, float velocity, float decay, Rng& rng) {
  Biquad high = Biquad::highPass(7000, 0.7f, R);
  renderVoice(bus, start, decay * 5, 0.0f, velocity, [&](float t) { return high.process(float(rng.signedUnit())) * expDecay(t, decay); });
}

void clap(Buffer& bus, double start, float velocity, Rng& rng) {
  Biquad band = Biquad::bandPass(1200, 1.2f, R);
  renderVoice(bus, start, 0.3, 0.0f, velocity, [&](float t) {
    float env = 0;
    for (float at : {0.0f, 0.011f, 0.022f}) env += expDecay(t - at, 0.005f) * (t >= at ? 1.0f : 0.0f);
    env += 0.6f * expDecay(t - 0.024f, 0.1f) * (t >= 0.024f ? 1.0f : 0.0f);
    return band.process(float(rng.signedUnit())) * env;
  });
}

void tom(Buffer& bus, double start, float midi, float velocity) {
  float phase = 0;
  const float hz = midiToHz(midi);
  renderVoice(bus, start, 0.5, 0.0f, velocity, [&](float t) {
    phase += hz * (1.0f + 0.4f * expDecay(t, 0.03f)) / R;
    return std::sin(kTwoPi * phase) * expDecay(t, 0.16f);
  });
}

// [SECTION] Helpers for writing parts
struct Chord {
  float root;                  // bass root (midi)
  std::vector<float> voicing;  // mid-register chord tones
  bool minor;
};

// The pump of a side-chained mix: quieter just after each beat.
void pump(Buffer& bus, double secondsPerBeat, double fromSeconds, double toSeconds, float depth) {
  for (std::size_t i = 0; i < bus.size(); ++i) {
    const double t = double(i) / R;
    if (t < fromSeconds || t >= toSeconds) continue;
    const double sinceBeat = std::fmod(t, secondsPerBeat);
    bus.samples[i] *= 1.0f - depth * std::exp(-float(sinceBeat) / 0.11f);
  }
}

// Every track peaks here; the effects are levelled against it (sounds.cpp).
constexpr float kMusicPeak = 0.4f;

Buffer master(std::vector<std::pair<const Buffer*, float>> buses, double loopSeconds, bool loops, float peak) {
  Buffer mix(R, double(buses.front().first->size()) / R);
  for (auto [bus, gain] : buses) mix.mixIn(*bus, 0.0, gain);
  // Lopsided waveforms (the saturated bass) leave an offset: take it out.
  Biquad noDc = Biquad::highPass(25, 0.7f, R);
  for (float& s : mix.samples) s = noDc.process(s);
  if (loops) wrapTail(mix, loopSeconds);
  normalise(mix, 1.0f);
  softClip(mix, 1.3f);
  normalise(mix, peak);
  // The music player plays a track once and then picks another: start and stop on silence, so
  // neither end clicks. The dip this leaves when a track follows itself is 20 ms at a bar line.
  if (loops) fade(mix, 0.01, 0.01);
  return mix;
}

}  // namespace

// [SECTION] Jamaican Roots
Buffer makeJamaicanRoots() {
  // One-drop reggae, 76 beats a minute, 24 bars: A (groove), B (melodica over the bridge),
  // A again with the melodica's tune. The last bar's G leads back into the first bar's A minor.
  const double bpm = 76, spb = 60.0 / bpm;
  const int bars = 24;
  const double length = bars * 4 * spb, tail = 4.0;
  Rng rng(0x1A2A);
  const Chord Am{33, {57, 60, 64}, true}, G{31, {55, 59, 62}, false}, F{29, {57, 60, 65}, false},
      Dm{38, {57, 62, 65}, true}, Em{40, {55, 59, 64}, true}, E7{40, {56, 59, 62}, false};
  std::vector<Chord> progression;
  for (int r = 0; r < 2; ++r) progression.insert(progression.end(), {Am, G, F, G});
  progression.insert(progression.end(), {Dm, Am, Dm, Em, F, G, Am, E7});
  for (int r = 0; r < 2; ++r) progression.insert(progression.end(), {Am, G, F, G});

  Buffer drums(R, length + tail), bass(R, length + tail), chords(R, length + tail), bubble(R, length + tail),
      tune(R, length + tail), echoes(R, length + tail);
  const double swing = 0.08;  // offbeats sit a little late
  for (int bar = 0; bar < bars; ++bar) {
    const double b0 = bar * 4.0;
    const Chord& c = progression[std::size_t(bar)];
    // The one drop: kick and rim together on the third beat, hats on the eighths.
    kick(drums, (b0 + 2) * spb, 0.9f, 0.5f);
    rim(drums, (b0 + 2) * spb, 0.45f, rng);
    rim(echoes, (b0 + 2) * spb, 0.2f, rng);
    for (int e = 0; e < 8; ++e) {
      const double at = b0 + e * 0.5 + (e % 2 ? swing : 0.0);
      hat(drums, at * spb, e % 2 ? 0.16f : 0.09f, e == 7 && bar % 2 ? 0.12f : 0.025f, rng);
    }
    if (bar % 8 == 7) {  // a fill into the next section
      for (int k = 0; k < 3; ++k) snare(drums, (b0 + 3 + k / 3.0) * spb, 0.25f + 0.1f * float(k), rng);
    }
    // The bass walks root, third, fifth round the drop.
    const float third = c.minor ? 3.0f : 4.0f;
    const std::vector<Note> line = {{b0 + 0.0, c.root, 1.2, 0.9f},         {b0 + 1.5, c.root + third, 0.4, 0.7f},
                                    {b0 + 2.0, c.root + 7, 0.8, 0.85f},    {b0 + 3.0, c.root + 5, 0.4, 0.6f},
                                    {b0 + 3.5, c.root + third, 0.45, 0.65f}};
    play(bass, line, spb, roundBass);
    // Guitar chops on two and four; the organ bubbles on the offbeats.
    for (double beat : {1.0, 3.0}) {
      skankChord(chords, (b0 + beat) * spb, 0.22 * spb * 2, c.voicing, 0.5f, rng);
      for (float n : c.voicing) organ(chords, (b0 + beat) * spb, 0.35 * spb, n, 0.15f);
    }
    for (double beat : {0.5, 1.5, 2.5, 3.5}) {
      const float n = c.voicing[std::size_t(int(beat * 2) % 3)] - 12;
      organ(bubble, (b0 + beat + swing) * spb, 0.2 * spb, n, 0.3f);
    }
  }
  // The melodica: a call and answer over the bridge, then the tune over the last A.
  const std::vector<Note> bridge = {
      {32, 69, 1.5, 0.7f}, {33.5, 65, 0.5, 0.6f}, {34, 74, 2, 0.7f},                            // Dm
      {36, 72, 1, 0.7f},   {37, 76, 1, 0.7f},     {38, 69, 2, 0.6f},                            // Am
      {40, 77, 1.5, 0.7f}, {41.5, 76, 0.5, 0.6f}, {42, 74, 1, 0.7f},  {43, 69, 1, 0.6f},        // Dm
      {44, 71, 1, 0.7f},   {45, 67, 1, 0.6f},     {46, 64, 2, 0.6f},                            // Em
      {48, 69, 0.5, 0.6f}, {48.5, 72, 0.5, 0.6f}, {49, 77, 1.5, 0.75f}, {50.5, 76, 0.5, 0.6f},  // F
      {51, 72, 1, 0.6f},                                                                        //
      {52, 74, 1, 0.7f},   {53, 71, 1, 0.6f},     {54, 79, 2, 0.75f},                           // G
      {56, 76, 1, 0.7f},   {57, 72, 1, 0.6f},     {58, 69, 1.5, 0.6f}, {59.5, 72, 0.5, 0.5f},   // Am
      {60, 71, 1, 0.7f},   {61, 68, 1, 0.6f},     {62, 64, 1, 0.6f},  {63, 74, 1, 0.6f},        // E7
  };
  const std::vector<Note> theme = {
      {64, 76, 1, 0.75f}, {65, 74, 0.5, 0.6f}, {65.5, 72, 0.5, 0.6f}, {66, 69, 1.5, 0.7f},      // Am
      {68, 67, 0.5, 0.6f}, {68.5, 69, 0.5, 0.6f}, {69, 71, 1, 0.7f}, {70, 74, 1, 0.7f}, {71, 71, 1, 0.6f},  // G
      {72, 72, 1.5, 0.7f}, {73.5, 69, 0.5, 0.6f}, {74, 69, 1, 0.6f}, {75, 72, 1, 0.65f},       // F
      {76, 74, 2, 0.75f}, {78, 71, 1, 0.6f}, {79, 67, 1, 0.6f},                                 // G
      {80, 76, 1, 0.75f}, {81, 79, 1, 0.75f}, {82, 76, 0.5, 0.6f}, {82.5, 74, 0.5, 0.6f}, {83, 72, 1, 0.65f},  // Am
      {84, 74, 1.5, 0.7f}, {85.5, 71, 0.5, 0.6f}, {86, 67, 2, 0.65f},                           // G
      {88, 69, 1, 0.65f}, {89, 72, 1, 0.65f}, {90, 77, 1, 0.75f}, {91, 76, 1, 0.7f},            // F
      {92, 74, 1, 0.7f}, {93, 71, 1, 0.6f}, {94, 67, 1.5, 0.6f},                                // G
  };
  auto reed = [&](Buffer& bus, double s, double d, float m, float v) { melodica(bus, s, d, m, v, rng); };
  play(tune, bridge, spb, reed);
  play(tune, theme, spb, reed);

  // Dub echo on the rim and the melodica, a room on the chords.
  Buffer tuneWet = tune;
  echo(tuneWet, 0.75 * spb, 0.35f, 0.35f);
  echo(echoes, 0.75 * spb, 0.45f, 1.0f);
  const Buffer chordsRoom = reverb(chords, 0.6f, 0.5f, 0.6f);
  const Buffer tuneRoom = reverb(tuneWet, 0.6f, 0.5f, 0.5f);
  const Buffer drumsRoom = reverb(drums, 0.3f, 0.5f, 0.25f);
  return master({{&drumsRoom, 1.0f}, {&bass, 0.9f}, {&chordsRoom, 0.55f}, {&bubble, 0.35f}, {&tuneRoom, 1.1f}, {&echoes, 0.35f}},
                length, true, kMusicPeak);
}

// [SECTION] Lane Lights
Buffer makeLaneLights() {
  // Bright synth-pop, 116 beats a minute, 32 bars of C - G - Am - F: intro (pad and arpeggio),
  // groove, the tune, a breakdown, the groove with the tune again, which leads back into the intro.
  const double bpm = 116, spb = 60.0 / bpm;
  const int bars = 32;
  const double length = bars * 4 * spb, tail = 4.0;
  Rng rng(0x1A9E);
  const Chord C{36, {60, 64, 67}, false}, G{31, {59, 62, 67}, false}, Am{33, {57, 60, 64}, true}, F{29, {57, 60, 65}, false};
  const Chord cycle[4] = {C, G, Am, F};
  auto section = [](int bar) {
    if (bar < 4) return 0;   // intro
    if (bar < 12) return 1;  // groove
    if (bar < 20) return 2;  // tune
    if (bar < 24) return 3;  // breakdown
    return 4;                // groove and tune
  };
  Buffer drums(R, length + tail), bass(R, length + tail), pads(R, length + tail), arps(R, length + tail), leads(R, length + tail);
  for (int bar = 0; bar < bars; ++bar) {
    const double b0 = bar * 4.0;
    const Chord& c = cycle[bar % 4];
    const int part = section(bar);
    const bool full = part == 1 || part == 2 || part == 4;
    for (int beat = 0; beat < 4; ++beat) {
      if (full) kick(drums, (b0 + beat) * spb, 0.85f, 0.35f);
      if (full && beat % 2) clap(drums, (b0 + beat) * spb, 0.45f, rng);
      if (part != 3) hat(drums, (b0 + beat + 0.5) * spb, 0.14f, 0.09f, rng);
    }
    for (int s = 0; s < 16; ++s) {
      if (part == 3 && s % 2) continue;
      hat(drums, (b0 + s * 0.25) * spb, s % 4 == 0 ? 0.07f : 0.045f, 0.02f, rng);
    }
    if (bar == 19 || bar == 31) {
      for (int k = 0; k < 8; ++k) snare(drums, (b0 + 2 + k * 0.25) * spb, 0.15f + 0.04f * float(k), rng);
    }
    if (full) {
      for (int e = 0; e < 8; ++e) pluckBass(bass, (b0 + e * 0.5) * spb, 0.42 * spb, c.root + (e % 2 ? 12.0f : 0.0f), 0.8f);
    }
    for (float n : c.voicing) pad(pads, b0 * spb, 4 * spb, n, part == 3 ? 0.55f : 0.4f);
    pad(pads, b0 * spb, 4 * spb, c.root + 24, 0.3f);
    // The arpeggio climbs the chord over two octaves.
    static const int order[8] = {0, 1, 2, 3, 4, 5, 4, 3};
    for (int s = 0; s < 16; ++s) {
      const int step = order[s % 8];
      const float n = c.voicing[std::size_t(step % 3)] + 12.0f * float(step / 3);
      arpPluck(arps, (b0 + s * 0.25) * spb, 0.22 * spb, n, s % 4 == 0 ? 0.5f : 0.35f);
    }
  }
  const std::vector<Note> tune = {
      {0, 76, 0.5, 0.7f}, {0.5, 79, 0.5, 0.7f}, {1, 84, 1, 0.8f}, {2, 83, 0.5, 0.7f}, {2.5, 79, 0.5, 0.7f}, {3, 76, 1, 0.7f},
      {4, 74, 0.5, 0.7f}, {4.5, 79, 0.5, 0.7f}, {5, 83, 1.5, 0.8f}, {6.5, 81, 0.5, 0.7f}, {7, 79, 1, 0.7f},
      {8, 84, 0.75, 0.8f}, {8.75, 83, 0.25, 0.6f}, {9, 81, 1, 0.75f}, {10, 76, 1, 0.7f}, {11, 81, 1, 0.7f},
      {12, 81, 1.5, 0.75f}, {13.5, 79, 0.5, 0.7f}, {14, 77, 1, 0.7f}, {15, 76, 0.5, 0.65f}, {15.5, 74, 0.5, 0.65f},
      {16, 76, 0.5, 0.7f}, {16.5, 79, 0.5, 0.7f}, {17, 84, 1, 0.8f}, {18, 86, 0.5, 0.75f}, {18.5, 84, 0.5, 0.7f}, {19, 79, 1, 0.7f},
      {20, 83, 1, 0.75f}, {21, 86, 1, 0.8f}, {22, 83, 0.5, 0.7f}, {22.5, 81, 0.5, 0.7f}, {23, 79, 1, 0.7f},
      {24, 81, 0.5, 0.7f}, {24.5, 83, 0.5, 0.7f}, {25, 84, 1, 0.8f}, {26, 88, 1, 0.85f}, {27, 86, 0.5, 0.75f}, {27.5, 84, 0.5, 0.7f},
      {28, 84, 2, 0.8f}, {30, 81, 1, 0.7f}, {31, 79, 1, 0.7f},
  };
  const std::vector<Note> breakdown = {{0, 84, 2, 0.6f}, {2, 79, 2, 0.55f}, {4, 83, 2, 0.6f}, {6, 74, 2, 0.55f},
                                       {8, 72, 2, 0.6f}, {10, 76, 2, 0.55f}, {12, 77, 3, 0.6f}, {15, 76, 1, 0.55f}};
  auto at = [](const std::vector<Note>& notes, double offset) {
    std::vector<Note> out = notes;
    for (Note& n : out) n.beat += offset;
    return out;
  };
  play(leads, at(tune, 12 * 4), spb, lead);
  play(leads, at(breakdown, 20 * 4), spb, lead);
  play(leads, at(tune, 24 * 4), spb, lead);

  echo(arps, 0.75 * spb, 0.3f, 0.4f);
  Buffer leadWet = leads;
  echo(leadWet, 0.75 * spb, 0.25f, 0.3f);
  for (Buffer* bus : {&bass, &pads, &arps}) pump(*bus, spb, 4 * 4 * spb, 20 * 4 * spb, 0.45f), pump(*bus, spb, 24 * 4 * spb, length, 0.45f);
  const Buffer padsRoom = reverb(pads, 0.7f, 0.5f, 0.5f), arpsRoom = reverb(arps, 0.5f, 0.5f, 0.35f);
  const Buffer leadRoom = reverb(leadWet, 0.6f, 0.4f, 0.45f), drumsRoom = reverb(drums, 0.25f, 0.5f, 0.15f);
  return master({{&drumsRoom, 0.75f}, {&bass, 0.7f}, {&padsRoom, 0.3f}, {&arpsRoom, 0.45f}, {&leadRoom, 1.0f}}, length, true, kMusicPeak);
}

// [SECTION] Game over
Buffer makeGameOverMusic() {
  // A fanfare: C - F - G - C on brass with a bell run and toms, ending on a long chord.
  const double bpm = 96, spb = 60.0 / bpm;
  const double length = 9.0;
  Rng rng(0x60);
  Buffer horns(R, length), bells(R, length), drums(R, length);
  const std::vector<std::pair<double, std::vector<float>>> chords = {
      {0, {60, 64, 67}}, {1.5, {60, 65, 69}}, {2, {62, 67, 71}}, {3, {64, 67, 72}}};
  const double lengths[] = {1.5, 0.5, 1.0, 5.0};
  for (std::size_t i = 0; i < chords.size(); ++i) {
    for (float n : chords[i].second) brass(horns, chords[i].first * spb, lengths[i] * spb, n, 0.6f);
    brass(horns, chords[i].first * spb, lengths[i] * spb, chords[i].second[0] - 24, 0.5f);
  }
  const std::vector<Note> run = {{0, 67, 0.5, 0.7f}, {0.5, 72, 0.5, 0.7f}, {1, 76, 0.5, 0.7f}, {1.5, 79, 0.5, 0.7f},
                                 {2, 81, 0.5, 0.7f}, {2.5, 83, 0.5, 0.7f}, {3, 84, 3, 0.9f},   {3, 88, 3, 0.6f}};
  play(bells, run, spb, bell);
  const float toms[] = {45, 45, 48, 52};
  for (int k = 0; k < 4; ++k) tom(drums, (2 + k * 0.25) * spb, toms[k], 0.7f);
  kick(drums, 3 * spb, 0.9f, 0.6f);
  Biquad high = Biquad::highPass(5000, 0.7f, R);
  renderVoice(drums, 3 * spb, 3.0, 0.0f, 0.2f, [&](float t) { return high.process(float(rng.signedUnit())) * expDecay(t, 0.9f); });
  const Buffer hornsRoom = reverb(horns, 0.75f, 0.4f, 0.5f), bellsRoom = reverb(bells, 0.75f, 0.4f, 0.5f);
  const Buffer drumsRoom = reverb(drums, 0.6f, 0.4f, 0.4f);
  Buffer out = master({{&hornsRoom, 0.8f}, {&bellsRoom, 0.6f}, {&drumsRoom, 0.8f}}, length, false, kMusicPeak);
  fade(out, 0.0, 1.0);
  return out;
}

}  // namespace pinrova::gen
