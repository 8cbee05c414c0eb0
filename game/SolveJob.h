#pragma once
// A solve of a table through the engine's worker, in slices of the search:
// off the frame where the host has a thread, spread over frames where not.

#include <cstdint>
#include <functional>

#include "game/rules/Solver.h"

namespace velmora {

class Worker;

// Positions a slice searches (well under a millisecond).
constexpr int64_t kSolveSliceNodes = 2048;

// Solves table within maxNodes positions; done gets the answer on the main loop.
void PostSolve(Worker& jobs, const rules::Table& table, int64_t maxNodes,
               std::function<void(const rules::SolveResult&)> done);

}  // namespace velmora
