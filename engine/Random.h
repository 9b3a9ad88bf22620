#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one random generator of a run. Seeded at start-up, so a headless run with the same seed
// and inputs plays the same game.
class Random {
 public:
  explicit Random(uint64_t seed = 0) : Generator(seed) {}
  void Seed(uint64_t seed) { Generator.seed(seed); }

  // Uniform real in [0, 1).
  float Value() { return std::generate_canonical<float, 24>(Generator) * kBelowOne; }
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int32_t Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int32_t> dist(minInclusive, maxExclusive - 1);
    return dist(Generator);
  }
  // Uniform real in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
  }

 private:
  // generate_canonical may round up to exactly 1 for floats; keep the result below one.
  static constexpr float kBelowOne = 0.99999994f;
  std::mt19937_64 Generator;
};

}  // namespace engine
