#pragma once
// window.velmora.run's commands: one driver line at a time. Pointer commands
// are not carried out here: the answer gives the screen points (device
// pixels, y down) at which the page dispatches real pointer events, which
// reach the game as any touch does. Everything else runs at once.
// "solve SEED" (for measuring) hands the solver the game's deal for SEED
// through the engine's worker, as a winnable-only deal would be; the dump's
// "solve" says when it is done, with the answer.

#include <string>
#include <vector>

namespace velmora {

class WebHost;
class WebDevice;
class Engine;
struct Scene;

class WebDriver {
 public:
  WebDriver(Engine& engine, WebDevice& device, WebHost& host, Scene& scene)
      : engine_(engine), device_(device), host_(host), scene_(scene) {}
  // The answer as JSON: {"points": [["p"|"m"|"r", x, y], ...]}, {"dump": {...}},
  // {"ok": true} or {"error": "..."}; "where T" gives a card's centre as
  // {"at": [x, y]}.
  std::string Run(const std::string& line);
  // The game's state, as the headless driver's dump.
  std::string Dump();

 private:
  std::string Points(const std::string& line);
  std::string Solve(const std::vector<std::string>& words);

  Engine& engine_;
  WebDevice& device_;
  WebHost& host_;
  Scene& scene_;
  std::string solve_;  // the last solve's state, as JSON; empty before any
};

}  // namespace velmora
