#pragma once
// The game in a desktop window until it is closed.

#include "app/Options.h"

namespace velmora {

int RunInWindow(const Options& o);

}  // namespace velmora
