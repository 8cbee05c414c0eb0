#include "app/Readable.h"

namespace velmora {
namespace {

// Enough to recognise any real command, number, key or file name.
constexpr std::size_t kShownLength = 80;
constexpr std::size_t kCutLength = 60;

}  // namespace

std::string Readable(std::string_view token) {
  const bool cut = token.size() > kShownLength;
  std::string out(cut ? token.substr(0, kCutLength) : token);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (cut) out += "... (" + std::to_string(token.size()) + " characters)";
  return out;
}

}  // namespace velmora
