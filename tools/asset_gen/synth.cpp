/*
 * Makes and shapes sound as mono float samples held in a Buffer. Oscillators, filters and the
 * envelope work one sample at a time, with the caller or the filter object carrying phase and
 * memory between calls; the pluck and the effects work over whole buffers. Samples may pass full
 * scale while being mixed; writeWav clamps them, so levelling belongs before it.
 */
#include "synth.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace pinrova::gen {

// Samples are added one for one with no resampling, so both buffers need the same rate. Whatever
// falls before the start or past the end is dropped.
void Buffer::mixIn(const Buffer& other, double atSeconds, float gain) {
  const std::int64_t start = std::int64_t(std::llround(atSeconds * rate));
  for (std::size_t i = 0; i < other.size(); ++i) {
    const std::int64_t j = start + std::int64_t(i);
    if (j < 0) continue;
    if (std::size_t(j) >= samples.size()) break;
    samples[std::size_t(j)] += other.samples[i] * gain;
  }
}

// Smooths the jump of a naive waveform within one sample either side of the wrap, to reduce
// aliasing. t is the phase in 0 .. 1, dt the phase step per sample. In sawWave the value just
// before the wrap becomes 1 - 1 and at it -1 + 1, so the jump passes through 0.
float polyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

float sawWave(float phase, float dt) {
  phase -= std::floor(phase);
  return 2.0f * phase - 1.0f - polyBlep(phase, dt);
}

float pulseWave(float phase, float dt, float duty) {
  phase -= std::floor(phase);
  float v = phase < duty ? 1.0f : -1.0f;
  v += polyBlep(phase, dt);
  // Shifts the phase so the falling edge sits at 0: with duty 0.25, phase 0.25 becomes 1.0 and
  // wraps to 0.
  float shifted = phase + (1.0f - duty);
  shifted -= std::floor(shifted);
  v -= polyBlep(shifted, dt);
  return v;
}

Biquad Biquad::make(float b0, float b1, float b2, float a0, float a1, float a2) {
  Biquad f;
  f.b0_ = b0 / a0, f.b1_ = b1 / a0, f.b2_ = b2 / a0, f.a1_ = a1 / a0, f.a2_ = a2 / a0;
  return f;
}

Biquad Biquad::lowPass(float hz, float q, int rate) {
  // The cap at 0.45 of the rate keeps the cutoff below Nyquist, here and in the other designs.
  const float w = kTwoPi * std::min(hz, 0.45f * float(rate)) / float(rate), c = std::cos(w), a = std::sin(w) / (2 * q);
  return make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::highPass(float hz, float q, int rate) {
  const float w = kTwoPi * std::min(hz, 0.45f * float(rate)) / float(rate), c = std::cos(w), a = std::sin(w) / (2 * q);
  return make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::bandPass(float hz, float q, int rate) {
  const float w = kTwoPi * std::min(hz, 0.45f * float(rate)) / float(rate), c = std::cos(w), a = std::sin(w) / (2 * q);
  return make(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::peak(float hz, float q, float gainDb, int rate) {
  // Dividing by 40 rather than 20 gives the square root of the gain, as A acts once above and once
  // below: 9 dB gives 1.68, whose square is about 2.82.
  const float A = std::pow(10.0f, gainDb / 40.0f);
  const float w = kTwoPi * std::min(hz, 0.45f * float(rate)) / float(rate), c = std::cos(w), a = std::sin(w) / (2 * q);
  return make(1 + a * A, -2 * c, 1 - a * A, 1 + a / A, -2 * c, 1 - a / A);
}

float SweepFilter::process(float x, float cutoffHz, float resonance, int rate) {
  // Topology-preserving state-variable filter, low-pass output.
  const float g = std::tan(3.14159265f * std::min(cutoffHz, 0.45f * float(rate)) / float(rate));
  // Damping runs from 2 down to 0.04; the clamp stops it reaching 0, where the filter would ring
  // on without end.
  const float k = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.98f);
  const float a1 = 1.0f / (1.0f + g * (g + k)), a2 = g * a1, a3 = g * a2;
  const float v3 = x - ic2_;
  const float v1 = a1 * ic1_ + a2 * v3;
  const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return v2;
}

float adsr(float t, float held, float attack, float decay, float sustain, float release) {
  auto level = [&](float at) {
    if (at < attack) return at / attack;
    if (at < attack + decay) return 1.0f - (1.0f - sustain) * (at - attack) / decay;
    return sustain;
  };
  if (t < 0) return 0.0f;
  if (t < held) return level(t);
  const float r = (t - held) / release;
  // Release starts from the level reached at held, so a note let go halfway up its attack falls
  // from 0.5 without a jump.
  return r >= 1.0f ? 0.0f : level(held) * (1.0f - r) * (1.0f - r);
}

Buffer pluck(int rate, float hz, double seconds, float decay, float brightness, Rng& rng) {
  Buffer out(rate, seconds);
  // The loop: N samples of delay, a two-point average (half a sample) and an all-pass for the
  // fraction left, so the pitch comes out exact.
  const float period = float(rate) / hz;
  // For 440 Hz at a rate of 44100 the period is 100.227: n is 99, the average adds 0.5 and frac is
  // 0.727.
  int n = int(period - 0.5f);
  float frac = period - 0.5f - float(n);
  // A tiny fraction would push c towards 1 and make the all-pass ring, so one whole sample is
  // moved into it.
  if (frac < 0.1f) --n, frac += 1.0f;
  n = std::max(n, 2);
  const float c = (1 - frac) / (1 + frac);
  std::vector<float> line(static_cast<std::size_t>(n));
  float lp = 0;
  for (float& s : line) {
    lp += brightness * (float(rng.signedUnit()) - lp);
    s = lp;
  }
  std::size_t at = 0;
  float last = 0, apIn = 0, apOut = 0;
  for (float& s : out.samples) {
    const float cur = line[at];
    s = cur;
    const float averaged = 0.5f * (cur + last);
    last = cur;
    const float tuned = c * averaged + apIn - c * apOut;
    apIn = averaged, apOut = tuned;
    // decay applies once per trip round the loop, so for the same value high notes die away faster
    // than low ones.
    line[at] = tuned * decay;
    at = (at + 1) % line.size();
  }
  return out;
}

Buffer reverb(const Buffer& dry, float size, float damping, float wet) {
  // Delay lengths (samples at 44.1 kHz) in the classic Schroeder-Moorer proportions.
  static const int combLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const int allPassLengths[4] = {556, 441, 341, 225};
  const float scale = float(dry.rate) / 44100.0f;
  // Stays at 0.98 or less for size up to 1; a feedback of 1 would keep the combs from dying away.
  const float feedback = 0.7f + 0.28f * size;
  struct Comb {
    std::vector<float> line;
    std::size_t at = 0;
    float store = 0;
  };
  std::vector<Comb> combs(8);
  for (int i = 0; i < 8; ++i) combs[std::size_t(i)].line.assign(std::size_t(std::max(1, int(float(combLengths[i]) * scale))), 0.0f);
  std::vector<std::vector<float>> allPasses(4);
  std::vector<std::size_t> apAt(4, 0);
  for (int i = 0; i < 4; ++i) allPasses[std::size_t(i)].assign(std::size_t(std::max(1, int(float(allPassLengths[i]) * scale))), 0.0f);
  Buffer out(dry.rate, 0);
  // The output is as long as the input, so the tail rings out only as far as dry has silence at
  // its end.
  out.samples.resize(dry.size());
  for (std::size_t n = 0; n < dry.size(); ++n) {
    const float input = dry.samples[n] * 0.015f;
    float sum = 0;
    for (Comb& c : combs) {
      const float y = c.line[c.at];
      c.store = y * (1 - damping) + c.store * damping;
      c.line[c.at] = input + c.store * feedback;
      c.at = (c.at + 1) % c.line.size();
      sum += y;
    }
    for (int i = 0; i < 4; ++i) {
      auto& line = allPasses[std::size_t(i)];
      std::size_t& at = apAt[std::size_t(i)];
      const float buffered = line[at];
      line[at] = sum + buffered * 0.5f;
      sum = buffered - sum;
      at = (at + 1) % line.size();
    }
    out.samples[n] = dry.samples[n] + wet * sum;
  }
  return out;
}

void echo(Buffer& b, double delaySeconds, float feedback, float mix) {
  const std::size_t d = std::size_t(std::max<double>(1, delaySeconds * b.rate));
  std::vector<float> wetLine(b.size(), 0.0f);
  // Reads the untouched input plus earlier echoes, so with feedback 0.5 the repeats come at 0.5,
  // 0.25, 0.125.
  for (std::size_t n = d; n < b.size(); ++n) wetLine[n] = (b.samples[n - d] + wetLine[n - d]) * feedback;
  for (std::size_t n = 0; n < b.size(); ++n) b.samples[n] += mix * wetLine[n];
}

void normalise(Buffer& b, float peak) {
  float loudest = 0;
  for (float s : b.samples) loudest = std::max(loudest, std::fabs(s));
  if (loudest <= 0) return;
  for (float& s : b.samples) s *= peak / loudest;
}

void limitPeaks(Buffer& b, float ceiling, double releaseSeconds) {
  const std::size_t n = b.size();
  if (n == 0 || ceiling <= 0) return;
  // The gain each sample needs on its own, then ramped down ahead of each peak (a backward pass).
  const float attackStep = 1000.0f / float(b.rate);
  std::vector<float> gain(n);
  float g = 1;
  for (std::size_t i = n; i-- > 0;) {
    const float need = std::min(1.0f, ceiling / std::max(std::fabs(b.samples[i]), 1e-9f));
    // attackStep is 1000 / rate, so the gain can cover its whole range in 1 ms, about 44 samples
    // at 44100 Hz.
    g = std::min(need, g + attackStep);
    gain[i] = g;
  }
  // Forward: recover slowly after each peak, never above what the next samples allow.
  const float keep = std::exp(-1.0f / float(releaseSeconds * b.rate));
  float held = 1;
  for (std::size_t i = 0; i < n; ++i) {
    // held stays at or below gain[i], which keeps the sample under the ceiling; otherwise its gap
    // to 1 shrinks by keep each sample.
    held = std::min(gain[i], 1.0f - (1.0f - held) * keep);
    b.samples[i] *= held;
  }
}

void softClip(Buffer& b, float drive) {
  // Dividing by tanh(drive) keeps an input of 1 at 1; with drive 2, 0.5 rises to about 0.79. drive
  // must not be 0.
  for (float& s : b.samples) s = std::tanh(s * drive) / std::tanh(drive);
}

void fade(Buffer& b, double inSeconds, double outSeconds) {
  const std::size_t in = std::size_t(inSeconds * b.rate), out = std::size_t(outSeconds * b.rate);
  for (std::size_t i = 0; i < in && i < b.size(); ++i) b.samples[i] *= float(i) / float(in);
  for (std::size_t i = 0; i < out && i < b.size(); ++i) b.samples[b.size() - 1 - i] *= float(i) / float(out);
}

void wrapTail(Buffer& b, double loopSeconds) {
  const std::size_t loop = std::size_t(std::llround(loopSeconds * b.rate));
  // The remainder folds a tail longer than one loop round again. The loop must be at least one
  // sample long.
  for (std::size_t i = loop; i < b.size(); ++i) b.samples[(i - loop) % loop] += b.samples[i];
  b.samples.resize(loop);
}

bool writeWav(const Buffer& b, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  auto u32 = [&](std::uint32_t v) {
    const unsigned char bytes[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    out.write(reinterpret_cast<const char*>(bytes), 4);
  };
  auto u16 = [&](std::uint16_t v) {
    const unsigned char bytes[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
    out.write(reinterpret_cast<const char*>(bytes), 2);
  };
  const std::uint32_t dataBytes = std::uint32_t(b.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8 is 36.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // integer PCM
  u16(1);  // mono
  u32(std::uint32_t(b.rate));
  u32(std::uint32_t(b.rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  std::vector<char> pcm(b.size() * 2);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const auto v = std::int16_t(std::lround(std::clamp(b.samples[i], -1.0f, 1.0f) * 32767.0f));
    pcm[2 * i] = char(std::uint16_t(v) & 0xFF);
    pcm[2 * i + 1] = char(std::uint16_t(v) >> 8);
  }
  out.write(pcm.data(), std::streamsize(pcm.size()));
  // Stream errors stick, so this one check also catches a failed open.
  if (!out) std::fprintf(stderr, "asset_gen: cannot write %s\n", file.c_str());
  return bool(out);
}

}  // namespace pinrova::gen
