#pragma once
// The command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layout/Metrics.h"

namespace velmora {

// The sides a headless screen may have, in pixels.
inline constexpr int kMinScreenSide = 64;
inline constexpr int kMaxScreenSide = 16384;

struct Options {
  bool headless = false;
  std::string script;  // "-" for standard input
  std::string prefsPath;
  std::optional<uint64_t> seed;
  // One canvas unit a pixel, in portrait.
  int screenWidth = int(metrics::kCanvasWidth);
  int screenHeight = int(metrics::kCanvasHeight);
  std::string renderer;
  std::optional<std::string> solve;  // --solve DEAL: solve it and exit
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad command line returns nothing and sets error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
// A non-negative whole number in decimal, all of s.
bool ParseWholeNumber(const std::string& s, uint64_t& out);
const char* VersionText();

}  // namespace velmora
