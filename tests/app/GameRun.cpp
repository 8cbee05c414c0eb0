#include "tests/app/GameRun.h"

#include <sstream>
#include <stdexcept>

namespace velmora::apptest {

Script ReadScript(const std::string& name) {
  std::istringstream in(ReadFile(std::string(VELMORA_APP_SCRIPTS) + "/" + name));
  Script lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

namespace {
bool IsDump(const std::string& line) {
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
  TempDir dir;
  const std::string path = dir.File("script.txt");
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  WriteFile(path, text);
  std::vector<std::string> all{"--headless", "--script", path};
  all.insert(all.end(), args.begin(), args.end());
  ScriptRun run{RunVelmora(all), {}};
  std::istringstream out(run.result.out);
  for (std::string line; std::getline(out, line);)
    if (!line.empty()) run.dumps.push_back(testjson::Parse(line));
  return run;
}

long long StoredValue(const testjson::Value& dump, const std::string& key, long long def) {
  const testjson::Value& prefs = dump["prefs"];
  return prefs.Has(key) ? prefs[key].AsInt() : def;
}

}  // namespace velmora::apptest
