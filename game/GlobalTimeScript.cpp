#include "game/GlobalTimeScript.h"

#include "game/Timings.h"
#include "platform/Engine.h"
#include "prefs/Prefs.h"

namespace velmora {

void GlobalTimeScript::Start() { StartSequence(UpdateTime(), "GlobalTime"); }

Sequence GlobalTimeScript::UpdateTime() {
  for (;;) {
    co_await Wait(timings::kClockTick);
    Prefs prefs(GetEngine().Prefs());
    prefs.Set(Key::GlobalTime, prefs.Get(Key::GlobalTime, 0) + 1);
  }
}

}  // namespace velmora
