#pragma once
// A seed's deal: the first random deal the game deals with its random stream
// seeded so, for the command line, the page's driver and the solver tools.

#include <cstdint>
#include <vector>

namespace velmora {

// The spread deal a fresh Random(seed) draws.
std::vector<int> SeededDeal(uint64_t seed);

}  // namespace velmora
