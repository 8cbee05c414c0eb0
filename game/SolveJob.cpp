#include "game/SolveJob.h"

#include <memory>
#include <utility>

#include "platform/Worker.h"

namespace velmora {

void PostSolve(Worker& jobs, const rules::Table& table, int64_t maxNodes,
               std::function<void(const rules::SolveResult&)> done) {
  // Made and started by the first slice, so all of the search runs where the worker runs it.
  auto solver = std::make_shared<rules::Solver>();
  auto started = std::make_shared<bool>(false);
  jobs.PostSliced(
      [solver, started, table, maxNodes] {
        if (!*started) {
          solver->Start(table, {.maxNodes = maxNodes});
          *started = true;
        }
        return solver->Continue(kSolveSliceNodes);
      },
      [solver, done = std::move(done)] {
        if (done) done(solver->Result());
      });
}

}  // namespace velmora
