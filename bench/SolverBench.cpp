// The solver on the game's own deals: a fresh deal, and a table mid-game
// (halfway along a winning line, and after a random walk of plays) as a
// hint would see it. Percentiles over many deals: velmora_solver_stats.

#include <benchmark/benchmark.h>

#include <vector>

#include "game/SeededDeal.h"
#include "game/rules/Solver.h"

namespace velmora {
namespace {

constexpr int kDeals = 500;

rules::Table GameTable(uint64_t seed) {
  rules::Table t;
  rules::DealTable(SeededDeal(seed), t);
  return t;
}

void SolveFreshDeals(benchmark::State& state) {
  std::vector<rules::Table> tables;
  for (int i = 0; i < kDeals; ++i) tables.push_back(GameTable(uint64_t(i)));
  rules::Solver solver;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(solver.Solve(tables[i]).verdict);
    i = (i + 1) % tables.size();
  }
}
BENCHMARK(SolveFreshDeals);

void SolveHalfwayAlongALine(benchmark::State& state) {
  std::vector<rules::Table> tables;
  rules::Solver solver;
  for (int i = 0; i < kDeals; ++i) {
    rules::Table t = GameTable(uint64_t(i));
    const rules::SolveResult r = solver.Solve(t);
    for (size_t m = 0; m < r.line.size() / 2; ++m) rules::Apply(t, r.line[m]);
    tables.push_back(t);
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(solver.Solve(tables[i]).verdict);
    i = (i + 1) % tables.size();
  }
}
BENCHMARK(SolveHalfwayAlongALine);

}  // namespace
}  // namespace velmora
