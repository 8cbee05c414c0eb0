/*
 * Solves one deal given as text and prints the answer as a line of JSON. RunSolve has ParseDeal
 * turn the text into card indices, deals them onto a table and runs the solver. It then replays
 * the winning line on that same table, since each move's cards must be read just before the move
 * is made.
 */
#include "app/SolveRun.h"

#include <ostream>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "game/SeededDeal.h"
#include "game/rules/Deal.h"
#include "game/rules/Solver.h"

namespace velmora {

namespace {

constexpr const char* kSeedPrefix = "seed:";

const char* KindName(rules::MoveKind kind) {
  switch (kind) {
    case rules::MoveKind::King: return "king";
    case rules::MoveKind::Pair: return "pair";
    case rules::MoveKind::Draw: return "draw";
    case rules::MoveKind::Recycle: return "recycle";
  }
  // Reached only by a value outside the enumerators.
  return "draw";
}

nlohmann::ordered_json MoveObject(const rules::Table& before, const rules::Move& move) {
  nlohmann::ordered_json places = nlohmann::ordered_json::array(), cards = nlohmann::ordered_json::array();
  for (int place : {move.a, move.b}) {
    // A negative place means the move does not use it, so "places" and "cards" hold up to two
    // entries and stay in step.
    if (place < 0) continue;
    places.push_back(place);
    cards.push_back(rules::CardAtPlace(before, place));
  }
  return {{"kind", KindName(move.kind)}, {"places", places}, {"cards", cards}};
}

}  // namespace

std::optional<std::vector<int>> ParseDeal(const std::string& deal, std::string& error) {
  if (deal == "fixed0" || deal == "fixed1") return rules::FixedDeal(deal == "fixed0" ? 0 : 1);
  // rfind with position 0 matches only at the start, so it is a prefix test.
  if (deal.rfind(kSeedPrefix, 0) == 0) {
    uint64_t seed = 0;
    if (!ParseWholeNumber(deal.substr(std::string(kSeedPrefix).size()), seed)) {
      error = "--solve seed:N needs a non-negative whole number, not '" + deal + "'";
      return std::nullopt;
    }
    // The game's random stream is untouched until its first random deal.
    return SeededDeal(seed);
  }
  std::vector<int> cards;
  size_t at = 0;
  for (;;) {
    const size_t comma = deal.find(',', at);
    // For "12,0,51" the first comma is at 2, the item is "12" and the next search starts at 3. The
    // last item has no comma and runs to the end.
    const std::string item = deal.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    uint64_t card = 0;
    // The range is checked before the cast to int, so a huge number cannot wrap into a valid
    // index.
    if (!ParseWholeNumber(item, card) || card >= uint64_t(rules::kDeckSize)) {
      error = "--solve needs fixed0, fixed1, seed:N or 52 card indices 0..51 separated by commas; '" + item +
              "' is not a card index";
      return std::nullopt;
    }
    cards.push_back(int(card));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  rules::Table probe;
  // The probe table is thrown away; dealing onto it tests that the list is a full deck without
  // repeats.
  if (!rules::DealTable(cards, probe)) {
    error = "--solve needs each of the 52 cards 0..51 once; got " + std::to_string(cards.size()) + " cards";
    return std::nullopt;
  }
  return cards;
}

std::string MoveJson(const rules::Table& before, const rules::Move& move) { return MoveObject(before, move).dump(); }

int RunSolve(const std::string& deal, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto cards = ParseDeal(deal, error);
  rules::Table table;
  if (!cards || !rules::DealTable(*cards, table)) {
    err << "velmora: " << error << "\n";
    return 2;
  }
  const rules::SolveResult result = rules::Solve(table);
  nlohmann::ordered_json line = nlohmann::ordered_json::array();
  for (const rules::Move& m : result.line) {
    // Must come before Apply, which changes the table the cards are read from.
    line.push_back(MoveObject(table, m));
    rules::Apply(table, m);
  }
  nlohmann::ordered_json answer;
  answer["winnable"] = result.verdict == rules::Verdict::Winnable;
  answer["line"] = line;
  answer["nodes"] = result.nodes;
  answer["ms"] = result.ms;
  out << answer.dump() << "\n";
  return 0;
}

}  // namespace velmora
