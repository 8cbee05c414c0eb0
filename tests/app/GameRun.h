#pragma once
// Running a script against the headless game and reading its dumps.

#include <string>
#include <vector>

#include "tests/app/MiniJson.h"
#include "tests/app/Process.h"

namespace velmora::apptest {

using Script = std::vector<std::string>;

struct ScriptRun {
  ProcessResult result;
  std::vector<testjson::Value> dumps;  // one per dump line, in order
};

// The lines of tests/app/scripts/NAME.
Script ReadScript(const std::string& name);
// The words of a script line, without its comment.
std::vector<std::string> Words(const std::string& line);
// The lines after the first dump: the play of a script that opens with the
// way to the dealt table.
Script PlayOf(const Script& script);
// The lines without their dump commands.
Script WithoutDumps(const Script& script);
Script Join(std::initializer_list<Script> parts);

// Runs the lines as a headless script with the extra arguments.
ScriptRun RunScript(const Script& lines, const std::vector<std::string>& args = {});
// A key's stored value in a dump, or def when absent.
long long StoredValue(const testjson::Value& dump, const std::string& key, long long def = 0);

}  // namespace velmora::apptest
