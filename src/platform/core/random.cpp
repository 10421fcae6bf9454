#include "platform/core/random.hpp"

#include <algorithm>

namespace pinrova {

Random::Random(std::uint64_t seed) : seed_(seed), engine_(seed) {}

void Random::reseed(std::uint64_t seed) {
  seed_ = seed;
  engine_.seed(seed);
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Drawing below 2^64 mod span would favour the low results; skip those draws.
  const std::uint64_t biased = (0 - span) % span;
  std::uint64_t draw = engine_();
  while (draw < biased) draw = engine_();
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::range(float minInclusive, float maxInclusive) {
  const double t = value();
  const double r = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
  // Rounding to float must not step outside the bounds.
  return std::clamp(static_cast<float>(r), std::min(minInclusive, maxInclusive),
                    std::max(minInclusive, maxInclusive));
}

float Random::value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both 0 and 1.
  constexpr double top = (1u << 24) - 1;
  return static_cast<float>(static_cast<double>(engine_() >> 40) / top);
}

std::uint64_t Random::freshSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

Random& gameRandom() {
  static Random random;
  return random;
}

}  // namespace pinrova
