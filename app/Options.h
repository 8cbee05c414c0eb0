#pragma once
// The command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct Options {
  bool headless = false;
  std::string script;  // "-" for standard input
  std::string prefsPath;
  std::optional<uint64_t> seed;
  int screenWidth = 720;
  int screenHeight = 1280;
  std::string renderer;
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad command line returns nothing and sets error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
const char* VersionText();

}  // namespace velmora
