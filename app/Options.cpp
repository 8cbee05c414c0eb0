/*
 * Parses the command line into an Options value, or returns nothing with a one-line message in
 * error. The loop handles one argument at a time and checks each value as it is read; rules about
 * which options go together wait until the end, so the order of the arguments does not matter to
 * them. An option given twice keeps its last value.
 */
#include "app/Options.h"

#include <charconv>

#include "app/Readable.h"
#include "platform/sdl/SdlHost.h"

namespace velmora {

// Accepts decimal digits only: from_chars takes no leading space or plus sign, and none of the
// minus signs for an unsigned type. Reaching the end rules out "12x", and a number too big for 64
// bits fails through ec. Use out only on success, as "12x" still writes 12 to it.
bool ParseWholeNumber(const std::string& s, uint64_t& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

namespace {

bool ParseSize(const std::string& s, int& w, int& h) {
  // Splits at the first x: "720x1280" gives 720 and 1280, while "720x12x80" leaves "12x80", which
  // is not a number.
  const auto x = s.find('x');
  if (x == std::string::npos) return false;
  uint64_t a = 0, b = 0;
  if (!ParseWholeNumber(s.substr(0, x), a) || !ParseWholeNumber(s.substr(x + 1), b)) return false;
  // Checked before the casts to int, so a huge number is refused and cannot wrap into range. The
  // outputs are written only after this, so a refused size leaves them alone.
  if (a < kMinScreenSide || b < kMinScreenSide || a > kMaxScreenSide || b > kMaxScreenSide) return false;
  w = int(a);
  h = int(b);
  return true;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  bool screenGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, so "--script --seed" reads "--seed" as the
    // file name. Advancing i keeps the loop from parsing the value again as an option.
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--script") {
      auto v = value("a file name (or - for standard input)");
      if (!v) return std::nullopt;
      o.script = *v;
    } else if (a == "--prefs") {
      auto v = value("a file path");
      if (!v) return std::nullopt;
      // An empty prefsPath means that none was given, so an empty value is refused here instead of
      // quietly dropping the option.
      if (v->empty()) {
        error = "--prefs needs a file path";
        return std::nullopt;
      }
      o.prefsPath = *v;
    } else if (a == "--seed") {
      auto v = value("a number");
      if (!v) return std::nullopt;
      uint64_t s = 0;
      if (!ParseWholeNumber(*v, s)) {
        error = "--seed needs a non-negative whole number, not '" + Readable(*v) + "'";
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--screen") {
      auto v = value("a size WxH");
      if (!v) return std::nullopt;
      if (!ParseSize(*v, o.screenWidth, o.screenHeight)) {
        error = "--screen needs a size WxH between " + std::to_string(kMinScreenSide) + " and " +
                std::to_string(kMaxScreenSide) + " pixels, such as 720x1280, not '" + Readable(*v) + "'";
        return std::nullopt;
      }
      screenGiven = true;
    } else if (a == "--solve") {
      auto v = value("a deal: fixed0, fixed1, seed:N or 52 card indices");
      if (!v) return std::nullopt;
      o.solve = *v;
    } else if (a == "--renderer") {
      auto v = value("a renderer name");
      if (!v) return std::nullopt;
      if (!IsRendererName(*v)) {
        error = "--renderer needs one of " + std::string(kRendererNameList) + ", not '" + Readable(*v) + "'";
        return std::nullopt;
      }
      o.renderer = *v;
    } else {
      error = "unknown option '" + Readable(a) + "' (see --help)";
      return std::nullopt;
    }
  }
  // Help and version skip the rules below, but a bad argument anywhere on the line has already
  // failed in the loop.
  if (o.help || o.version) return o;
  // Comes before the next rule, so that --solve with --script gets this message and not the advice
  // to add --headless.
  if (o.solve && (o.headless || !o.script.empty())) {
    error = "--solve runs on its own, without --headless or --script";
    return std::nullopt;
  }
  if (!o.script.empty() && !o.headless) {
    error = "--script needs --headless";
    return std::nullopt;
  }
  if (o.headless && o.script.empty()) {
    error = "--headless needs --script FILE";
    return std::nullopt;
  }
  // Needs its own flag, because a given 720x1280 looks just like the default size.
  if (screenGiven && !o.headless) {
    error = "--screen is for --headless runs; resize the window instead";
    return std::nullopt;
  }
  return o;
}

// The options and defaults are written out by hand here, so a change in ParseOptions needs the
// same change in this text.
std::string UsageText() {
  return "Usage: velmora [options]\n"
         "  Opens the game in a window.\n"
         "\n"
         "Options:\n"
         "  --headless --script FILE  run FILE (- for standard input) against the game without a window\n"
         "  --prefs PATH              keep the preferences in PATH (default: $XDG_DATA_HOME/velmora/prefs.txt;\n"
         "                            headless runs keep them in memory unless PATH is given)\n"
         "  --seed N                  seed the random deals (default: seeded from the system)\n"
         "  --screen WxH              headless screen size in pixels (default 720x1280)\n"
         "  --renderer NAME           window renderer: software (default), opengl, opengles2 or auto\n"
         "  --solve DEAL              print whether DEAL (fixed0, fixed1, seed:N or 52 card indices 0..51\n"
         "                            separated by commas) can be won, with a winning line, as JSON\n"
         "  --help                    show this text\n"
         "  --version                 show the version\n";
}

// The two literals are joined at compile time, so VELMORA_VERSION has to be defined as a quoted
// string.
const char* VersionText() { return "velmora " VELMORA_VERSION; }

}  // namespace velmora
