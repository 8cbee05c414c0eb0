/*
 * Runs game scripts inside the test process and turns what they print into JSON. RunScript hands
 * the lines to RunHeadless through in-memory streams, then parses each non-empty output line as
 * one dump. The other functions load a script or cut and join lists of lines, so a test can put
 * its script together from parts.
 */
#include "tests/app/GameRun.h"

#include <sstream>
#include <stdexcept>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "app/ScriptDriver.h"

namespace velmora::apptest {

Script ReadScript(const std::string& name) {
  std::istringstream in(ReadFile(std::string(VELMORA_APP_SCRIPTS) + "/" + name));
  Script lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

namespace {
bool IsDump(const std::string& line) {
  // Going by words, spaces around the command don't matter, but a line with a second word is no
  // dump.
  const auto w = Words(line);
  return w.size() == 1 && w[0] == "dump";
}
}  // namespace

Script PlayOf(const Script& script) {
  for (size_t i = 0; i < script.size(); ++i)
    if (IsDump(script[i])) return Script(script.begin() + std::ptrdiff_t(i) + 1, script.end());
  throw std::runtime_error("the script has no dump");
}

Script WithoutDumps(const Script& script) {
  Script out;
  for (const auto& line : script)
    if (!IsDump(line)) out.push_back(line);
  return out;
}

Script Join(std::initializer_list<Script> parts) {
  Script out;
  for (const Script& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

ScriptRun RunScript(const Script& lines, const std::vector<std::string>& args) {
  std::vector<std::string> all{"--headless", "--script", "-"};
  all.insert(all.end(), args.begin(), args.end());
  std::string error;
  const auto options = ParseOptions(all, error);
  // Throwing keeps a mistake in the test's own arguments from passing for a status of the game.
  if (!options) throw std::runtime_error("bad arguments for a script run: " + error);
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  std::istringstream in(text);
  std::ostringstream out, err;
  ScriptRun run;
  run.result.status = RunHeadless(*options, in, out, err);
  run.result.out = out.str();
  run.result.err = err.str();
  // Output that isn't JSON makes the parse throw, so stray text fails the test.
  std::istringstream dumps(run.result.out);
  for (std::string line; std::getline(dumps, line);)
    if (!line.empty()) run.dumps.push_back(Json::parse(line));
  return run;
}

long long StoredValue(const Json& dump, const std::string& key, long long def) {
  // A dump without prefs throws; only a missing key falls back to def.
  const Json& prefs = dump.at("prefs");
  return prefs.contains(key) ? prefs.at(key).get<long long>() : def;
}

}  // namespace velmora::apptest
