#include "game/GlobalTimeScript.h"

#include "game/Timings.h"
#include "platform/Engine.h"
#include "prefs/Prefs.h"

namespace velmora {

namespace {
// Absorbs the rounding of summed frame times, as a sequence's wait does.
constexpr double kTolerance = 1e-6;
}  // namespace

void GlobalTimeScript::Start() { countedUntil_ = GetEngine().Time(); }

void GlobalTimeScript::Update() {
  const double now = GetEngine().Time();
  while (now + kTolerance >= countedUntil_ + timings::kClockTick) {
    countedUntil_ += timings::kClockTick;
    Tick();
  }
}

void GlobalTimeScript::Tick() {
  Prefs prefs(GetEngine().Prefs());
  prefs.AddLater(Key::GlobalTime, 1);
  if (++unwrittenTicks_ >= kTicksPerWrite) {
    prefs.Flush();
    unwrittenTicks_ = 0;
  }
}

void GlobalTimeScript::OnApplicationPause(bool paused) {
  if (!paused) return;
  Prefs prefs(GetEngine().Prefs());
  // Stored even before its first tick, so the file always has it after a pause.
  if (!prefs.Has(Key::GlobalTime)) prefs.Set(Key::GlobalTime, prefs.Get(Key::GlobalTime));
  prefs.Flush();
  unwrittenTicks_ = 0;
}

}  // namespace velmora
