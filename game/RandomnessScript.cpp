/*
 * Supplies the order of cards for the next deal. ChooseWinnableDeal starts a chain in which
 * TryNextDeal posts a solve and its completion either draws again or stores the deal in chosen_;
 * GetPyramidSequence then hands that deal out, or picks a fixed or shuffled one by the count of
 * games played.
 */
#include "game/RandomnessScript.h"

#include "game/MasterScript.h"
#include "game/SolveJob.h"
#include "game/rules/Deal.h"
#include "game/rules/Solver.h"
#include "platform/Engine.h"
#include "prefs/Prefs.h"

namespace velmora {

namespace {
// Deals 1 and 2 of an installation are the fixed ones.
constexpr int kFirstRandomDeal = 3;
}  // namespace

std::vector<int> RandomnessScript::GetPyramidSequence() {
  // A chosen deal serves once. The reset is needed because moving out of an optional leaves it
  // engaged, and the next call would return the emptied list.
  if (chosen_) {
    std::vector<int> deal = std::move(*chosen_);
    chosen_.reset();
    return deal;
  }
  switch (Prefs(GetEngine().Prefs()).Get(Key::TotalPlayed)) {
    case 1: return GetPreDef(0);
    case 2: return GetPreDef(1);
    default: return GetNot3();
  }
}

std::vector<int> RandomnessScript::GetPreDef(int i) { return rules::FixedDeal(i); }

void RandomnessScript::SpreadEqualValues(std::vector<int>& list) { rules::SpreadEqualValues(list); }

std::vector<int> RandomnessScript::GetNot3() {
  std::vector<int> list = rules::OrderedDeck();
  if (MasterScript::Instance) MasterScript::Instance->GetShuffledList(list);
  SpreadEqualValues(list);
  return list;
}

bool RandomnessScript::WantsWinnableDeal() {
  const Prefs prefs(GetEngine().Prefs());
  return prefs.Get(Key::WinnableOnly) == 1 && prefs.Get(Key::TotalPlayed) >= kFirstRandomDeal;
}

void RandomnessScript::OnDestroy() { *alive_ = false; }

void RandomnessScript::ChooseWinnableDeal() {
  chosen_.reset();
  choosing_ = true;
  attempts_ = 0;
  TryNextDeal();
}

void RandomnessScript::TryNextDeal() {
  // Drawn here, on the main loop, so the random stream runs as without the setting.
  std::vector<int> deal = GetNot3();
  ++attempts_;
  rules::Table table;
  rules::DealTable(deal, table);
  PostSolve(GetEngine().Jobs(), table, kDealNodeBudget, [this, deal, alive = alive_](const rules::SolveResult& result) {
    // Checked before any member is touched, as the component may be gone by now; the flag is held
    // by the lambda's own shared pointer.
    if (!*alive) return;
    // An unknown verdict counts as not winnable. The hundredth deal is accepted whatever its
    // verdict, which bounds the chain.
    if (result.verdict != rules::Verdict::Winnable && attempts_ < kMaxWinnableAttempts) {
      TryNextDeal();
      return;
    }
    chosen_ = deal;
    choosing_ = false;
  });
}

}  // namespace velmora
