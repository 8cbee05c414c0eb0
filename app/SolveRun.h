#pragma once
// `velmora --solve DEAL`: solves one deal and prints one JSON line
// {"winnable", "line", "nodes", "ms"}.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/Table.h"

namespace velmora {

// The deal named by DEAL: "fixed0", "fixed1", "seed:N" (the first random
// deal the game deals after the fixed ones with --seed N) or 52
// comma-separated card indices in deal order. Nothing, with error set, for
// anything else.
std::optional<std::vector<int>> ParseDeal(const std::string& deal, std::string& error);

// One move as JSON: {"kind", "places", "cards"} (places are slots 0..27 or
// 40 for the waste; cards are card indices, read on the table before the move).
std::string MoveJson(const rules::Table& before, const rules::Move& move);

// Exit status 0 with the answer on out, or 2 with one line on err for a malformed deal.
int RunSolve(const std::string& deal, std::ostream& out, std::ostream& err);

}  // namespace velmora
