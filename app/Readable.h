#pragma once
// Echoing what a user gave back to them in a message, at a readable length.

#include <string>
#include <string_view>

namespace velmora {

// token as it is when short; else its start, "..." and its length, so one
// huge bad word still gives one short line. Control characters show as '?'.
std::string Readable(std::string_view token);

}  // namespace velmora
