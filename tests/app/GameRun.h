#pragma once
// Running a script against the headless game in this process and reading its dumps.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/Process.h"

namespace velmora::apptest {

// A dump line as read back.
using Json = nlohmann::json;
using Script = std::vector<std::string>;

struct ScriptRun {
  ProcessResult result;     // the exit status and the streams the binary would print
  std::vector<Json> dumps;  // one per dump line, in order
};

// The lines of tests/app/scripts/NAME.
Script ReadScript(const std::string& name);
// The lines after the first dump: the play of a script that opens with the
// way to the dealt table.
Script PlayOf(const Script& script);
// The lines without their dump commands.
Script WithoutDumps(const Script& script);
Script Join(std::initializer_list<Script> parts);

// Runs the lines as a headless script with the extra command-line arguments,
// as the binary would, but in this process.
ScriptRun RunScript(const Script& lines, const std::vector<std::string>& args = {});
// A key's stored value in a dump, or def when absent.
long long StoredValue(const Json& dump, const std::string& key, long long def = 0);

}  // namespace velmora::apptest
