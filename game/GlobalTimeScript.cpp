#include "game/GlobalTimeScript.h"

#include "game/Timings.h"
#include "platform/Engine.h"
#include "prefs/Prefs.h"

namespace velmora {

void GlobalTimeScript::Start() { StartSequence(UpdateTime(), "GlobalTime"); }

void GlobalTimeScript::OnApplicationPause(bool paused) {
  if (!paused) return;
  Prefs prefs(GetEngine().Prefs());
  // Stored even before its first tick, so the file always has it after a pause.
  if (!prefs.Has(Key::GlobalTime)) prefs.Set(Key::GlobalTime, prefs.Get(Key::GlobalTime));
  prefs.Flush();
  unwrittenTicks_ = 0;
}

Sequence GlobalTimeScript::UpdateTime() {
  for (;;) {
    co_await Wait(timings::kClockTick);
    Prefs prefs(GetEngine().Prefs());
    prefs.AddLater(Key::GlobalTime, 1);
    if (++unwrittenTicks_ >= kTicksPerWrite) {
      prefs.Flush();
      unwrittenTicks_ = 0;
    }
  }
}

}  // namespace velmora
