#pragma once
// A safety limiter on the mixed output. The game stacks sounds (two crashes over the rolling
// loop and the music, then a cheer), and a sum past full scale would clip; instead the whole
// mix dips at once for that moment and comes back over the release time. Between such moments
// it does nothing: the mix passes unchanged.

#include <cstddef>

namespace pinrova {

class MasterLimiter {
 public:
  explicit MasterLimiter(int sampleRate, float ceiling = 0.98f, float releaseSeconds = 0.15f);

  // Limits `frames` interleaved float frames of `channels` channels in place.
  void process(float* samples, std::size_t frames, int channels);
  // The gain applied to the last frame (1 = untouched).
  float gain() const { return gain_; }

 private:
  float ceiling_;
  float keep_;  // how much of the gain's dip is kept per frame while recovering
  float gain_ = 1.0f;
};

}  // namespace pinrova
