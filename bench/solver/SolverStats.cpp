// Solver statistics over many deals: times per fresh deal (one core, in
// order) and the winnable share of uniformly shuffled and of the game's own
// spread deals. Usage:
//   velmora_solver_stats [--timed N] [--hints N] [--uniform N] [--spread N] [--threads T]
// Threads only split the share counts; the timing run is single-threaded.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "game/SeededDeal.h"
#include "game/rules/Deal.h"
#include "game/rules/Solver.h"
#include "platform/Random.h"

namespace {

using namespace velmora;
using namespace velmora::rules;

// The xor maps different seeds to different seeds, so each deal index gets its own stream and the
// same index gives the same deck on every run.
std::vector<int> UniformDeal(uint64_t seed) {
  Random random(seed ^ 0x5eedf00dULL);
  std::vector<int> deck = OrderedDeck();
  // Fisher-Yates from the end: every order equally likely.
  for (int i = kDeckSize - 1; i > 0; --i) std::swap(deck[size_t(i)], deck[size_t(random.Range(0, i + 1))]);
  return deck;
}

// One worker's tally of verdicts and its slowest solve. CountShare keeps one per thread and adds
// them up at the end.
struct Share {
  int64_t winnable = 0, lost = 0, unknown = 0;
  double maxMs = 0;
};

// Solves deals 0 to deals - 1 on several threads. The deal index is also the seed, so the set of
// deals is the same for any thread count; only which thread solves which deal varies. make is
// called from all workers at once, so it must not touch shared state.
template <typename MakeDeal>
Share CountShare(int deals, int threads, MakeDeal make) {
  std::atomic<int> next{0};
  std::vector<Share> parts(static_cast<size_t>(threads));
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      Solver solver;
      Share& s = parts[size_t(t)];
      // Each worker claims the next unclaimed index, so a slow deal holds up one thread only. At
      // the end each worker draws one index past the limit and stops.
      for (int i; (i = next++) < deals;) {
        Table table;
        DealTable(make(uint64_t(i)), table);
        const SolveResult r = solver.Solve(table);
        s.maxMs = std::max(s.maxMs, r.ms);
        (r.verdict == Verdict::Winnable ? s.winnable : r.verdict == Verdict::Lost ? s.lost : s.unknown)++;
      }
    });
  }
  // The tallies are plain numbers without locks, so they may be read only once every worker has
  // ended.
  for (auto& th : pool) th.join();
  Share total;
  for (const Share& s : parts) {
    total.winnable += s.winnable;
    total.lost += s.lost;
    total.unknown += s.unknown;
    total.maxMs = std::max(total.maxMs, s.maxMs);
  }
  return total;
}

void PrintShare(const char* name, int deals, const Share& s) {
  std::printf("%s deals: %d  winnable %lld (%.3f%%)  lost %lld  unknown %lld  slowest %.1f ms\n", name, deals,
              (long long)s.winnable, 100.0 * double(s.winnable) / deals, (long long)s.lost, (long long)s.unknown,
              s.maxMs);
}

// Nearest rank, without interpolation: with five values, p = 0.5 takes index 2 and p = 0.9 rounds
// 3.6 up to index 4, the largest. The vector is a copy because it is sorted here.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, size_t(std::lround(p * double(v.size() - 1))));
  return v[i];
}

void TimeFreshDeals(int deals) {
  Solver solver;
  std::vector<double> ms;
  ms.reserve(size_t(deals));
  int64_t won = 0;
  for (int i = 0; i < deals; ++i) {
    Table table;
    DealTable(SeededDeal(uint64_t(i)), table);
    const SolveResult r = solver.Solve(table);
    ms.push_back(r.ms);
    won += r.verdict == Verdict::Winnable;
  }
  std::printf("fresh game deals (seeds 0..%d, one core): median %.3f ms  p90 %.3f ms  p99 %.3f ms  max %.1f ms  "
              "winnable %.2f%%\n",
              deals - 1, Percentile(ms, 0.5), Percentile(ms, 0.9), Percentile(ms, 0.99), Percentile(ms, 1.0),
              100.0 * double(won) / deals);
}

// Tables a hint sees mid-game: for each deal, the table after a walk of
// random legal plays (removals preferred to draws, as a player would), at
// several lengths; many of them can no longer be won.
void TimeHints(int deals) {
  Solver solver;
  std::vector<double> ms;
  int64_t won = 0;
  for (int i = 0; i < deals; ++i) {
    Table t;
    DealTable(SeededDeal(uint64_t(i)), t);
    Random walk(uint64_t(i) * 7919 + 1);
    // The upper end is left out, as in the index picks below, so a walk is 5 to 59 plays long.
    const int steps = walk.Range(5, 60);
    for (int s = 0; s < steps; ++s) {
      const std::vector<Move> moves = LegalMoves(t);
      if (moves.empty() || PyramidCleared(t)) break;
      // Only the first move is looked at, which relies on LegalMoves listing removals ahead of
      // draws.
      const bool removals = moves.front().kind == MoveKind::King || moves.front().kind == MoveKind::Pair;
      int pick = walk.Range(0, int(moves.size()));
      // Three times in four a draw or recycle is picked again until a removal comes up. The loop
      // ends because the first move is known to be a removal.
      if (removals && walk.Range(0, 4) != 0)
        while (moves[size_t(pick)].kind == MoveKind::Draw || moves[size_t(pick)].kind == MoveKind::Recycle)
          pick = walk.Range(0, int(moves.size()));
      Apply(t, moves[size_t(pick)]);
    }
    const SolveResult r = solver.Solve(t);
    ms.push_back(r.ms);
    won += r.verdict == Verdict::Winnable;
  }
  std::printf("mid-game hints (%d tables after random plays, one core): median %.3f ms  p99 %.3f ms  max %.1f ms  "
              "still winnable %.1f%%\n",
              deals, Percentile(ms, 0.5), Percentile(ms, 0.99), Percentile(ms, 1.0), 100.0 * double(won) / deals);
}

// The first match wins. A flag given last, with no value after it, falls back; text that is no
// number reads as 0, which skips that run in main.
int ArgAfter(int argc, char** argv, const char* flag, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], flag) == 0) return std::atoi(argv[i + 1]);
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const int timed = ArgAfter(argc, argv, "--timed", 10000);
  const int uniform = ArgAfter(argc, argv, "--uniform", 100000);
  const int spread = ArgAfter(argc, argv, "--spread", 100000);
  const int hints = ArgAfter(argc, argv, "--hints", 10000);
  // hardware_concurrency may answer 0, and with no worker no deal would be counted.
  const int threads = std::max(1, ArgAfter(argc, argv, "--threads", int(std::thread::hardware_concurrency())));
  // Skipping counts of zero or less also keeps the percentages from dividing by zero.
  if (timed > 0) TimeFreshDeals(timed);
  if (hints > 0) TimeHints(hints);
  if (uniform > 0) PrintShare("uniform", uniform, CountShare(uniform, threads, UniformDeal));
  if (spread > 0) PrintShare("game spread", spread, CountShare(spread, threads, SeededDeal));
  return 0;
}
