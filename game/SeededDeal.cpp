/*
 * Deals from a generator of its own, so equal seeds give equal deals and the engine's stream is
 * not advanced.
 */
#include "game/SeededDeal.h"

#include "game/rules/Deal.h"
#include "platform/Random.h"

namespace velmora {

std::vector<int> SeededDeal(uint64_t seed) {
  Random random(seed);
  return rules::SpreadDeal([&random](int a, int b) { return random.Range(a, b); });
}

}  // namespace velmora
