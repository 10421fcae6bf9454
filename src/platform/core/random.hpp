#pragma once
// The game's one source of random numbers. Every draw goes through it so that `--seed N` makes a
// run repeatable. The conversions from the engine's output are our own, not the standard library's
// distributions, whose results differ between standard libraries.

#include <cstdint>
#include <random>

namespace pinrova {

class Random {
 public:
  explicit Random(std::uint64_t seed = 5489u);

  // Restarts the sequence from `seed`.
  void reseed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // A number between the two bounds, both included; the bounds may come in either order.
  float range(float minInclusive, float maxInclusive);
  // A number in [0, 1], both ends included.
  float value();

  // A seed taken from the operating system, for runs without `--seed`.
  static std::uint64_t freshSeed();

 private:
  std::uint64_t seed_;
  std::mt19937_64 engine_;
};

// The process-wide source the game draws from; the app reseeds it at start-up.
Random& gameRandom();

}  // namespace pinrova
