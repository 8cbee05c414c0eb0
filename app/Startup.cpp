/*
 * Settles start values: a given seed, even 0, beats the system's; music needs a stored 1.
 */
#include "app/Startup.h"

#include "platform/Random.h"
#include "prefs/Prefs.h"

namespace velmora {

uint64_t SeedFrom(const Options& o) { return o.seed ? *o.seed : Random::SystemSeed(); }

bool MusicOn(PrefStore& store) { return Prefs(store).Get(Key::BgMusic) == 1; }

}  // namespace velmora
