/*
 * Steps a 64-bit state by multiply-and-add and scrambles the old state into 32 bits; Range scales
 * them to an interval, redrawing where needed, so one call may advance the stream more than once.
 */
#include "platform/Random.h"

#include <chrono>
#include <random>

namespace velmora {

void Random::Seed(uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  Next();
  state_ += seed;
  Next();
}

uint32_t Random::Next() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  const auto rot = uint32_t(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  const auto n = uint32_t(int64_t(b) - int64_t(a));
  // Multiply-and-reject: every value of [0, n) is equally likely.
  uint64_t m = uint64_t(Next()) * n;
  auto low = uint32_t(m);
  if (low < n) {
    // Equals 2^32 mod n. For n = 6 it is 4, so draws whose low half is below 4 are redrawn.
    const uint32_t threshold = uint32_t(-n) % n;
    while (low < threshold) {
      m = uint64_t(Next()) * n;
      low = uint32_t(m);
    }
  }
  return int(int64_t(a) + int64_t(m >> 32u));
}

uint64_t Random::SystemSeed() {
  std::random_device rd;
  const uint64_t t = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  return (uint64_t(rd()) << 32u) ^ rd() ^ t;
}

}  // namespace velmora
