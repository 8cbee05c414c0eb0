// velmora: the game in a window, or a script run against it without one.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "app/SolveRun.h"
#include "app/WindowRun.h"

// Picks one mode and returns its status. Help wins over version, version over solving, and solving
// over playing, so "--solve" opens no window. A bad command line ends with 2 before any mode
// starts.
int main(int argc, char** argv) {
  using namespace velmora;
  std::string error;
  const auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::puts(VersionText());
    return 0;
  }
  if (options->solve) return RunSolve(*options->solve, std::cout, std::cerr);
  return options->headless ? RunHeadless(*options, std::cin, std::cout, std::cerr) : RunInWindow(*options);
}
