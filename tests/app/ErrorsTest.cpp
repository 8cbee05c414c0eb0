// How the binary ends on bad input: the exit status and the one-line message
// naming the script line; the command line; a corrupt preference file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/ScriptDriver.h"
#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {


const Script kToTheTable{"set FirstTime 0", "wait 3.6", "click PlayBtn", "wait 2.4"};

// The first deal's play up to its removal of the king in slot 3, then one more tap there.
Script TapOnAnEmptySlot() {
  Script lines = ReadScript("first_deal.txt");
  // Comparing words rather than the raw line keeps the search independent of the spacing in the
  // script file.
  const auto kingGone = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return Words(l) == std::vector<std::string>{"tap", "slot", "3"};
  });
  // Without this check the erase below would step past the end of the list when the tap is
  // missing.
  if (kingGone == lines.end()) throw std::runtime_error("first_deal.txt no longer taps slot 3");
  // The tap that removes the king stays in; everything after it goes, so the added tap is the last
  // line and the one that must fail.
  lines.erase(kingGone + 1, lines.end());
  lines.push_back("wait 0.5");
  lines.push_back("tap slot 3");
  return lines;
}

// One row of the error tables. Lines count from 1, which leaves 0 free to mean the last one, and
// an empty `says` accepts any message, since an empty string is found in every string.
struct BadScript {
  const char* what;
  Script lines;
  int status;
  size_t line;            // 0: the last line
  const char* says = "";  // a part of the message
};

// However long the offending word or line, its message stays a short line.
constexpr size_t kReadableMessage = 300;

// Runs the script and checks how it ends: the status, one short line naming
// the script line and saying what is wrong.
void ExpectEnds(const BadScript& c) {
  SCOPED_TRACE(c.what);
  const ScriptRun run = RunScript(c.lines);
  EXPECT_EQ(run.result.status, c.status);
  const std::string& err = run.result.err;
  // One newline in all, and that one at the very end, means exactly one line was printed. The
  // empty check must come first, because back() on an empty string is undefined.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(err.empty() || err.back() != '\n') << err;
  const size_t line = c.line ? c.line : c.lines.size();
  EXPECT_NE(err.find("script line " + std::to_string(line) + ":"), std::string::npos) << err;
  EXPECT_NE(err.find(c.says), std::string::npos) << err;
  EXPECT_LT(err.size(), kReadableMessage) << err.substr(0, kReadableMessage);
}

TEST(ScriptErrors, EndTheRunWithAStatusAndOneLineNamingTheLine) {
  // Status 2 goes with a line that can't be accepted as written, and status 1 with a well-formed
  // command that fails against the running game, such as a button that isn't there.
  const BadScript cases[] = {
      {"an unknown command", {"set FirstTime 0", "wait 0.5", "jump 3"}, 2, 3},
      {"a bad number, counting comment and blank lines", {"# waits", "", "wait 1", "wait soon"}, 2, 4},
      {"a bad target", Join({kToTheTable, {"tap pile 3"}}), 2, 0},
      {"no such button", {"wait 3.6", "click NoSuchBtn"}, 1, 2},
      {"a tap on an empty slot", TapOnAnEmptySlot(), 1, 0},
      {"a key the store would refuse", {"set " + std::string(65, 'k') + " 1"}, 2, 1, "not a key name"},
  };
  for (const BadScript& c : cases) ExpectEnds(c);
}

// Counts the driver cannot run: past a day of frames, or past what a number holds.
TEST(ScriptErrors, CountsPastADayAreBadLines) {
  // The two limits are the same day: 86400 seconds at 60 frames each are 5184000 frames.
  // 4294967297 is 2^32 + 1, which would pass as a single frame if it were cut to 32 bits, and the
  // longest number doesn't fit 64 bits either.
  const BadScript cases[] = {
      {"a wait of 1e9 seconds", {"wait 1e9"}, 2, 1, "at most 86400 seconds"},
      {"a wait just past a day", {"wait 1", "wait 86400.01"}, 2, 2, "at most 86400 seconds"},
      {"frames past 2^32", {"frames 4294967297"}, 2, 1, "at most 5184000 frames"},
      {"frames just past a day", {"frames 5184001"}, 2, 1, "at most 5184000 frames"},
      {"frames past any number", {"frames 99999999999999999999999"}, 2, 1, "out of range"},
  };
  for (const BadScript& c : cases) ExpectEnds(c);
}

// Huge words and lines: the message is cut, not the echo of it all.
TEST(ScriptErrors, MessagesStayShortHoweverLongTheWordOrLine) {
  // The 3000-letter name is within the 4096-character limit, so it gets as far as the button
  // lookup and ends with status 1. The 100000-letter one is refused for its length, with status 2.
  // The long comment shows that the limit covers text after the # too.
  const BadScript cases[] = {
      {"a long unknown command", {"wait 0", std::string(4000, 'j')}, 2, 2, "(4000 characters)"},
      {"a long button name", {"click " + std::string(3000, 'B')}, 1, 1, "(3000 characters)"},
      {"a huge button name", {"click " + std::string(100000, 'B')}, 2, 1, "at most 4096 characters"},
      {"a huge line of comment", {"wait 0 #" + std::string(1 << 20, '#')}, 2, 1, "at most 4096 characters"},
  };
  for (const BadScript& c : cases) ExpectEnds(c);
}

// A drag absurdly far off the table puts numbers of 1e31 and more in the
// dump: they are printed whole, so ten times the drag gives ten times the x.
TEST(ScriptErrors, HugeNumbersInTheDumpArePrintedWhole) {
  // Returns the x of greatest magnitude among the cards, which after such a drag is the dragged
  // card's, so the test needn't know which card lies in slot 21. It gives 0 when the run made no
  // dump.
  const auto draggedX = [](const std::string& by) {
    const ScriptRun run = RunScript(Join({kToTheTable, {"drag slot 21 by " + by + " 0", "dump"}}));
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    double x = 0;
    if (run.dumps.empty()) return x;
    for (const Json& card : run.dumps.back().at("cards"))
      if (std::fabs(card.at("x").get<double>()) > std::fabs(x)) x = card.at("x").get<double>();
    return x;
  };
  // Comparing two drags cancels the factor between the drag's units and the dump's. A value capped
  // somewhere on the way would give a ratio near 1 instead of 10.
  const double x32 = draggedX("1e32"), x33 = draggedX("1e33");
  EXPECT_GT(std::fabs(x32), 1e30);
  EXPECT_NEAR(x33 / x32, 10.0, 0.01) << x32 << " " << x33;
}

// These cases go through RunVelmora because RunScript throws on arguments that don't parse, before
// there is any status to check.
TEST(CommandLine, BadOptionsEndWithStatus2AndHelpAndVersionWith0) {
  TempDir dir;
  const std::string script = dir.File("script.txt");
  // The script itself is valid, so in the rows that use it only the option can be at fault.
  WriteFile(script, "dump\n");
  // errHas is looked at only when the status isn't 0, and outHas only when it is.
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
      {"a directory as the script", {"--headless", "--script", dir.Path()}, 2, "is a directory", ""},
      {"an unknown renderer", {"--renderer", "bogus"}, 2, "bogus", ""},
      {"an unknown renderer, headless", {"--headless", "--script", script, "--renderer", "bogus"}, 2, "bogus", ""},
      {"a huge unknown option", {"--" + std::string(100000, 'x')}, 2, "(100002 characters)", ""},
      {"help", {"--help"}, 0, "", "--headless --script FILE"},
      {"version", {"--version"}, 0, "", "velmora "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessResult r = RunVelmora(c.args, 30);
    EXPECT_EQ(r.status, c.status);
    // A failure writes to the error stream alone and a success to the output alone, so the other
    // stream must stay empty.
    if (c.status != 0) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
      EXPECT_LT(r.err.size(), kReadableMessage) << r.err.substr(0, kReadableMessage);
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
  // The third line is the bad one: 12x starts like a number but isn't one. The line before it must
  // survive.
  const std::string corrupt = "# velmora preferences v1\nTotalPlayed=5\nBestScore=12x\n";
  WriteFile(prefs, corrupt);
  // The first dump comes before any play and shows what was loaded; the second shows the store
  // once a game has been dealt.
  const ScriptRun run = RunScript(Join({{"dump"}, kToTheTable, {"dump"}}), {"--prefs", prefs});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.dumps.size(), 2u);

  const Json& log = run.dumps[0].at("log");
  // One entry in all: the good line and the header cause no message.
  ASSERT_EQ(log.size(), 1u);
  const std::string& line = log.at(0).get<std::string>();
  EXPECT_NE(line.find(prefs), std::string::npos) << line;
  EXPECT_NE(line.find("line 3 (the value is not an integer)"), std::string::npos) << line;
  const std::string marker = "copied to ";
  const size_t at = line.find(marker);
  ASSERT_NE(at, std::string::npos) << line;
  // The path is the last thing in the message, so all that follows the marker belongs to it.
  const std::string aside = line.substr(at + marker.size());
  // rfind from position 0 tests for a prefix, which leaves the ending of the copy's name open.
  EXPECT_EQ(aside.rfind(prefs + ".corrupt-", 0), 0u) << aside;
  ASSERT_TRUE(std::filesystem::exists(aside)) << aside;
  EXPECT_EQ(ReadFile(aside), corrupt) << "the copy is the file as it was";

  EXPECT_EQ(StoredValue(run.dumps[0], "TotalPlayed"), 5) << "the good line is kept";
  EXPECT_FALSE(run.dumps[0].at("prefs").contains("BestScore"));
  EXPECT_EQ(StoredValue(run.dumps[1], "TotalPlayed"), 6) << "the game counts on from it";
  const std::string fresh = ReadFile(prefs);
  EXPECT_EQ(fresh.rfind("# velmora preferences", 0), 0u) << fresh;
  // The newlines on both sides make it a whole line, so TotalPlayed=60 wouldn't match.
  EXPECT_NE(fresh.find("\nTotalPlayed=6\n"), std::string::npos) << fresh;
}

TEST(CommandLine, WithoutADisplayTheGameSaysItCannotOpenAWindowAndEndsWithStatus1) {
  TempDir dir;
  // The emptied variables and a runtime directory with no display socket in it hide a desktop the
  // test may be running on. The dummy audio driver keeps a lack of sound hardware out of the
  // result.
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
