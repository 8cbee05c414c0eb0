// How the binary ends on bad input: the exit status and the one-line message
// naming the script line; the command line; a corrupt preference file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/ScriptDriver.h"
#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {


const Script kToTheTable{"set FirstTime 0", "wait 3.6", "click PlayBtn", "wait 2.4"};

// The first deal's play up to its removal of the king in slot 3, then one more tap there.
Script TapOnAnEmptySlot() {
  Script lines = ReadScript("first_deal.txt");
  const auto kingGone = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return Words(l) == std::vector<std::string>{"tap", "slot", "3"};
  });
  if (kingGone == lines.end()) throw std::runtime_error("first_deal.txt no longer taps slot 3");
  lines.erase(kingGone + 1, lines.end());
  lines.push_back("wait 0.5");
  lines.push_back("tap slot 3");
  return lines;
}

struct BadScript {
  const char* what;
  Script lines;
  int status;
  size_t line;  // 0: the last line
};

TEST(ScriptErrors, EndTheRunWithAStatusAndOneLineNamingTheLine) {
  const BadScript cases[] = {
      {"an unknown command", {"set FirstTime 0", "wait 0.5", "jump 3"}, 2, 3},
      {"a bad number, counting comment and blank lines", {"# waits", "", "wait 1", "wait soon"}, 2, 4},
      {"a bad target", Join({kToTheTable, {"tap pile 3"}}), 2, 0},
      {"no such button", {"wait 3.6", "click NoSuchBtn"}, 1, 2},
      {"a tap on an empty slot", TapOnAnEmptySlot(), 1, 0},
  };
  for (const BadScript& c : cases) {
    SCOPED_TRACE(c.what);
    const ScriptRun run = RunScript(c.lines);
    EXPECT_EQ(run.result.status, c.status);
    const std::string& err = run.result.err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(err.empty() || err.back() != '\n') << err;
    const size_t line = c.line ? c.line : c.lines.size();
    EXPECT_NE(err.find("script line " + std::to_string(line) + ":"), std::string::npos) << err;
  }
}

TEST(CommandLine, BadOptionsEndWithStatus2AndHelpAndVersionWith0) {
  TempDir dir;
  const std::string script = dir.File("script.txt");
  WriteFile(script, "dump\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string errHas, outHas;
  };
  const Case cases[] = {
      {"an unknown option", {"--bogus"}, 2, "--bogus", ""},
      {"a screen too small", {"--headless", "--script", script, "--screen", "10x10"}, 2, "10x10", ""},
      {"a screen that is no size", {"--headless", "--script", script, "--screen", "wide"}, 2, "wide", ""},
      {"a seed that is no number", {"--headless", "--script", script, "--seed", "-4"}, 2, "-4", ""},
      {"headless without a script", {"--headless"}, 2, "--script", ""},
      {"help", {"--help"}, 0, "", "--headless --script FILE"},
      {"version", {"--version"}, 0, "", "velmora "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessResult r = RunVelmora(c.args, 30);
    EXPECT_EQ(r.status, c.status);
    if (c.status != 0) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
      EXPECT_TRUE(r.out.empty()) << r.out;
    } else {
      EXPECT_NE(r.out.find(c.outHas), std::string::npos) << r.out;
      EXPECT_TRUE(r.err.empty()) << r.err;
    }
  }
}

TEST(CorruptPrefs, LoseOnlyTheirBadLinesAndACopyOfTheOriginalIsKept) {
  TempDir dir;
  const std::string prefs = dir.File("prefs.txt");
  const std::string corrupt = "# velmora preferences v1\nTotalPlayed=5\nBestScore=12x\n";
  WriteFile(prefs, corrupt);
  const ScriptRun run = RunScript(Join({{"dump"}, kToTheTable, {"dump"}}), {"--prefs", prefs});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.dumps.size(), 2u);

  const Json& log = run.dumps[0].at("log");
  ASSERT_EQ(log.size(), 1u);
  const std::string& line = log.at(0).get<std::string>();
  EXPECT_NE(line.find(prefs), std::string::npos) << line;
  EXPECT_NE(line.find("line 3 (the value is not an integer)"), std::string::npos) << line;
  const std::string marker = "copied to ";
  const size_t at = line.find(marker);
  ASSERT_NE(at, std::string::npos) << line;
  const std::string aside = line.substr(at + marker.size());
  EXPECT_EQ(aside.rfind(prefs + ".corrupt-", 0), 0u) << aside;
  ASSERT_TRUE(std::filesystem::exists(aside)) << aside;
  EXPECT_EQ(ReadFile(aside), corrupt) << "the copy is the file as it was";

  EXPECT_EQ(StoredValue(run.dumps[0], "TotalPlayed"), 5) << "the good line is kept";
  EXPECT_FALSE(run.dumps[0].at("prefs").contains("BestScore"));
  EXPECT_EQ(StoredValue(run.dumps[1], "TotalPlayed"), 6) << "the game counts on from it";
  const std::string fresh = ReadFile(prefs);
  EXPECT_EQ(fresh.rfind("# velmora preferences", 0), 0u) << fresh;
  EXPECT_NE(fresh.find("\nTotalPlayed=6\n"), std::string::npos) << fresh;
}

TEST(CommandLine, WithoutADisplayTheGameSaysItCannotOpenAWindowAndEndsWithStatus1) {
  TempDir dir;
  const ProcessResult run =
      RunProcess({VelmoraPath(), "--prefs", dir.File("prefs.txt")}, 30,
                 {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_RUNTIME_DIR=" + dir.Path(),
                  "SDL_AUDIODRIVER=dummy"});
  EXPECT_FALSE(run.timedOut) << "the game ran on without a window";
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Cannot open a window"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace velmora::apptest
