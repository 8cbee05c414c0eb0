#pragma once
// A script run against the game without a window, on the streams given, so
// a test can run one in its own process.

#include <iosfwd>

#include "app/Options.h"

namespace velmora {

// Reads the script (o.script, or `in` for "-"), writes the dumps to `out`
// and a one-line message to `err` when the run fails; returns the exit status.
int RunHeadless(const Options& o, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace velmora
