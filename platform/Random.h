#pragma once
// The one random stream of the process: a small PCG generator and an unbiased
// range draw, so a seed deals the same cards with every compiler and library.

#include <cstdint>

namespace velmora {

class Random {
 public:
  explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t Next();
  // A uniform integer with a <= n < b; a when b <= a.
  int Range(int a, int b);
  // A seed from the system (time and address entropy).
  static uint64_t SystemSeed();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace velmora
