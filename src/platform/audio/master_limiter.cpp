/*
 * Scales each frame by one gain shared by its channels, which drops at once when a peak would pass
 * the ceiling and then closes a fixed share of its distance to 1 per frame.
 */
#include "platform/audio/master_limiter.hpp"

#include <algorithm>
#include <cmath>

namespace pinrova {

MasterLimiter::MasterLimiter(int sampleRate, float ceiling, float releaseSeconds)
    : ceiling_(ceiling), keep_(std::exp(-1.0f / (std::max(releaseSeconds, 1e-3f) * float(std::max(sampleRate, 1))))) {}

void MasterLimiter::process(float* samples, std::size_t frames, int channels) {
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * std::size_t(channels);
    float peak = 0;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
    // Recover toward 1, but never so far that this frame would pass the ceiling.
    gain_ = 1.0f - (1.0f - gain_) * keep_;
    // With a ceiling of 0.98, a peak of 1.96 at gain 1 brings the gain down to 0.5.
    if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
    if (gain_ < 1.0f) {
      for (int c = 0; c < channels; ++c) frame[c] *= gain_;
    }
  }
}

}  // namespace pinrova
