#pragma once
// The exact solver of a table: can the pyramid still be cleared, and how.
//
// The rules are the table's (Table.h): a king alone, or two free cards adding
// up to 13 where only the waste's top counts as free among the stock and
// waste; draws one at a time; recycles without limit. The search starts from
// any table (its slots, its stock order and waste top) and is a depth-first
// search over (cleared slots, removed stock cards, stock position) with a
// table of the positions already seen, so each is searched once. Pruning is
// sound only: a position is given up when some pyramid card has no partner
// left that can ever be free beside it (every card of the value it needs is
// gone, covers it or lies under it), or when one value has more cards in the
// pyramid than its partner value has cards left. Free kings are removed at
// once (removing one never loses a choice). Moves are tried in a fixed order,
// so the same table always gives the same line.
//
// The solver runs on the calling thread and starts none. The search keeps its
// own stack, so it can also run in slices (Start, then Continue with a number
// of positions, as often as needed): the answer is the one Solve gives.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/rules/Table.h"

namespace velmora::rules {

struct SolveLimits {
  int64_t maxNodes = 0;        // 0: no limit
  double maxMilliseconds = 0;  // of searching, over all slices; 0: no limit
};

enum class Verdict : uint8_t { Winnable, Lost, Unknown };

struct SolveResult {
  Verdict verdict = Verdict::Unknown;  // Unknown: a limit was reached first
  std::vector<Move> line;              // a winning line from the table (Winnable only)
  int64_t nodes = 0;                   // positions searched
  double ms = 0;                       // time spent searching
};

class Solver {
 public:
  Solver();
  ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

  // The table's list may hold at most kStockSize cards.
  SolveResult Solve(const Table& table, const SolveLimits& limits = {});

  // The same search in slices. Start sets it up; each Continue searches up
  // to nodes more positions (0: to the end) and gives whether it is over;
  // then Result holds the answer.
  void Start(const Table& table, const SolveLimits& limits = {});
  bool Continue(int64_t nodes = 0);
  bool Done() const;
  const SolveResult& Result() const;

 private:
  struct Search;
  std::unique_ptr<Search> search_;
};

// One solve with a solver of its own.
SolveResult Solve(const Table& table, const SolveLimits& limits = {});

const char* VerdictName(Verdict v);

}  // namespace velmora::rules
