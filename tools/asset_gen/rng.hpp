#pragma once
// The generator's own random numbers: xoshiro256** seeded through splitmix64. Every conversion
// is written here, so the same seed gives the same assets with any standard library.

#include <cmath>
#include <cstdint>

namespace pinrova::gen {

inline std::uint64_t splitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A stateless hash of a few integers, for lattice noise and per-board variation.
inline std::uint64_t hash64(std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0, std::uint64_t d = 0) {
  std::uint64_t s = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
  s ^= (c + 0x85EBCA77C2B2AE63ull) * 0x165667B19E3779F9ull;
  s ^= (d + 0x27D4EB2F165667C5ull) * 0xD6E8FEB86659FD93ull;
  return splitMix64(s);
}

// A number in [0, 1) from a hash.
inline double hashUnit(std::uint64_t h) { return double(h >> 11) * (1.0 / 9007199254740992.0); }

class Rng {
 public:
  explicit Rng(std::uint64_t seed) {
    std::uint64_t s = seed;
    for (auto& word : state_) word = splitMix64(s);
  }

  std::uint64_t next() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
  }

  // [0, 1)
  double uniform() { return hashUnit(next()); }
  // [lo, hi)
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  float rangef(float lo, float hi) { return float(range(lo, hi)); }
  // [0, n)
  int below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }
  bool chance(double p) { return uniform() < p; }
  // -1 .. 1, uniform
  double signedUnit() { return uniform() * 2.0 - 1.0; }
  // Standard normal (Box-Muller).
  double normal() {
    const double u1 = 1.0 - uniform();
    const double u2 = uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  }

 private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t state_[4];
};

}  // namespace pinrova::gen
