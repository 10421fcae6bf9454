#pragma once
// Sound-making parts for the effects and the music: oscillators, filters, envelopes, a plucked
// string, a room reverb, and the WAV writer. Mono float buffers at a given sample rate.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "rng.hpp"

namespace pinrova::gen {

inline constexpr float kTwoPi = 6.2831853f;

struct Buffer {
  int rate = 44100;
  std::vector<float> samples;

  Buffer(int sampleRate, double seconds) : rate(sampleRate), samples(std::size_t(seconds * sampleRate + 0.5), 0.0f) {}
  std::size_t size() const { return samples.size(); }
  double seconds() const { return double(samples.size()) / rate; }
  // Adds `other` starting at `atSeconds`, scaled by `gain`; what falls past the end is dropped.
  void mixIn(const Buffer& other, double atSeconds, float gain = 1.0f);
};

inline float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Band-limited sawtooth and pulse (polyBLEP), phase in cycles.
float polyBlep(float t, float dt);
float sawWave(float phase, float dt);
float pulseWave(float phase, float dt, float duty);

// Robert Bristow-Johnson's biquad filters.
class Biquad {
 public:
  static Biquad lowPass(float hz, float q, int rate);
  static Biquad highPass(float hz, float q, int rate);
  static Biquad bandPass(float hz, float q, int rate);  // 0 dB peak
  static Biquad peak(float hz, float q, float gainDb, int rate);
  // Takes `other`'s coefficients and keeps this filter's history: for filters that move.
  void retune(const Biquad& other) {
    b0_ = other.b0_, b1_ = other.b1_, b2_ = other.b2_, a1_ = other.a1_, a2_ = other.a2_;
  }
  float process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  static Biquad make(float b0, float b1, float b2, float a0, float a1, float a2);
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A state-variable low-pass whose cutoff may change every sample (synth sweeps).
class SweepFilter {
 public:
  float process(float x, float cutoffHz, float resonance, int rate);

 private:
  float ic1_ = 0, ic2_ = 0;
};

// Attack-decay-sustain-release gain at `t` seconds into a note held for `held` seconds.
float adsr(float t, float held, float attack, float decay, float sustain, float release);

// A plucked string (Karplus-Strong): `decay` is the gain kept per trip round the string (0.99 a
// short, muted note, 0.9995 a ringing one); `brightness` 0..1 the pick's sharpness.
Buffer pluck(int rate, float hz, double seconds, float decay, float brightness, Rng& rng);

// A room: parallel comb filters into series all-passes. `size` 0..1, `damping` 0..1.
Buffer reverb(const Buffer& dry, float size, float damping, float wet);

// An echo `delaySeconds` apart, each `feedback` as loud as the last.
void echo(Buffer& b, double delaySeconds, float feedback, float mix);

// Scales the buffer so its loudest sample is `peak`.
void normalise(Buffer& b, float peak);
// A limiter: every peak above `ceiling` is brought down to it by a gain that dips just ahead of
// the peak (1 ms) and recovers over `releaseSeconds`, so nothing is clipped or distorted.
void limitPeaks(Buffer& b, float ceiling, double releaseSeconds);
// A gentle saturation that leaves quiet parts alone.
void softClip(Buffer& b, float drive);
// Fades in and out over the given seconds.
void fade(Buffer& b, double inSeconds, double outSeconds);
// Folds everything past `loopSeconds` back onto the start, for seamless loops of music whose
// echoes ring past the end, then cuts the buffer to that length.
void wrapTail(Buffer& b, double loopSeconds);

// Writes a 16-bit PCM mono WAV. False after a message on stderr.
bool writeWav(const Buffer& b, const std::filesystem::path& file);

}  // namespace pinrova::gen
