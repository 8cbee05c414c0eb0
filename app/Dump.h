#pragma once
// The state of the game as one line of JSON, for the script driver.

#include <string>
#include <utility>
#include <vector>

namespace velmora {

class Engine;
struct Scene;

struct DumpExtras {
  std::vector<std::string> log;     // debug lines since the last dump
  std::vector<std::string> sounds;  // clips started since the last dump
  std::vector<std::string> links;   // links opened since the last dump
  long long repainted = 0;          // pixels the damage tracker marked for the last frame
  // Further entries, already encoded, added at the end in order.
  std::vector<std::pair<std::string, std::string>> more;
};

std::string DumpState(const Scene& scene, Engine& engine, const DumpExtras& extras);

}  // namespace velmora
