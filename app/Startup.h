#pragma once
// What a headless run and a window run both settle before the scene is built.

#include <cstdint>

#include "app/Options.h"

namespace velmora {

class PrefStore;

// The seed of the deals: the one given, or one from the system.
uint64_t SeedFrom(const Options& o);
// Whether the stored choice asks for the background music.
bool MusicOn(PrefStore& store);

}  // namespace velmora
