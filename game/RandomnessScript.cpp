#include "game/RandomnessScript.h"

#include "game/MasterScript.h"
#include "game/rules/Deal.h"
#include "platform/Engine.h"
#include "prefs/Prefs.h"

namespace velmora {

std::vector<int> RandomnessScript::GetPyramidSequence() {
  switch (Prefs(GetEngine().Prefs()).Get(Key::TotalPlayed, 0)) {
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

}  // namespace velmora
